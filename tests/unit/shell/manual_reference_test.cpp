// The command reference in docs/manual/reference/ against the engine's command tables: every
// registered command has exactly one entry, in its own subsystem's page, and every documented
// name is a registered command. An entry is a level-3 heading that lists the command's names in
// backticks ("### `ofscopy`, `ofscpy`").
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/commands.h"
#include "graphics/commands.h"
#include "input/commands.h"
#include "input/traps.h"
#include "plugin/commands.h"
#include "script/commands.h"
#include "shell/command_sets.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "sound/commands.h"
#include "system/commands.h"
#include "text/commands.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;

// Each subsystem's page and the tables its commands are registered from.
struct SubsystemTables {
  const char* page;
  std::vector<CommandSpan> tables;
};

std::vector<SubsystemTables> Subsystems() {
  return {
      {"script", {ScriptCommands()}},
      {"shell", {ShellCommands(), DialogCommands()}},
      {"text", {TextCommands()}},
      {"graphics", {GraphicsCommands()}},
      {"archive", {ArchiveCommands()}},
      {"sound", {SoundCommands(), MovieCommands()}},
      {"input", {InputCommands(), TrapCommands()}},
      {"system", {SystemCommands(), SaveCommands(), SystemMenuCommands()}},
      {"plugin", {PluginCommands()}},
  };
}

fs::path ReferenceDir() { return fs::path(TALEMILL_SOURCE_DIR) / "docs/manual/reference"; }

struct DocumentedName {
  std::string page;  // the page's file name without ".md"
  int line = 0;
};

// The names in backticks of every level-3 heading of one page. A heading without backticks
// (a group title) documents nothing.
std::vector<std::pair<std::string, int>> HeadingNames(const fs::path& file) {
  std::vector<std::pair<std::string, int>> names;
  std::ifstream in(file);
  std::string text;
  bool inFence = false;
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    if (text.rfind("```", 0) == 0) inFence = !inFence;
    if (inFence || text.rfind("### ", 0) != 0) continue;
    for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
      const size_t close = text.find('`', open + 1);
      if (close == std::string::npos) break;
      names.emplace_back(text.substr(open + 1, close - open - 1), lineNo);
      open = close + 1;
    }
  }
  return names;
}

std::multimap<std::string, DocumentedName> AllDocumentedNames() {
  std::multimap<std::string, DocumentedName> out;
  for (const fs::directory_entry& e : fs::directory_iterator(ReferenceDir())) {
    if (e.path().extension() != ".md") continue;
    const std::string page = e.path().stem().string();
    for (const auto& [name, line] : HeadingNames(e.path())) out.insert({name, {page, line}});
  }
  return out;
}

TEST(ManualReference, EveryPageIsASubsystemsPage) {
  std::set<std::string> pages;
  for (const SubsystemTables& s : Subsystems()) pages.insert(s.page);
  for (const fs::directory_entry& e : fs::directory_iterator(ReferenceDir())) {
    if (e.path().extension() != ".md") continue;
    EXPECT_TRUE(pages.count(e.path().stem().string())) << e.path() << " names no subsystem";
  }
  for (const std::string& page : pages) {
    EXPECT_TRUE(fs::exists(ReferenceDir() / (page + ".md"))) << "no reference page for " << page;
  }
}

TEST(ManualReference, TheSubsystemsHoldEveryRegisteredTable) {
  std::set<std::string> mapped, registered;
  for (const SubsystemTables& s : Subsystems()) {
    for (CommandSpan t : s.tables) {
      for (const CommandDef& c : t) mapped.insert(c.name);
    }
  }
  for (CommandSpan t : AllCommandTables()) {
    for (const CommandDef& c : t) registered.insert(c.name);
  }
  for (const std::string& name : registered) {
    EXPECT_TRUE(mapped.count(name)) << "`" << name << "` comes from a table that Subsystems() does not place";
  }
  for (const std::string& name : mapped) EXPECT_TRUE(registered.count(name)) << "`" << name << "` is not registered";
}

TEST(ManualReference, EveryCommandHasOneEntryInItsSubsystemsPage) {
  const std::multimap<std::string, DocumentedName> documented = AllDocumentedNames();
  for (const SubsystemTables& s : Subsystems()) {
    for (CommandSpan t : s.tables) {
      for (const CommandDef& c : t) {
        const auto [first, last] = documented.equal_range(c.name);
        const long count = std::distance(first, last);
        if (count == 0) {
          ADD_FAILURE() << "`" << c.name << "` (" << s.page << ") is not documented";
          continue;
        }
        for (auto it = first; it != last; ++it) {
          EXPECT_EQ(count, 1) << "`" << c.name << "` is documented more than once: " << it->second.page
                              << ".md:" << it->second.line;
          EXPECT_EQ(it->second.page, s.page) << "`" << c.name << "` is registered by " << s.page
                                             << " but documented in " << it->second.page << ".md:"
                                             << it->second.line;
        }
      }
    }
  }
}

TEST(ManualReference, EveryDocumentedNameIsARegisteredCommand) {
  std::set<std::string> registered;
  for (CommandSpan t : AllCommandTables()) {
    for (const CommandDef& c : t) registered.insert(c.name);
  }
  for (const auto& [name, where] : AllDocumentedNames()) {
    EXPECT_TRUE(registered.count(name)) << where.page << ".md:" << where.line << ": `" << name
                                        << "` is not a command of the engine";
  }
}

// Every line of a script example (a fenced block without a language) that starts with a name
// starts with a command of the engine, a name the same block declares with `defsub`, or a voice
// shortcut, so a misspelt or renamed command in an example is found.
TEST(ManualExamples, EveryScriptLineStartsWithACommand) {
  std::set<std::string> registered;
  for (CommandSpan t : AllCommandTables()) {
    for (const CommandDef& c : t) registered.insert(c.name);
  }
  const fs::path manual = fs::path(TALEMILL_SOURCE_DIR) / "docs/manual";
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(manual)) {
    if (e.path().extension() != ".md") continue;
    std::ifstream in(e.path());
    std::string text;
    bool inScript = false, inFence = false;
    std::set<std::string> declared;
    for (int lineNo = 1; std::getline(in, text); ++lineNo) {
      if (text.rfind("```", 0) == 0) {
        inFence = !inFence;
        inScript = inFence && text.size() == 3;
        declared.clear();
        continue;
      }
      if (!inScript) continue;
      size_t start = text.find_first_not_of(" \t");
      if (start == std::string::npos) continue;
      if (text[start] == '_') ++start;  // `_name` is the built-in command
      size_t end = start;
      while (end < text.size() && (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                   (end > start && std::isdigit(static_cast<unsigned char>(text[end]))))) {
        ++end;
      }
      if (end == start) continue;  // text, a label, a comment, a colour
      const std::string name = text.substr(start, end - start);
      if (name == "defsub") {
        const size_t arg = text.find_first_not_of(" \t", end);
        if (arg != std::string::npos) declared.insert(text.substr(arg, text.find_first_of(" \t;", arg) - arg));
      }
      const bool voice = name[0] == 'v' || name.rfind("dv", 0) == 0 || name.rfind("mv", 0) == 0;
      EXPECT_TRUE(registered.count(name) || declared.count(name) || voice)
          << fs::relative(e.path(), manual).string() << ":" << lineNo << ": `" << name << "` is not a command";
    }
  }
}

}  // namespace
}  // namespace talemill::test
