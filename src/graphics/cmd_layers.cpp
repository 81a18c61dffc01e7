// bg, ld, cl, tal and the settings that place and stack the background and the characters.
#include <algorithm>

#include "core/engine_state.h"
#include "graphics/text_layer.h"
#include "core/fatal.h"
#include "core/hooks.h"
#include "graphics/blend.h"
#include "graphics/command_handlers.h"
#include "graphics/compose.h"
#include "graphics/effects.h"
#include "graphics/loader.h"
#include "script/readers.h"

namespace talemill {

namespace {

// The character slot named by a position letter; -1 for any other letter.
int PositionIndex(const std::string& word) {
  // The whole word must be one letter: "left" gives -1, not slot 0, and so does a capital "L".
  if (word.size() != 1) return -1;
  switch (word[0]) {
    case 'l': return 0;
    case 'c': return 1;
    case 'r': return 2;
    default: return -1;
  }
}

// The area is marked before the surface is released, while the sprite still has the extent it was
// drawn with. The position stays in the slot; the next ld overwrites it.
void RemoveCharacter(EngineState& st, int p) {
  Character& c = st.graphics.characters[static_cast<size_t>(p)];
  DirtyCharacter(st, p);
  ReleaseSurface(c.sprite);
  c.tag.clear();
}

// `erasetextwindow 2` leaves the text window up for the standing-picture commands.
void EraseForCharacters(EngineState& st) {
  if (!st.text.eraseStandingToo) EraseTextWindow(st);
}

void RemakeBackground(EngineState& st) {
  GraphicsState& g = st.graphics;
  // A bgaliaX of -1 means that no bgalia area is in force, so the blank takes the screen's size.
  const bool alia = g.bgaliaX != -1;
  CreateBlank(g.background, alia ? g.bgaliaWidth : st.ScreenWidth, alia ? g.bgaliaHeight : st.ScreenHeight);
}

// A picture of another size than the screen is centred on black.
void CentreBackground(EngineState& st) {
  GraphicsState& g = st.graphics;
  Sprite& bg = g.background;
  if (!bg.HasSurface() || (bg.VisibleWidth() == st.ScreenWidth && bg.Height() == st.ScreenHeight)) return;
  // The work surface holds the picture for a moment, because CreateBlank below replaces the very
  // surface it is drawn from.
  FillSurface(g.work.surface, 0);
  // On a screen 640 wide, a picture 400 wide starts at 320 - 200 = 120. One 800 wide starts at
  // -80, so it loses 80 columns on each side.
  DrawSprite(st, bg, g.work.surface, nullptr, st.ScreenWidth / 2 - bg.VisibleWidth() / 2,
             st.ScreenHeight / 2 - bg.Height() / 2);
  CreateBlank(bg, st.ScreenWidth, st.ScreenHeight);
  CopyRect(g.work.surface, bg.surface, WholeScreen(st));
}

void FillBackground(EngineState& st, uint32_t rgb) {
  FillRect(st.graphics.background.surface, WholeScreen(st), rgb);
}

}  // namespace

void CmdBg(EngineState& st, const CommandDef&) {
  EraseTextWindow(st);
  GraphicsState& g = st.graphics;
  const char first = SkipBlanks(st);
  // A quoted argument is a picture name and its load supplies the surface. A colour or a bare word
  // may need a surface to paint on, so a blank one is made first.
  if (first != '"') RemakeBackground(st);
  if (first == '#') {
    const int start = st.ReadPos;
    const int rgb = ReadColour(st, "", "構文エラー");
    // The name is the colour as written in the script: # and six digits, 7 characters from the
    // saved position.
    g.backgroundName = st.ScriptText.substr(static_cast<size_t>(start), 7);
    FillBackground(st, static_cast<uint32_t>(rgb));
  } else {
    const int start = st.ReadPos;
    // A bare word is read on trial. If it is neither black nor white, the read position goes back
    // to `start` and ReadString parses the same text as a string expression.
    const bool bareWord = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
    const std::string word = bareWord ? ReadToken(st) : std::string();
    if (word == "black" || word == "white") {
      FillBackground(st, word == "black" ? 0 : 0xFFFFFF);
      g.backgroundName = word;
    } else {
      st.ReadPos = start;
      const StrBuf tag = ReadString(st);
      LoadSpriteImageJ(st, g.background, tag);
      // Set after the load, so that it holds whatever mode the load left, and before the centring,
      // which draws the picture in this mode.
      g.background.transMode = TransMode::Copy;
      CentreBackground(st);
      g.backgroundName = tag;
    }
  }
  // A new background drops all three characters. They need no marks of their own, as the whole
  // screen is marked next.
  for (int p = 0; p < 3; ++p) {
    ReleaseSurface(g.characters[static_cast<size_t>(p)].sprite);
    g.characters[static_cast<size_t>(p)].tag.clear();
  }
  AddDirtyScreen(st);
  ReadComma(st);
  // The effect comes last, when the background and the characters are already in their new state.
  RunEffectArgument(st);
}

void CmdLd(EngineState& st, const CommandDef&) {
  EraseForCharacters(st);
  const int p = PositionIndex(ReadToken(st));
  ReadComma(st);
  const StrBuf tag = ReadString(st);
  ReadComma(st);
  // An unknown position letter changes no character, but the arguments are still read and the
  // effect still runs, so the script stays in step.
  if (p >= 0) {
    Character& c = st.graphics.characters[static_cast<size_t>(p)];
    // Marked twice: here for the area of the old picture, and again below for the new one, whose
    // size and place may differ.
    DirtyCharacter(st, p);
    c.tag = tag;
    LoadSpriteImageJ(st, c.sprite, tag);
    c.x = CharacterCentre(st, p) - c.sprite.VisibleWidth() / 2;
    c.y = CharacterBaseLine(st) - c.sprite.Height();
    DirtyCharacter(st, p);
  }
  RunEffectArgument(st);
}

void CmdCl(EngineState& st, const CommandDef&) {
  EraseForCharacters(st);
  const std::string where = ReadToken(st);
  ReadComma(st);
  if (where == "a") {
    for (int p = 0; p < 3; ++p) RemoveCharacter(st, p);
  } else if (const int p = PositionIndex(where); p >= 0) {
    // Any other word removes nothing, yet the effect below still runs.
    RemoveCharacter(st, p);
  }
  RunEffectArgument(st);
}

void CmdTal(EngineState& st, const CommandDef&) {
  EraseForCharacters(st);
  const int p = PositionIndex(ReadToken(st));
  ReadComma(st);
  const int alpha = ReadNumber(st);
  ReadComma(st);
  if (p >= 0) {
    // Held to 0 ... 255, so 300 becomes 255. Size and place do not change, so one mark afterwards
    // is enough.
    st.graphics.characters[static_cast<size_t>(p)].sprite.alpha = std::clamp(alpha, 0, 255);
    DirtyCharacter(st, p);
  }
  RunEffectArgument(st);
}

void CmdHumanz(EngineState& st, const CommandDef&) {
  st.graphics.humanz = ReadNumber(st);
  if (st.graphics.humanz < 0 || st.graphics.humanz > 999) FatalError(st, "エラー", "humanz指定が範囲外です。");
}

void CmdHumanpos(EngineState& st, const CommandDef&) {
  // The centres come in slot order: left, centre, right. Characters already standing are not moved
  // here, since ld works out x when it loads a picture.
  for (int p = 0; p < 3; ++p) {
    if (p > 0) ReadComma(st);
    st.graphics.characterCentre[static_cast<size_t>(p)] = ReadCoordinate(st);
  }
}

void CmdHumanorder(EngineState& st, const CommandDef&) {
  st.graphics.humanOrder = ReadString(st);
  // A new order can change who covers whom wherever characters overlap, so the whole screen is
  // marked.
  AddDirtyScreen(st);
  ReadComma(st);
  RunEffectArgument(st);
}

void CmdBgalia(EngineState& st, const CommandDef&) {
  auto read = [&st] { return ReadCoordinate(st); };
  GraphicsState& g = st.graphics;
  // Only stored here. RemakeBackground uses the width and height at the next bg that needs a
  // blank, and an x of -1 makes it fall back to the screen's size.
  g.bgaliaX = read();
  ReadComma(st);
  g.bgaliaY = read();
  ReadComma(st);
  g.bgaliaWidth = read();
  ReadComma(st);
  g.bgaliaHeight = read();
}

}  // namespace talemill
