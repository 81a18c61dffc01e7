#pragma once
// JSON text for the transcript.
#include <string>
#include <string_view>

namespace talemill::platform {

// `text` (UTF-8) as a quoted JSON string. Control characters are escaped; bytes that are not
// valid UTF-8 become U+FFFD, so the line stays valid JSON whatever it is given.
std::string JsonString(std::string_view text);

}  // namespace talemill::platform
