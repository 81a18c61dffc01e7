// The saved-state block in file order. The same routine writes and reads it.
#include "system/save_block.h"

#include "core/engine_state.h"
#include "input/button_save.h"
#include "system/save_names.h"
#include "system/save_stream.h"
#include "system/system_state.h"

namespace talemill {

namespace {

// A stack depth above this fails the read.
constexpr size_t kMaxStackEntries = 1000;
constexpr size_t kSavedPageBytes = 8191;  // a backlog page (the recorder keeps pages below 5000 bytes)

// Stores a bool as a full four-byte integer. Reading takes any value but 0 as true; writing
// assigns back the value the flag already had.
template <class IO>
void Flag(IO& io, bool& b) {
  int32_t v = b ? 1 : 0;
  io.Int(v);
  b = v != 0;
}

template <class IO>
void Picture(IO& io, PlacedPicture& p) {
  io.Str(p.tag);
  io.Int(p.x);
  io.Int(p.y);
  io.Int(p.visible);
  io.Int(p.cell);
  io.Int(p.alpha);
}

// No count goes into the file, so when reading the vector must already have its final size.
template <class IO>
void Ints(IO& io, std::vector<int32_t>& v) {
  for (int32_t& x : v) io.Int(x);
}

// Items 1 to 92. Reading, the sizes of `b.script` and `b.graphics.sprites` are set beforehand
// (the script's counts); the stack depth comes from the file.
template <class IO>
void TransferBlock(IO& io, SaveBlock& b) {
  TextSaveRecord& t = b.text;
  GraphicsSaveRecord& g = b.graphics;
  SoundSaveRecord& s = b.sound;
  int32_t version = kSaveFormatVersion;
  io.Int(version);
  if constexpr (IO::kReading) {
    // Failing does not leave the routine. From here the reader hands out zeros and empty strings,
    // and ParseSaveFile sees the failure at the end through ok().
    if (version != kSaveFormatVersion) io.Fail();
  }
  io.Int(t.bold);
  io.Int(t.shadow);
  io.Int(t.backlogPageLength);
  io.Int(b.rightClickEnabled);
  io.Int(t.colour[0]);  // red, blue, green
  io.Int(t.colour[2]);
  io.Int(t.colour[1]);
  io.Str(t.cursorTags[0]);
  io.Str(t.cursorTags[1]);
  io.Int(g.windowEffectType);
  io.Int(g.windowEffectDuration);
  io.Str(g.windowEffectImage);
  for (int32_t* v : {&t.originX, &t.originY, &t.columns, &t.rows, &t.glyphWidth, &t.glyphHeight, &t.xStep, &t.yStep,
                     &t.windowColour, &t.speed, &t.left, &t.top, &t.right, &t.bottom}) {
    io.Int(*v);
  }
  io.Str(t.windowImage);
  io.Int(t.cursorRelative[0]);
  io.Int(t.cursorRelative[1]);
  io.Int(t.cursorX[0]);
  io.Int(t.cursorX[1]);
  io.Int(t.cursorY[0]);
  io.Int(t.cursorY[1]);
  io.Str(g.background);
  // Characters are stored field by field, all tags first, then every x and so on, while the
  // sprites below are stored one whole picture at a time. The characters' `visible` is not part of
  // the block.
  for (PlacedPicture& c : g.characters) io.Str(c.tag);
  for (PlacedPicture& c : g.characters) io.Int(c.x);
  for (PlacedPicture& c : g.characters) io.Int(c.y);
  for (PlacedPicture& c : g.characters) io.Int(c.cell);
  for (PlacedPicture& c : g.characters) io.Int(c.alpha);
  for (PlacedPicture& p : g.sprites) Picture(io, p);
  ScriptSaveRecord& sc = b.script;
  // Numbers and strings alternate, one pair per variable. The loop runs on the count of numbers,
  // so both vectors must have the same length.
  for (size_t i = 0; i < sc.numbers.size(); ++i) {
    io.Int(sc.numbers[i]);
    io.Str(sc.strings[i]);
  }
  int32_t depth = static_cast<int32_t>(sc.stack.size());
  io.Int(depth);
  // A negative depth is refused before the casts, which would turn it into a huge size. A depth of
  // 3 needs at least 12 bytes left.
  if constexpr (IO::kReading) {
    // The depth must fit the engine's stack and the bytes that are left.
    if (depth < 0 || static_cast<size_t>(depth) > kMaxStackEntries || static_cast<size_t>(depth) * 4 > io.Remaining()) {
      io.Fail();
      return;
    }
    // The vector is sized only after the checks, so a damaged depth cannot ask for a huge
    // allocation.
    sc.stack.assign(static_cast<size_t>(depth), 0);
  }
  Ints(io, sc.stack);
  io.Int(g.monocroOn);
  io.Int(g.monocroBlue);
  io.Int(g.monocroGreen);
  io.Int(g.monocroRed);
  io.Int(g.negaMode);
  io.Str(s.midiName);
  io.Str(s.waveName);
  io.Int(s.cdTrack);
  Flag(io, s.midiLoop);
  Flag(io, s.waveLoop);
  io.Int(s.cdLoop);
  Flag(io, s.musicLoop);
  Flag(io, s.musicKeptInSaves);
  io.Str(s.musicName);
  io.Int(t.windowShown);
  io.Int(t.textMode);
  for (auto& bar : g.bars) {
    for (int32_t& v : bar) io.Int(v);
  }
  for (auto& number : g.numbers) {
    for (int32_t& v : number) io.Int(v);
  }
  // Holds a place in the layout: 0 is written and whatever is read is dropped. Without it every
  // later field would shift by four bytes.
  int32_t reserved = 0;
  io.Int(reserved);
  io.Int(g.allSpritesHidden);
  io.Int(t.backlogOn);
  io.Str(b.buttonDefinition);
  Ints(io, sc.arrays);
  io.Int(g.effectSpeed);
  io.Int(t.eraseMode);
  io.Str(s.loopIntroName);
  io.Str(s.loopLoopName);
  io.Int(t.rubyOn);
  io.Int(t.rubyWidth);
  io.Int(t.rubyHeight);
  io.Str(t.rubyFace);
  io.Int(t.rubyAlways);
  for (GraphicsSaveRecord::Extended& e : g.sprites2) {
    io.Str(e.tag);
    for (int32_t& v : e.values) io.Int(v);
  }
  io.Int(t.speakerSet);
  io.Int(t.lineStartHandled);
  io.Int(b.backlogColumn);
  // Both values are in the file a second time. Reading puts the copies into these locals and drops
  // them, so the earlier fields decide.
  int32_t speakerAgain = t.speakerSet, hiddenAgain = g.allSpritesHidden;
  io.Int(speakerAgain);
  io.Int(hiddenAgain);
  io.Int(g.allSprites2Hidden);
}

// A count followed by the strings. A count of 5 with 4 bytes left fails, since even five empty
// strings need 5 bytes.
template <class IO>
void StringList(IO& io, std::vector<std::string>& list) {
  int32_t count = static_cast<int32_t>(list.size());
  io.Int(count);
  if constexpr (IO::kReading) {
    // Each string takes at least its NUL.
    if (count < 0 || static_cast<size_t>(count) > io.Remaining()) {
      io.Fail();
      return;
    }
    list.assign(static_cast<size_t>(count), std::string());
  }
  // Pages may exceed the usual 255 bytes, hence the larger limit. The writer cuts a longer string
  // there, whereas the reader fails on one.
  for (std::string& s : list) io.Str(s, kSavedPageBytes);
}

template <class IO>
void TransferTrailer(IO& io, SaveTrailer& t) {
  StringList(io, t.backlogPages);
  StringList(io, t.backlogSecond);
  io.Int(t.line);
  io.Int(t.colons);
}

// After the trailer: nothing, or the `savegame2` tail "\"text\"*".
bool TailValid(const char* p, size_t n) {
  if (n == 0) return true;
  // The shortest tail is the three bytes `""*`, an empty text. Only the first byte and the last
  // two are tested, so the text itself may contain quotes.
  return n >= 3 && p[0] == '"' && p[n - 1] == '*' && p[n - 2] == '"';
}

// Checks values that can be well formed in the file and still be unusable: text settings, the
// stack and names. One refused value rejects the whole save.
bool BlockValuesValid(const EngineState& st, const SaveBlock& b) {
  if (!TextSaveRecordValid(b.text) || !SavedStackValid(st, b.script.stack)) return false;
  const GraphicsSaveRecord& g = b.graphics;
  if (!SafeResourceName(g.background) || !SafeResourceName(g.windowEffectImage)) return false;
  for (const PlacedPicture& c : g.characters) {
    if (!SafeResourceName(c.tag)) return false;
  }
  for (const PlacedPicture& p : g.sprites) {
    if (!SafeResourceName(p.tag)) return false;
  }
  const TextSaveRecord& t = b.text;
  const SoundSaveRecord& s = b.sound;
  for (const std::string* name : {&t.cursorTags[0], &t.cursorTags[1], &t.windowImage, &s.midiName, &s.waveName,
                                  &s.musicName, &s.loopIntroName, &s.loopLoopName, &b.buttonDefinition}) {
    if (!SafeResourceName(*name)) return false;
  }
  for (const GraphicsSaveRecord::Extended& e : g.sprites2) {
    if (!SafeResourceName(e.tag)) return false;
  }
  return true;
}

}  // namespace

// The block is not const because the shared routine takes its fields by reference for both
// directions; writing leaves their values as they were. The bytes are appended, so the trailer has
// to be written after the block.
void WriteSaveBlock(std::string& out, SaveBlock& b) {
  SaveWriter w(out);
  TransferBlock(w, b);
}

void WriteSaveTrailer(std::string& out, SaveTrailer& t) {
  SaveWriter w(out);
  TransferTrailer(w, t);
}

bool ParseSaveFile(const EngineState& st, const std::string& bytes, ParsedSave& out) {
  SaveBlock& b = out.block;
  const int n = SavedVariableCount(st);
  // The file carries no counts for these vectors, so they get their sizes here, before
  // TransferBlock walks them. A different size would make it read the following fields from the
  // wrong place.
  b.script.numbers.assign(static_cast<size_t>(n), 0);
  b.script.strings.assign(static_cast<size_t>(n), std::string());
  b.script.arrays.assign(SavedArrayElementCount(st), 0);
  b.graphics.sprites.assign(kSpriteSlots, PlacedPicture{});
  b.graphics.bars.assign(kSavedBars, {});
  b.graphics.numbers.assign(kSavedNumberDisplays, {});
  b.graphics.sprites2.assign(kSavedExtendedSprites, {});
  SaveReader r(bytes.data(), bytes.size());
  TransferBlock(r, b);
  TransferTrailer(r, out.trailer);
  // What remains after the trailer must be nothing or a tail. The ok() test comes first because
  // Remaining() is 0 after a failure, which TailValid alone would accept.
  if (!r.ok() || !TailValid(r.Here(), r.Remaining())) return false;
  if (!BlockValuesValid(st, b)) return false;
  // The position is worked out last, from a file that has passed the other checks. After a false
  // result `out` may be partly filled and must not be used.
  return LineAndColonsToPosition(st, out.trailer.line, out.trailer.colons, out.readPos);
}

SaveBlock CaptureSaveBlock(const EngineState& st) {
  SaveBlock b;
  b.text = TextForSave(st);
  b.graphics = GraphicsForSave(st);
  b.script = ScriptForSave(st);
  b.sound = SoundForSave(st);
  b.rightClickEnabled = st.system.menu.rightClickEnabled ? 1 : 0;
  b.buttonDefinition = ButtonSheetForSave(st);
  return b;
}

SaveTrailer CaptureSaveTrailer(const EngineState& st, int readPos) {
  SaveTrailer t;
  BacklogForSave(st, t.backlogPages, t.backlogSecond);
  // The position is saved as a line and a colon count, which ParseSaveFile turns back into an
  // offset in the running script.
  PositionToLineAndColons(st, readPos, t.line, t.colons);
  return t;
}

}  // namespace talemill
