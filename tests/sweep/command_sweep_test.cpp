// Every command the engine knows, run headless with a table of hostile argument forms: none,
// the wrong kinds, 0, -1, the int extremes and huge strings. A fatal error box is a fine answer
// to a bad argument; a crash, a sanitizer report or a run that does not end is not. The names
// come from the engine's own command tables, so a command added later is swept too.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "shell/command_sets.h"
#include "test_support.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;

struct SweptCommand {
  std::string name;
  bool defineOnly = false;
};

void PrintTo(const SweptCommand& c, std::ostream* os) { *os << c.name; }

std::vector<SweptCommand> SweptCommands() {
  std::vector<SweptCommand> out;
  std::set<std::string> seen;
  for (CommandSpan table : AllCommandTables()) {
    for (const CommandDef& c : table) {
      if (seen.insert(c.name).second) out.push_back({c.name, c.defineOnly});
    }
  }
  return out;
}

std::string Repeat(const std::string& item, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + item;
  return s;
}

// The argument forms: each is the text after the command name. Each form is a run of its own
// (a fatal error ends a run), so the table stays short: every kind of argument a command may
// take meets each extreme once.
std::vector<std::string> ArgumentForms() {
  const std::string huge = "\"" + std::string(5000, 'A') + "\"";
  std::vector<std::string> forms = {"", "\"x\"", "$0", "#FFFFFF", huge, "0," + huge + ",0,0"};
  for (const char* x : {"0", "-1", "-2147483648", "2147483647"}) {
    forms.push_back(Repeat(x, 16));
    forms.push_back("1," + Repeat(x, 15));
    forms.push_back("\"a.bmp\"," + Repeat(x, 15));
  }
  for (const char* x : {"-2147483648", "2147483647"}) forms.push_back("1,\":c;a.bmp\"," + Repeat(x, 14));
  return forms;
}

// A 2x2 picture, 24 bits.
std::string SmallBmp() {
  const unsigned char bytes[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                                 0,   0,   1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0,   0,   0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Before the statement: a sprite, a button and a window to act on; after it: what draws and
// types, so that values the statement stored reach the drawing code too.
const char kPrefix[] =
    "lsp 1,\"a.bmp\",10,10\n"
    "lsp 2,\":c;a.bmp\",20,20\n"
    "mov %1,5\n"
    "mov $1,\"a.bmp\"\n";
const char kSuffix[] =
    "print 1\n"
    "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8@\n"
    "\x82\xa0\x82\xa2\\\n"
    "lsp 3,\"a.bmp\",0,0\n"
    "print 1\n"
    "end\n";

std::string SweepScript(const SweptCommand& c, const std::string& args) {
  const std::string statement = c.name + (args.empty() ? "" : " " + args) + "\n";
  std::string s = "*define\n";
  if (c.defineOnly) s += statement;
  s += "game\n*start\n";
  s += kPrefix;
  if (!c.defineOnly) s += statement;
  s += kSuffix;
  return s;
}

std::string Timeline() {
  std::string t;
  for (int ms = 100; ms <= 1000; ms += 100) t += std::to_string(ms) + " click 10 10\n";
  return t;
}

// Runs the engine; its exit status, 128 + the signal that ended it, or -1 when it overran
// `limitMs` of real time and was killed.
int RunEngine(const std::vector<std::string>& args, const fs::path& logFile, int limitMs) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    // A sanitizer report ends the run with its own status, apart from a fatal error's 1.
    setenv("ASAN_OPTIONS", "exitcode=86:detect_leaks=0", 1);
    setenv("UBSAN_OPTIONS", "exitcode=86:print_stacktrace=1:halt_on_error=1", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited * 2 > limitMs) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(2000);
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CommandSweep : public ::testing::TestWithParam<SweptCommand> {};

TEST_P(CommandSweep, HostileArgumentsEndInAnAnswer) {
  const SweptCommand& c = GetParam();
  const fs::path dir = MakeTestDir("sweep/" + c.name);
  WriteFile((dir / "timeline.txt").string(), Timeline());
  const std::vector<std::string> forms = ArgumentForms();
  for (size_t i = 0; i < forms.size(); ++i) {
    const fs::path game = dir / ("game" + std::to_string(i));
    fs::create_directories(game);
    WriteFile((game / "0.txt").string(), SweepScript(c, forms[i]));
    WriteFile((game / "a.bmp").string(), SmallBmp());
    const fs::path log = dir / ("run" + std::to_string(i) + ".log");
    const int status = RunEngine({TALEMILL_BINARY, "--headless", "--max-ms", "1000", "--timeline",
                                  (dir / "timeline.txt").string(), "--transcript", (dir / "t.jsonl").string(),
                                  game.string()},
                                 log, 60000);
    const std::string text = ReadFile(log.string());
    const std::string shown = forms[i].size() > 60 ? forms[i].substr(0, 60) + "..." : forms[i];
    EXPECT_TRUE(status == 0 || status == 1 || status == 3)
        << c.name << " " << shown << ": status " << status << "\n" << text.substr(0, 4000);
    EXPECT_EQ(text.find("runtime error"), std::string::npos) << c.name << " " << shown << "\n" << text.substr(0, 4000);
    if (status == 0 || status == 1 || status == 3) fs::remove_all(game);
  }
}

std::string CaseName(const ::testing::TestParamInfo<SweptCommand>& info) {
  std::string n;
  for (char ch : info.param.name) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandSweep, ::testing::ValuesIn(SweptCommands()), CaseName);

}  // namespace
}  // namespace talemill::test
