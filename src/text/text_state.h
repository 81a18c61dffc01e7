#pragma once
// The text subsystem's record of EngineState: the text window's settings, the text layer of
// the current page, the glyph cache, the text engine's position and hooks, and the click
// waits' skip and auto modes. Plain data; only core headers and the plain sprite record.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/surface.h"
#include "graphics/sprite.h"
#include "text/backlog_state.h"

namespace talemill {

struct EngineState;

namespace platform {
class FontEngine;
}

// Geometry and look of the text window.
struct TextWindow {
  int originX = 21, originY = 16;  // first character cell on the screen
  int columns = 23, rows = 16;
  int glyphWidth = 26, glyphHeight = 26;
  int xStep = 26, yStep = 28;      // glyph size plus pitch
  int speed = 20;                  // ms per character; 0 instant; -1 the speed menu
  int bold = 1, shadow = 1;
  int colour = 0x999999;           // tint of the window area; -1 when the window image is used
  std::string imageTag;            // the window picture's image tag when colour is -1
  Sprite image;                    // the window picture
  int left = 0, top = 0, right = 640, bottom = 480;  // inclusive
};

// What was drawn on the current page, so every recomposition can draw it again.
struct TextLayer {
  int width = 0, height = 0;
  std::vector<uint8_t> mask;  // coverage per screen pixel, top row first
  Surface colour;             // premultiplied text colour per pixel, black elsewhere
};

// Sprite-text settings of `spfont`; glyphWidth -1 means not set.
struct SpriteFont {
  std::string face;
  int glyphWidth = -1, glyphHeight = 0, xStep = 0, yStep = 0, bold = 0, shadow = 0;
};

// Coverage of one cell (0 ... 255 per pixel, top row first), as the 3x3 filter left it, and for
// the blending loops 255 minus it per colour byte, each row led by three bytes of 255 (so that
// the row read one pixel early gives what the left neighbour's one-pixel shadow keeps).
struct GlyphCell {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
  std::vector<uint8_t> keep3;         // 3 * width + 3 bytes a row
  std::vector<int> rowFirst, rowEnd;  // per row: the pixels a blend can change, [first, end)
  int premulColour = -1;              // the colour premul3 was made for
  std::vector<uint8_t> premul3;       // mul(colour, coverage) per byte
};

// mul(colour, c) for every coverage c, blue green red, for the colour it was made for.
struct ColourRamp {
  int colour = -1;
  std::array<uint8_t, 256 * 3> bgr{};
};

struct GlyphCache {
  std::unordered_map<uint64_t, GlyphCell> cells;  // key: see GlyphCacheKey
  std::vector<uint8_t> subPixels;                 // the 3x glyph surface, one byte per sub-pixel
  std::unordered_map<std::string, int> faceIds;   // face name -> font back end face id
  ColourRamp ramp;                                // of the colour drawn last
};

// A wait cursor slot (0 line wait, 1 page wait).
struct WaitCursor {
  std::string tag;
  Sprite sprite;  // loaded at the first wait that shows it
  int offsetX = 0, offsetY = 0;
  bool absolute = false;
};

struct TextButton {
  int number = 0;
  int x = 0, y = 0, endX = 0;
  std::string text;
  std::string descriptor;
};

// Japanese defaults are written as Shift-JIS escapes: this header is also seen by code built
// without the CP932 literal setting.
// What system offers the waits (registered at start-up, text/click_wait.h): the backlog viewer
// (a wheel turn away from the reader) and the right-click action; each true when the reader
// left it, or when it took the game elsewhere.
struct TextWaitCalls {
  bool (*viewBacklog)(EngineState&) = nullptr;
  bool (*rightClickAction)(EngineState&) = nullptr;
  // Save points stop until `saveon` (the text routines, `csel`).
  void (*stopSavePoints)(EngineState&) = nullptr;
};

// The page as the player sees it, for the transcript's "text" lines (text/shown_text.h): the
// characters typed since the page began, Shift-JIS, a line feed at every line end.
struct ShownRuby {
  std::string base, reading;
};
struct ShownPage {
  std::string text;
  std::vector<ShownRuby> ruby;
  bool newCharacter = false;  // typed since the last line was written (line ends alone are not)
};

struct TextState {
  TextWaitCalls waitCalls;  // kept across ResetTextState
  TextWindow window;
  TextLayer layer;
  SpriteFont spriteFont;
  std::shared_ptr<platform::FontEngine> fonts;  // null until the first glyph, or when FreeType fails
  GlyphCache glyphs;
  BacklogRecord backlog;  // the pages seen so far (text/backlog.h)
  ShownPage shown;        // the page for the transcript (text/shown_text.h)

  int textMode = 1;
  int eraseMode = 1;
  bool eraseStandingToo = false;  // `erasetextwindow 2`
  bool windowShown = false;
  bool windowInComposition = false;
  bool textHidden = false;
  bool windowAtBack = false;
  bool offsetShadow = false;
  int shadowDx = 0, shadowDy = 0;

  std::string pageFace = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
  std::string nextPageFace = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
  std::string defaultFace = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // the fixed-pitch gothic
  std::array<int, 3> colour = {255, 255, 255};  // r, g, b
  std::array<int, 256> colourTable{};
  int linkColour = 0xFFFF00, activeLinkColour = 0x88FFFF;
  std::vector<int> windowChips;

  // Position of the next character cell.
  int column = 0, line = 0;
  bool wrapPending = false;  // the line is full: the next character starts a new one
  bool vertical = false, pendingVertical = false;
  int indent = 0;

  // Line-break prohibition.
  bool kinsoku = true;
  std::string noLineStart = "\x81\x41\x81\x42\x81\x43\x81\x44\x81\x45\x81\x48\x81\x49\x81\x4a\x81\x4b\x81\x52\x81\x53\x81\x54\x81\x55\x81\x58\x81\x5b\x81\x6a\x81\x6e\x81\x70\x81\x76\x81\x78";  // 、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』
  std::string noLineEnd = "\x81\x69\x81\x6d\x81\x6f\x81\x75\x81\x77";  // （［｛「『
  std::string clickStr;
  int clickStrMargin = 0;  // lines kept free of line waits; shared with linepage2

  // Ruby.
  bool rubyOn = false, rubyAlways = false;
  int rubyWidth = -1, rubyHeight = -1;
  std::string rubyFace;

  // Speed.
  std::array<int, 3> speedTable = {40, 10, 0};
  int speedMenuIndex = 1;
  int speedDialogMin = 0, speedDialogMax = 100;
  bool speedMenuAdded = false;  // the script put a text-speed item on the menu bar

  // Hooks into the script.
  std::string textGosubLabel, preTextGosubLabel;
  bool textGosub = false, preTextGosub = false;
  bool textGosubPending = false;
  int pendingWaitKind = 0;  // 0 line wait, 1 page wait
  bool lineWaitAtLineEnd = false;
  bool lineStartHandled = false;
  bool linePage = false, linePage2 = false;
  bool zenkakko = false;
  std::string tagLine;  // the bracketed tag of the line a pretextgosub routine serves

  bool clickSkipPage = false;  // a click completes the whole page
  bool skipToPageEnd = false;
  bool restAtOnce = false;     // a click completed the rest of the statement
  int statementChars = 0;      // characters of the statement, for the auto mode timing
  int lastWaitKind = 0;
  bool endedWithPageWait = false;

  std::vector<TextButton> buttons;
  bool buttonOpen = false;
  int textButtonStart = 1;
  int nextTextButton = -2000;  // -2000: take textButtonStart

  // Click waits.
  std::array<WaitCursor, 2> cursors = {WaitCursor{":l/3,160,2;cursor0.bmp"}, WaitCursor{":l/3,160,2;cursor1.bmp"}};
  int cursorKind = 0;  // 0 none, 1 line cursor, 2 page cursor
  int cursorX = 0, cursorY = 0;
  bool skipMode = false;
  bool autoMode = false;
  bool autoModeFlag = false;  // `automode`: accepted, consulted by nothing
  int autoModeTime = 1000;
  int autoModeDialogMin = 0, autoModeDialogMax = 0;
  bool autoClick = false;
  int autoClickTime = 0;
  bool pageAtATime = false;
  bool jumped = false;
  bool gameLoaded = false;
  bool resetRequested = false;
  std::string lineVoice, pageVoice;

  // Typing presents at most once per display frame: cells drawn within one frame wait here.
  uint64_t presentedFrame = ~uint64_t{0};
  bool pendingPresent = false;
  int pendingLeft = 0, pendingTop = 0, pendingRight = 0, pendingBottom = 0;

  // The glyph font of the running statement.
  int statementFace = -1;
  bool instant = false;
  bool drewInInstant = false;

  // The screen this subsystem draws on when the graphics subsystem offers none (unit tests and
  // runs without pictures): black, with the text window composed over it.
  Surface standInScreen;
  bool standInAttached = false;

  // Wait cursor animation.
  Surface cursorBackground;
  int cursorBackX = 0, cursorBackY = 0;
  int cursorCell = 0, cursorDir = 1;
  uint64_t cursorStepAt = 0;
};

}  // namespace talemill
