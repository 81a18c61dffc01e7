#pragma once
// StrBuf: an owned, NUL-terminated Shift-JIS string that is never null (std::string keeps
// both promises). StrList: an ordered list of them.
#include <deque>
#include <string>

namespace talemill {

using StrBuf = std::string;
using StrList = std::deque<StrBuf>;

}  // namespace talemill
