#pragma once
// The image tag: the text that names a picture and says how to cut and draw it, e.g.
// "<b128>:a/3,100,0;chara\a.bmp". Parsing is pure (no files, no state), so it can be fuzzed.
#include <string_view>
#include <vector>

#include "core/strbuf.h"
#include "graphics/sprite.h"

namespace talemill {

enum class TagError {
  None,
  Syntax,          // a malformed part: "タグの指定がおかしいです。"
  NoStringColour,  // `:s` without a colour
};

struct ImageTag {
  bool placeholder = false;  // "*..." : a 1 x 1 black picture

  bool hasBrightness = false;
  int brightness = 0;
  bool hasRgb = false;
  int filterRed = 0, filterGreen = 0, filterBlue = 0;

  bool hasMode = false;
  TransMode mode = TransMode::Leftup;
  int keyRed = 0, keyGreen = 0, keyBlue = 0;
  int keyIndex = 0;

  bool hasCells = false;
  int cellCount = 1;
  int cellDelay = 0;  // kDelayList with `delays`, kNeverAdvance for loop 3
  std::vector<int> delays;
  LoopMode loopMode = LoopMode::Wrap;

  bool hasMask = false;  // `:mMASK`
  StrBuf maskName;

  bool isString = false;  // `:s`
  StringSpriteRequest string;
  int stringVariable = -1;  // `$n`: the text is string variable n

  StrBuf fileName;
};

TagError ParseImageTag(std::string_view tag, ImageTag& out);

}  // namespace talemill
