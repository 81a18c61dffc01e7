#pragma once
// Shift-JIS (CP932) <-> UTF-8 at the edges: window titles, message boxes, the transcript, text
// input. Bytes that do not convert are replaced; neither direction ever fails.
#include <string>
#include <string_view>

namespace talemill::platform {

// Invalid or unmapped bytes become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// Characters CP932 cannot hold, and invalid UTF-8, become '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace talemill::platform
