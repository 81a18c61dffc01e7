#pragma once
// The buttons' share of the input record: the button table, the sheet the plain buttons take
// their lit pictures from, the extended buttons' descriptors, and the options of the button
// wait. Plain data; only core headers and the plain sprite record.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/sprite.h"

namespace talemill {

// The table holds at most this many entries; the definition that would reach it is refused.
constexpr int kButtonTableSize = 512;

// One entry of the button table. The kind follows from the source fields: sourceY <= -1000 an
// extended button on sprite -1000 - sourceY; -999 ... -1 a sprite button on sprite -sourceY - 1;
// sourceX < 0 a choice button showing custom choice -sourceX - 1; else a plain button.
struct Button {
  int number = 0;
  int left = 0, top = 0, width = 0, height = 0;
  int right = 0, bottom = 0;  // inclusive
  int sourceX = 0, sourceY = 0;
  std::string descriptor;     // extended buttons: run while the button is lit
};

enum class ButtonKind : uint8_t { Plain, Sprite, Extended, Choice };

// Options of the button wait; `btndef` sets every one of them back to these values.
struct ButtonWaitOptions {
  bool getPageUp = false, getPage = false, getInsert = false, getZxc = false, getEnter = false;
  bool getTab = false, getFunction = false, getCursor = false, getSkipOff = false;
  int downClick = 0;           // `btndown`: holding the left button is a click
  bool spaceIsClick = false;   // `spclclk`: Space returns no code
  bool transparentMiss = false;  // `transbtn`: sprite buttons hit only on opaque pixels
  bool escOut = false;         // `escoutcursor`
  int escOutX = 0, escOutY = 0;
  int area = 0;                // `btnarea`
  int timeout = -1;            // `btntime`; -1 none
  bool timeoutWaitsForVoice = false;  // `btntime2`
  int overMin = -1, overMax = -1;     // `getmouseover`
  int mask = -1;               // `maskbtn`
};

struct ButtonState {
  std::vector<Button> table;
  std::string defaultDescriptor;  // `exbtn_d`: runs when no extended button is lit
  Sprite sheet;                   // the plain buttons' lit pictures
  std::string sheetTag;           // kept for save files
  ButtonWaitOptions options;
  bool textButtonsActive = true;
  int lastTextButton = -1;        // index of the text button clicked or hovered last
  int timerValue = 0;             // `getbtntimer`
  bool noWindowErase = false;     // `btnnowindowerase`
  bool noStartMove = false;       // `mode_kanade`
  std::string pointerFile;        // `mousecursor`: the pointer shown; empty = the standard arrow
};

}  // namespace talemill
