#pragma once
// The saved-state block of a save file and its trailer, as records of the subsystems that own
// the values, with the one routine that writes and reads them in file order.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/save_record.h"
#include "script/save_record.h"
#include "sound/sound.h"
#include "text/save_record.h"

namespace talemill {

struct EngineState;

constexpr int32_t kSaveFormatVersion = 1;
constexpr int kSavedBars = 100, kBarValues = 7;
constexpr int kSavedNumberDisplays = 100, kNumberDisplayValues = 6;
constexpr int kSavedExtendedSprites = 256;

struct SaveBlock {
  TextSaveRecord text;
  GraphicsSaveRecord graphics;
  ScriptSaveRecord script;
  SoundSaveRecord sound;
  int32_t rightClickEnabled = 1;
  std::string buttonDefinition;
  int32_t backlogColumn = 0;
};

struct SaveTrailer {
  std::vector<std::string> backlogPages, backlogSecond;
  int32_t line = 0, colons = 0;
};

// The running engine's state as a save keeps it.
SaveBlock CaptureSaveBlock(const EngineState& st);
SaveTrailer CaptureSaveTrailer(const EngineState& st, int readPos);

// Appends the block / the trailer in file order.
void WriteSaveBlock(std::string& out, SaveBlock& b);
void WriteSaveTrailer(std::string& out, SaveTrailer& t);

// Parses a whole save file for the running script: the block (its variable and array counts
// are the script's), the trailer, and the optional `"text"*` tail. False when anything does
// not fit: a count, a string field, a value the engine refuses, bytes left over.
struct ParsedSave {
  SaveBlock block;
  SaveTrailer trailer;
  int readPos = 0;
};
bool ParseSaveFile(const EngineState& st, const std::string& bytes, ParsedSave& out);

}  // namespace talemill
