// The font menu's face list through fontconfig. Fixed pitch means spacing "mono" or "dual":
// CJK faces such as the IPA gothic report "dual" (full-width and half-width cells).
#include "platform/font_list.h"

#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <set>

namespace talemill::platform {

namespace {

// UTF-8 to Shift-JIS; empty when the name has a character Shift-JIS lacks.
std::string Utf8ToSjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - outLeft);
  return out;
}

// The family name to show: the Japanese one when the face lists it, else the first.
std::string DisplayFamily(FcPattern* font) {
  FcChar8* family = nullptr;
  FcChar8* lang = nullptr;
  std::string first;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (i == 0) first = reinterpret_cast<const char*>(family);
    if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(lang)) == "ja") {
      return reinterpret_cast<const char*>(family);
    }
  }
  return first;
}

void CollectWithSpacing(FcConfig* config, int spacing, std::set<std::string>& names) {
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcPatternAddInteger(pattern, FC_SPACING, spacing);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
  FcFontSet* fonts = FcFontList(config, pattern, objects);
  if (fonts) {
    for (int i = 0; i < fonts->nfont; ++i) {
      const std::string sjis = Utf8ToSjis(DisplayFamily(fonts->fonts[i]));
      if (!sjis.empty() && sjis[0] != '@') names.insert(sjis);
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(objects);
  FcLangSetDestroy(langs);
  FcPatternDestroy(pattern);
}

}  // namespace

std::vector<std::string> ListFixedPitchJapaneseFaces(size_t maxCount) {
  // A configuration of our own, released at once: nothing of fontconfig stays allocated.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::set<std::string> names;
  CollectWithSpacing(config, FC_MONO, names);
  CollectWithSpacing(config, FC_DUAL, names);
  FcConfigDestroy(config);
  std::vector<std::string> list(names.begin(), names.end());
  if (list.size() > maxCount) list.resize(maxCount);
  return list;
}

}  // namespace talemill::platform
