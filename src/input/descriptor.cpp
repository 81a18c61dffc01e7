// The descriptors of extended buttons (and `spstr`): a few one-letter actions on sprites and
// sound channels.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/engine_state.h"
#include "core/fatal.h"
#include "graphics/graphics.h"
#include "input/buttons.h"
#include "sound/sound.h"

namespace talemill {

namespace {

// Counts leading zeros too; a longer run is a syntax error, not a held value.
constexpr size_t kMaxDigits = 19;

// Parses and acts in a single pass: `i` is the shared read position, and each action method starts
// just behind its letter and leaves `i` behind its last argument.
struct DescriptorReader {
  EngineState& st;
  std::string_view text;
  size_t i = 0;

  [[noreturn]] void Bad() {
    FatalErrorF(st, "エラー", "拡張ボタン指定が間違っています：%s", std::string(text).c_str());
  }

  void SkipBlanks() {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  }

  // Passes over blanks but leaves the character itself unread, so optional parts can be tested
  // for.
  bool At(char c) {
    SkipBlanks();
    return i < text.size() && text[i] == c;
  }

  void Expect(char c) {
    if (!At(c)) Bad();
    ++i;
  }

  // A run of decimal digits; values past the int range are held at its end.
  int Number() {
    SkipBlanks();
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == start) Bad();
    const std::string digits(text.substr(start, i - start));
    if (digits.size() > kMaxDigits) FatalErrorF(st, "構文エラー", "数字が長すぎます。:%s", digits.c_str());
    int64_t v = 0;
    // Held at every digit, so the product stays far inside 64 bits: 3000000000 ends as 2147483647.
    for (const char c : digits) v = std::min<int64_t>(v * 10 + (c - '0'), std::numeric_limits<int>::max());
    return static_cast<int>(v);
  }

  // "C3-5" hides sprites 3, 4 and 5, "C3" just 3, and "C5-3" none. The slot limit also ends the
  // loop early when the last number is huge.
  void Hide() {
    const int first = Number();
    int last = first;
    if (At('-')) {
      ++i;
      last = Number();
    }
    for (int n = first; n <= last && n < kSpriteSlots; ++n) SetSpriteVisible(st, n, false);
  }

  // Arguments are read in full before the slot is looked up, so an unused sprite is skipped
  // without upsetting the rest of the text. Number takes no sign, so a negative place is an error.
  void Move() {
    const int n = Number();
    Expect(',');
    const int x = Number();
    Expect(',');
    const int y = Number();
    const SpriteSlot* slot = UsedSpriteSlot(st, n);
    if (slot && slot->sprite.HasSurface()) ShowSpriteAt(st, n, x, y);
  }

  // The cell is optional: "P7" shows cell 0 of sprite 7.
  void Cell() {
    const int n = Number();
    int cell = 0;
    if (At(',')) {
      ++i;
      cell = Number();
    }
    const SpriteSlot* slot = UsedSpriteSlot(st, n);
    if (slot && slot->sprite.HasSurface()) ShowSpriteCell(st, n, cell);
  }

  void Sound() {
    const int ch = Number();
    Expect(',');
    Expect('(');
    // The name runs to the first closing bracket and is passed on as written, inner blanks
    // included.
    const size_t close = text.find(')', i);
    if (close == std::string_view::npos) Bad();
    const std::string file(text.substr(i, close - i));
    i = close + 1;
    PlaySoundOnChannel(st, ch, file);
  }

  // Actions need no separator: "C1P2,3" hides sprite 1, then shows cell 3 of sprite 2. Each is
  // carried out as soon as it is read, so those before a malformed one have already taken effect.
  // An empty text does nothing.
  void Run() {
    for (SkipBlanks(); i < text.size(); SkipBlanks()) {
      switch (text[i++]) {
        case 'C':
        case 'c': Hide(); break;
        case 'M':
        case 'm': Move(); break;
        case 'P':
        case 'p': Cell(); break;
        case 'S':
        case 's': Sound(); break;
        default: Bad();
      }
    }
  }
};

}  // namespace

void RunDescriptor(EngineState& st, std::string_view descriptor) { DescriptorReader{st, descriptor}.Run(); }

}  // namespace talemill
