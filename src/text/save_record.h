#pragma once
// What a save file keeps of the text window, the text colour, the wait cursors and the text
// modes, and how a load puts it back.
#include <array>
#include <string>
#include <vector>

namespace talemill {

struct EngineState;

struct TextSaveRecord {
  int bold = 1, shadow = 1;
  std::array<int, 3> colour = {255, 255, 255};  // r, g, b
  std::array<std::string, 2> cursorTags;
  std::array<int, 2> cursorRelative = {1, 1};
  std::array<int, 2> cursorX{}, cursorY{};
  int originX = 0, originY = 0, columns = 0, rows = 0, glyphWidth = 1, glyphHeight = 1;
  int xStep = 1, yStep = 1;
  int windowColour = 0;  // -1: the window is a picture
  int speed = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string windowImage;
  int windowShown = 0;
  int textMode = 1;
  int eraseMode = 1;
  int rubyOn = 0, rubyWidth = -1, rubyHeight = -1, rubyAlways = 0;
  std::string rubyFace;
  int lineStartHandled = 0;
  int backlogPageLength = 0;  // bytes of the page the backlog is recording
  int backlogOn = 1;          // `lookbackon` / `lookbackoff`
  int speakerSet = 0;         // the backlog page has a speaker
};

TextSaveRecord TextForSave(const EngineState& st);
// Values a load may not take: glyph sizes or counts the window commands refuse.
bool TextSaveRecordValid(const TextSaveRecord& r);
// A load: the settings back, the cursors and the window picture loaded again, an empty page,
// the window neither shown nor composed (the loaded screen shows it again with the next text).
void RestoreTextFromSave(EngineState& st, const TextSaveRecord& r);
// The backlog's pages, oldest first, and the speakers stored with them; and a load's: both lists
// cleared with the page being recorded, then these appended.
void BacklogForSave(const EngineState& st, std::vector<std::string>& pages, std::vector<std::string>& speakers);
void RestoreBacklogFromSave(EngineState& st, const std::vector<std::string>& pages, const std::vector<std::string>& speakers);
// A game was loaded: the waits running now end (WaitAborted) and their statement is left.
void MarkGameLoaded(EngineState& st);

}  // namespace talemill
