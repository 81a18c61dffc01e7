#pragma once
// The records of what the engine remembers between runs: where its files go, the read history,
// the global variables' file, the file and label logs. Part of SystemState; plain data.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace talemill {

// One bit per byte offset of the script: the statement there has been seen.
struct ReadHistoryRecord {
  std::vector<uint8_t> bits;  // empty until `kidokuskip`
  bool skipOn = true;         // `kidokumode`, menu items 40025/40026: skip stops at unread text
};

// The names met so far (upper case, `\` as separator for files), in the order first met.
struct NameLog {
  std::vector<std::string> entries;
  std::unordered_set<std::string> index;
};

struct MemoryState {
  // Where engine files go: the game folder when it can be written to, else a folder of the
  // user's data home; found on first use.
  std::string filesFolder;
  bool filesFolderKnown = false;
  // The data-home folder an older build keyed by the game folder's name alone, when it exists:
  // read (never written) for files this game has not written under its own key yet.
  std::string olderFilesFolder;
  // The save folder (`savedir`, the environment file), relative to the files folder; empty: none.
  std::string saveFolder;
  bool globalOn = false;  // `globalon`: gloval.sav is written
  // What this start has read: a file is never written over before it was read (a run that
  // stops early would otherwise replace the player's settings or logs with empty ones).
  bool environmentRead = false;
  bool logsRead = false;
  ReadHistoryRecord readHistory;
  NameLog fileLog, labelLog;
  // The bytes each engine file held when last read or written (by host path): a file is written
  // again only when its content changed.
  std::map<std::string, std::string> lastContent;
};

}  // namespace talemill
