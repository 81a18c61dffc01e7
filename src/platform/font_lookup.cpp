// Face names to font files through fontconfig.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <array>
#include <string_view>

#include "platform/font_engine.h"

namespace talemill::platform {

namespace {

struct FaceAlias {
  std::u8string_view name;  // as game scripts write it, in UTF-8
  const char* family;  // the installed family that stands in for it
};
// The faces games name most, mapped to the metric-compatible IPA faces.
constexpr std::array<FaceAlias, 4> kFaceAliases = {{
    {u8"ＭＳ ゴシック", "IPAGothic"},
    {u8"ＭＳ Ｐゴシック", "IPAPGothic"},
    {u8"ＭＳ 明朝", "IPAMincho"},
    {u8"ＭＳ Ｐ明朝", "IPAPMincho"},
}};
constexpr const char* kFallbackFamily = "IPAGothic";

// The file of the best match for `family` when fontconfig's match really has that family name
// (fontconfig always returns something; a stranger face is not what the script asked for).
std::string MatchFamily(FcConfig* config, const std::string& family, bool acceptAnyFamily) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  if (match) {
    bool familyMatches = acceptAnyFamily;
    FcChar8* name = nullptr;
    for (int i = 0; !familyMatches && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      familyMatches = strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0;
    }
    FcChar8* path = nullptr;
    if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

void ReleaseFontConfig(FontEngine& fonts) {
  if (fonts.fontConfig) FcConfigDestroy(static_cast<FcConfig*>(fonts.fontConfig));
  fonts.fontConfig = nullptr;
}

std::string FontFileForFace(FontEngine& fonts, std::string_view faceSjis) {
  const std::string key(faceSjis);
  if (auto it = fonts.fileByFace.find(key); it != fonts.fileByFace.end()) return it->second;
  std::string family = Cp932ToUtf8(fonts, faceSjis);
  for (const FaceAlias& alias : kFaceAliases) {
    if (family == std::string_view(reinterpret_cast<const char*>(alias.name.data()), alias.name.size())) {
      family = alias.family;
    }
  }
  // A configuration of our own, released with the engine (the shared one lives until exit).
  if (!fonts.fontConfig) fonts.fontConfig = FcInitLoadConfigAndFonts();
  FcConfig* config = static_cast<FcConfig*>(fonts.fontConfig);
  std::string file;
  if (config) {
    if (!family.empty()) file = MatchFamily(config, family, false);
    if (file.empty()) file = MatchFamily(config, kFallbackFamily, false);
    if (file.empty()) file = MatchFamily(config, kFallbackFamily, true);
  }
  fonts.fileByFace[key] = file;
  return file;
}

}  // namespace talemill::platform
