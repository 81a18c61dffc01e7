#pragma once
// The font file the text tests pin, so that their pictures are the same on every machine.
namespace talemill::test {
inline constexpr const char* kGothicFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
}
