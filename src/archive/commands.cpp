/*
 * Turns the script's archive commands into settings in st.archive: switches, two folder names and
 * two plug-in lists. The table ties each command name to its handler. No archive is opened here;
 * lookups and index building read the settings later.
 */
#include "archive/commands.h"

#include "archive/archive.h"
#include "core/engine_state.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "script/readers.h"

namespace talemill {

namespace {

constexpr size_t kFolderLimit = 255;
constexpr size_t kPluginListLimit = 50;

// `tma`, `tm2`, `tm3`: the archives on, with the shift bits in `arg`.
void CmdTma(EngineState& st, const CommandDef& cmd) {
  st.archive.archivesOn = true;
  // Bits are only ever set here, so `tm2` followed by `tm3` leaves both on, a shift of 3.
  if (cmd.arg & 1) st.archive.shift1 = true;
  if (cmd.arg & 2) st.archive.shift2 = true;
}

std::string ReadFolder(EngineState& st) {
  std::string folder = ReadString(st);
  // Path building adds its own backslash between folder and file, so one trailing backslash is
  // dropped.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  TruncateSjis(folder, kFolderLimit);
  return folder;
}

void CmdTmaDir(EngineState& st, const CommandDef&) { st.archive.archiveFolder = ReadFolder(st); }
void CmdAddTmaDir(EngineState& st, const CommandDef&) { st.archive.secondArchiveFolder = ReadFolder(st); }

void AppendPlugin(EngineState& st, std::vector<std::string>& list) {
  std::string entry = AsciiLower(ReadString(st));
  // Checked before adding: each list holds 50 entries and the 51st is fatal.
  if (list.size() >= kPluginListLimit) FatalError(st, "エラー", "SPI設定が多すぎます。");
  list.push_back(std::move(entry));
}

void CmdArc(EngineState& st, const CommandDef&) { AppendPlugin(st, st.archive.archivePlugins); }
void CmdSpi(EngineState& st, const CommandDef&) { AppendPlugin(st, st.archive.imagePlugins); }

const CommandDef kCommands[] = {
    {"tma", CmdTma, true, 0},
    {"tm2", CmdTma, true, 1},
    {"tm3", CmdTma, true, 2},
    {"tmadir", CmdTmaDir, true},
    {"addtmadir", CmdAddTmaDir, false},
    {"arc", CmdArc, true},
    {"spi", CmdSpi, true},
};

}  // namespace

CommandSpan ArchiveCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
