/*
 * Builds the one text the engine runs from whichever script source the game folder holds.
 * LoadScript clears the earlier result, picks a scrambled file or the numbered texts, and has the
 * chosen loader append to ScriptText. Only then does it take the length and parse the options,
 * since both read the finished text.
 */
#include "script/load_script.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/engine_state.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "script/number_text.h"
#include "script/script_keys.h"
#include "script/variables.h"

namespace talemill {

namespace {

constexpr int kScriptFiles = 100;
constexpr int kScrambledFileEnd = 16777215;

bool ReadGameFile(const EngineState& st, const std::string& name, std::string& out) {
  std::optional<std::string> path = platform::FindFile(st.shell.gameDir, name);
  return path && platform::IsRegularFile(*path) && platform::ReadWholeFile(*path, out);
}

bool FileIn(const std::string& folder, const std::string& name) {
  std::optional<std::string> path = platform::FindFile(folder, name);
  return path && platform::IsRegularFile(*path);
}

bool GameFileExists(const EngineState& st, const std::string& name) { return FileIn(st.shell.gameDir, name); }

// The file's bytes as a text-mode read gives them: CR LF becomes LF, 0x1A ends the file.
void AppendTextMode(std::string& out, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\x1a') break;
    // Only the CR of a CR LF pair is dropped; a lone CR, even as the last byte, is kept.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(c);
  }
}

// Undoes the scrambling by XOR of every byte with `key`. The bytes skip AppendTextMode, so a CR or
// 0x1A among them stays in the text. If the read fails, the script is a single line feed.
void LoadScrambled(EngineState& st, const std::string& name, uint8_t key) {
  std::string bytes;
  if (ReadGameFile(st, name, bytes)) {
    st.ScriptText.reserve(bytes.size() + 5);
    for (char c : bytes) st.ScriptText.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ key));
  }
  st.ScriptText.push_back('\n');
}

// Said on the terminal before the define block's error box, which alone does not tell a player
// that the folder holds no game.
void SayNoScript(const EngineState& st) {
  const char8_t* text = u8"talemill: no script (0.txt … 99.txt, 00.txt … 09.txt, tmscript.dat) in %s\n";
  std::fprintf(stderr, reinterpret_cast<const char*>(text), st.shell.gameDir.c_str());
}

// Joins the numbered files in order, trying "7.txt" before "07.txt". A missing number still gets a
// table entry and a line feed, so indexes match file numbers. With 10 bytes in 0.txt, no 1.txt and
// 5 bytes in 2.txt, the first ends are 10, 11 and 17.
void LoadNumbered(EngineState& st) {
  st.ScriptIsPlainText = true;
  std::string bytes;
  bool anyFile = false;
  for (int i = 0; i < kScriptFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%d.txt", i);
    bool read = ReadGameFile(st, name, bytes);
    if (!read && i < 10) {
      std::snprintf(name, sizeof name, "0%d.txt", i);
      read = ReadGameFile(st, name, bytes);
    }
    if (read) AppendTextMode(st.ScriptText, bytes);
    anyFile = anyFile || read;
    st.FileEndTable[static_cast<size_t>(i)] = static_cast<int>(st.ScriptText.size());
    st.ScriptText.push_back('\n');
  }
  if (!anyFile) SayNoScript(st);
}

bool StartsWith(const std::string& text, size_t offset, const char* prefix) {
  size_t n = std::strlen(prefix);
  // The length test comes first because compare throws when the offset lies past the end.
  return text.size() >= offset + n && text.compare(offset, n, prefix) == 0;
}

void ReadFirstLineOptions(EngineState& st) {
  const std::string& t = st.ScriptText;
  struct Mode {
    const char* tag;
    int width, height;
  };
  static constexpr Mode kModes[] = {{";mode800", 800, 600}, {";mode400", 400, 300}, {";mode320", 320, 240}};
  for (const Mode& m : kModes) {
    if (!StartsWith(t, 0, m.tag)) continue;
    st.ScreenWidth = m.width;
    st.ScreenHeight = m.height;
    if (st.platform) st.platform->SetScreenSize(m.width, m.height);
    break;
  }
  if (StartsWith(t, 0, ";value")) {
    st.GlobalBoundary = ParseIntSaturating(std::string_view(t).substr(6));
  } else if (st.ScreenWidth != 640 && StartsWith(t, 8, ",value")) {
    st.GlobalBoundary = ParseIntSaturating(std::string_view(t).substr(14));
  }
  st.GlobalBoundary = ClampedGlobalBoundary(st);
}

}  // namespace

bool FolderHasScript(const std::string& folder) {
  if (FileIn(folder, "tmscript.dat") || FileIn(folder, "tmscript.zat")) return true;
  for (int i = 0; i < kScriptFiles; ++i) {
    if (FileIn(folder, std::to_string(i) + ".txt")) return true;
    if (i < 10 && FileIn(folder, "0" + std::to_string(i) + ".txt")) return true;
  }
  return false;
}

void LoadScript(EngineState& st) {
  st.FileEndTable.fill(0);
  // Survives only for a scrambled script; LoadNumbered overwrites entries 0 to 99.
  st.FileEndTable[kScriptFiles - 1] = kScrambledFileEnd;
  st.ScriptIsPlainText = false;
  st.ScriptText.clear();
  st.ReadPos = 0;
  // Only file 0 outranks a scrambled script: a folder with 5.txt and tmscript.dat but no 0.txt or
  // 00.txt loads tmscript.dat.
  bool haveFirstText = GameFileExists(st, "0.txt") || GameFileExists(st, "00.txt");
  if (!haveFirstText && GameFileExists(st, "tmscript.zat")) {
    LoadScrambled(st, "tmscript.zat", kScrambleKeyZat);
  } else if (!haveFirstText && GameFileExists(st, "tmscript.dat")) {
    LoadScrambled(st, "tmscript.dat", kScrambleKeyDat);
  } else {
    LoadNumbered(st);
  }
  st.ScriptLength = static_cast<int>(st.ScriptText.size());
  ReadFirstLineOptions(st);
}

}  // namespace talemill
