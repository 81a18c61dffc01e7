/*
 * Copies the live text state into a plain record for a save file and puts such a record back on a
 * load. TextForSave only reads the state, while RestoreTextFromSave overwrites it field by field
 * and relies on the record having passed TextSaveRecordValid. The backlog's stored pages and
 * speakers travel apart from the record, as two lists, though its recording switch is in the
 * record.
 */
#include "text/save_record.h"

#include "core/engine_state.h"
#include "graphics/loader.h"
#include "text/glyph.h"
#include "text/text_draw.h"
#include "text/text_window.h"

namespace talemill {

namespace {

const char* const kDefaultCursorTags[2] = {":l/3,160,2;cursor0.bmp", ":l/3,160,2;cursor1.bmp"};

// Zero is refused like a negative. A cell side of 1024 passes and 1025 fails, while the steps have
// no upper limit.
bool GlyphSizeValid(int w, int h, int xStep, int yStep) {
  return w > 0 && h > 0 && xStep > 0 && yStep > 0 && w <= kMaxGlyphSize && h <= kMaxGlyphSize;
}

}  // namespace

TextSaveRecord TextForSave(const EngineState& st) {
  const TextState& t = st.text;
  const TextWindow& w = t.window;
  TextSaveRecord r;
  r.bold = w.bold, r.shadow = w.shadow;
  r.colour = t.colour;
  for (size_t i = 0; i < 2; ++i) {
    r.cursorTags[i] = t.cursors[i].tag;
    // The record holds the opposite sense of the live flag: an absolute cursor is saved as 0, and
    // the restore turns 0 back into absolute.
    r.cursorRelative[i] = t.cursors[i].absolute ? 0 : 1;
    r.cursorX[i] = t.cursors[i].offsetX;
    r.cursorY[i] = t.cursors[i].offsetY;
  }
  r.originX = w.originX, r.originY = w.originY, r.columns = w.columns, r.rows = w.rows;
  r.glyphWidth = w.glyphWidth, r.glyphHeight = w.glyphHeight, r.xStep = w.xStep, r.yStep = w.yStep;
  r.windowColour = w.colour;
  r.speed = w.speed;
  r.left = w.left, r.top = w.top, r.right = w.right, r.bottom = w.bottom;
  // A window with a plain colour saves an empty tag, whatever imageTag still holds.
  r.windowImage = w.colour == -1 ? w.imageTag : std::string();
  r.windowShown = t.windowShown ? 1 : 0;
  r.textMode = t.textMode;
  r.eraseMode = t.eraseMode;
  r.rubyOn = t.rubyOn ? 1 : 0, r.rubyAlways = t.rubyAlways ? 1 : 0;
  r.rubyWidth = t.rubyWidth, r.rubyHeight = t.rubyHeight;
  r.rubyFace = t.rubyFace;
  r.lineStartHandled = t.lineStartHandled ? 1 : 0;
  // Only the byte count of the page being recorded goes in, not its text.
  r.backlogPageLength = static_cast<int>(t.backlog.page.size());
  r.backlogOn = t.backlog.recording ? 1 : 0;
  r.speakerSet = t.backlog.speakerSet ? 1 : 0;
  return r;
}

// Zero columns or rows pass, unlike a zero glyph size. A window colour of -1 (picture) passes, but
// -2 or 0x1000000 does not.
bool TextSaveRecordValid(const TextSaveRecord& r) {
  for (int c : r.colour) {
    if (c < 0 || c > 255) return false;
  }
  return r.columns >= 0 && r.rows >= 0 && GlyphSizeValid(r.glyphWidth, r.glyphHeight, r.xStep, r.yStep) &&
         (r.windowColour == -1 || (r.windowColour >= 0 && r.windowColour <= 0xFFFFFF));
}

void RestoreTextFromSave(EngineState& st, const TextSaveRecord& r) {
  TextState& t = st.text;
  TextWindow& w = t.window;
  w.bold = r.bold, w.shadow = r.shadow;
  t.colour = r.colour;
  // The first tag decides for both cursors: when it is empty both defaults go in, otherwise the
  // second is taken as saved, even if empty.
  const bool defaultCursors = r.cursorTags[0].empty();
  for (size_t i = 0; i < 2; ++i) {
    WaitCursor& c = t.cursors[i];
    c.tag = defaultCursors ? std::string(kDefaultCursorTags[i]) : r.cursorTags[i];
    c.sprite.tag.clear();  // loaded again at the first wait that shows it
    c.absolute = r.cursorRelative[i] == 0;
    c.offsetX = r.cursorX[i], c.offsetY = r.cursorY[i];
  }
  w.originX = r.originX, w.originY = r.originY, w.columns = r.columns, w.rows = r.rows;
  w.glyphWidth = r.glyphWidth, w.glyphHeight = r.glyphHeight, w.xStep = r.xStep, w.yStep = r.yStep;
  w.speed = r.speed;
  w.left = r.left, w.top = r.top, w.right = r.right, w.bottom = r.bottom;
  w.colour = r.windowColour;
  if (w.colour == -1 && !r.windowImage.empty()) {
    // A picture already loaded under the same tag is kept; a new tag or a missing surface makes it
    // load.
    if (w.imageTag != r.windowImage || !w.image.HasSurface()) {
      w.imageTag = r.windowImage;
      LoadSpriteImageJ(st, w.image, w.imageTag);
    }
  } else {
    // Also reached for colour -1 without a saved tag, so that no earlier picture stays behind.
    w.imageTag.clear();
    ClearSprite(w.image);
  }
  t.textMode = r.textMode;
  t.eraseMode = r.eraseMode;
  t.rubyOn = r.rubyOn != 0, t.rubyAlways = r.rubyAlways != 0;
  t.rubyWidth = r.rubyWidth, t.rubyHeight = r.rubyHeight;
  t.rubyFace = r.rubyFace;
  // Saved inside a pretextgosub routine, the line it serves is already handed over: its return
  // shows the line rather than calling the routine for it again.
  t.lineStartHandled = r.lineStartHandled != 0;
  t.backlog.recording = r.backlogOn != 0;
  // An empty page, no wait cursor, no window until text is shown again.
  t.windowShown = t.windowInComposition = false;
  t.cursorKind = 0;
  t.wrapPending = false;
  ClearTextPage(st);
}

void BacklogForSave(const EngineState& st, std::vector<std::string>& pages, std::vector<std::string>& speakers) {
  const BacklogRecord& b = st.text.backlog;
  pages.assign(b.pages.begin(), b.pages.end());
  speakers.assign(b.speakers.begin(), b.speakers.end());
}

// Leaves the recording switch alone, as RestoreTextFromSave sets it from the record.
void RestoreBacklogFromSave(EngineState& st, const std::vector<std::string>& pages, const std::vector<std::string>& speakers) {
  BacklogRecord& b = st.text.backlog;
  b.pages.assign(pages.begin(), pages.end());
  b.speakers.assign(speakers.begin(), speakers.end());
  b.page.clear();
  b.speaker.clear();
  b.speakerSet = false;
  b.committed = false;
}

void MarkGameLoaded(EngineState& st) { st.text.gameLoaded = true; }

}  // namespace talemill
