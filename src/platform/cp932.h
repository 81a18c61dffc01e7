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

// A u8"..." literal as the char text the OS libraries take. A plain "..." literal is Shift-JIS
// in every folder, this one included (scripts/cp932_literals.py); UTF-8 text is spelt u8"...".
inline const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace talemill::platform
