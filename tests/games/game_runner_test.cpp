// Plays every case folder tests/games/<area>/<case> headless and compares what the run left
// behind with the case's expected transcript, frames and files. Each case is played twice: the
// two runs must agree byte for byte (the headless back end is deterministic). Every frame the run
// writes needs its expected picture: a frame nobody looked at is a failure, not a pass. A case
// with a `restart/` folder is started again on the game folder its run left behind (see
// PlayRestart), to show what the engine keeps between runs. A case with a `plugins.txt` gets
// built sample plug-ins copied into its game folder first (see CopySamplePlugins).
//
// TALEMILL_UPDATE_GOLDEN=1 rewrites the expected files from the first run, for review: the
// transcript, every frame (frames the run no longer writes are removed) and the files listed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = fs::path(TALEMILL_SOURCE_DIR) / "tests" / "games";

bool IsCase(const fs::path& dir) { return fs::is_directory(dir / "game"); }

// "<area>/<case>" for every case folder, sorted.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& area : fs::directory_iterator(kCasesDir)) {
    if (!area.is_directory() || IsCase(area.path())) continue;
    for (const auto& entry : fs::directory_iterator(area.path())) {
      if (IsCase(entry.path())) names.push_back(area.path().filename().string() + "/" + entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Case folders sitting directly in tests/games, outside any area: the runner would not play them.
std::vector<std::string> StrayCases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kCasesDir)) {
    if (IsCase(entry.path())) names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The file names in `dir` (none when it does not exist), sorted.
// The files under expected/files, as paths relative to it (files the run leaves in folders of
// the game folder sit in the same folders here).
std::vector<fs::path> ExpectedFiles(const fs::path& expected) {
  std::vector<fs::path> files;
  if (!fs::is_directory(expected / "files")) return files;
  for (const auto& f : fs::recursive_directory_iterator(expected / "files")) {
    if (f.is_regular_file()) files.push_back(fs::relative(f.path(), expected / "files"));
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  if (fs::is_directory(dir)) {
    for (const auto& f : fs::directory_iterator(dir)) {
      if (f.is_regular_file()) names.push_back(f.path().filename());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the engine with `args`; returns its exit status, or -1 when it had to be killed.
int RunEngine(const std::vector<std::string>& args, const fs::path& logFile) {
  pid_t pid = fork();
  if (pid == 0) {
    int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // At most 120 s of real time: a run that hangs is killed, never waited for.
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited > 120 * 200) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(5000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `plugins.txt` in a stage folder: one line per plug-in, "<sample> <file name>", e.g.
// "sample_command sample.dll" copies the built tests/plugin/sample_command.c
// (build/plugins/sample_command.so) into the game folder as sample.dll. Blank lines and lines
// starting with '#' are skipped. A sample that was not built fails the case.
void CopySamplePlugins(const fs::path& source, const fs::path& game) {
  if (!fs::exists(source / "plugins.txt")) return;
  for (const std::string& line : Lines(ReadFile((source / "plugins.txt").string()))) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    ASSERT_EQ(words.size(), 2u) << source / "plugins.txt" << ": want \"<sample> <file name>\", got: " << line;
    const fs::path built = fs::path(TALEMILL_SAMPLE_PLUGIN_DIR) / (words[0] + ".so");
    ASSERT_TRUE(fs::exists(built)) << "no built sample plug-in " << built << " (tests/plugin/" << words[0] << ".c)";
    ASSERT_EQ(fs::path(words[1]).filename(), fs::path(words[1])) << "plug-ins go in the game folder itself: " << line;
    fs::copy_file(built, game / words[1], fs::copy_options::overwrite_existing);
  }
}

struct RunOutput {
  fs::path dir;
  fs::path game;
  fs::path frames;
  fs::path transcript;
  int status = -1;
};

// Plays the stage `source` (a case folder, or its `restart` folder) with its timeline and
// arguments on a copy of `gameFrom`, in a run folder of its own.
RunOutput PlayStage(const fs::path& source, const fs::path& gameFrom, const std::string& runDir) {
  RunOutput out;
  out.dir = fs::path(MakeTestDir(runDir));
  out.game = out.dir / "game";
  out.frames = out.dir / "frames";
  out.transcript = out.dir / "transcript.jsonl";
  fs::copy(gameFrom, out.game, fs::copy_options::recursive);
  fs::create_directories(out.frames);
  CopySamplePlugins(source, out.game);

  std::vector<std::string> args = {TALEMILL_BINARY, "--headless", "--transcript", out.transcript.string(), "--frames",
                                   out.frames.string()};
  if (fs::exists(source / "timeline.txt")) {
    args.push_back("--timeline");
    args.push_back((source / "timeline.txt").string());
  }
  if (fs::exists(source / "args.txt")) {
    for (const std::string& w : SplitWords(ReadFile((source / "args.txt").string()))) args.push_back(w);
  }
  args.push_back(out.game.string());
  out.status = RunEngine(args, out.dir / "engine.log");
  return out;
}

RunOutput PlayCase(const std::string& name, const std::string& runName) {
  return PlayStage(kCasesDir / name, kCasesDir / name / "game", "games/" + name + "/" + runName);
}

// A case that holds a `restart` folder goes on there: the engine starts again on the game
// folder the first run left behind (its saves, read history and settings), with the restart
// folder's own timeline, arguments and expected files.
bool HasRestart(const std::string& name) { return fs::is_directory(kCasesDir / name / "restart"); }

RunOutput PlayRestart(const std::string& name, const RunOutput& first, const std::string& runName) {
  return PlayStage(kCasesDir / name / "restart", first.game, "games/" + name + "/" + runName + "-restart");
}

// The frames a run wrote that have no expected picture.
std::vector<std::string> UnexpectedFrames(const fs::path& expectedFrames, const fs::path& runFrames) {
  std::vector<std::string> unexpected;
  for (const std::string& f : FileNames(runFrames)) {
    if (!fs::exists(expectedFrames / f)) unexpected.push_back(f);
  }
  return unexpected;
}

// Pixel comparison; on a difference writes a picture with the differing pixels in red.
void ComparePng(const fs::path& expected, const fs::path& actual, const fs::path& diffFile) {
  RgbImage want, got;
  ASSERT_TRUE(ReadPng(expected.string(), want)) << expected;
  ASSERT_TRUE(ReadPng(actual.string(), got)) << "the run wrote no frame " << actual.filename();
  ASSERT_EQ(want.width, got.width) << actual.filename();
  ASSERT_EQ(want.height, got.height) << actual.filename();
  RgbImage diff = got;
  int differing = 0, firstX = -1, firstY = -1;
  for (int i = 0; i < want.width * want.height; ++i) {
    const uint8_t* a = &want.rgb[static_cast<size_t>(i) * 3];
    const uint8_t* b = &got.rgb[static_cast<size_t>(i) * 3];
    uint8_t* d = &diff.rgb[static_cast<size_t>(i) * 3];
    if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
      if (differing++ == 0) firstX = i % want.width, firstY = i / want.width;
      d[0] = 255, d[1] = 0, d[2] = 0;
    } else {
      d[0] = d[1] = d[2] = static_cast<uint8_t>((b[0] + b[1] + b[2]) / 12);
    }
  }
  if (differing) {
    WritePng(diffFile.string(), diff);
    ADD_FAILURE() << actual.filename() << ": " << differing << " pixels differ, first at (" << firstX << ","
                  << firstY << "); diff picture: " << diffFile;
  }
}

bool UpdateGolden() {
  const char* v = std::getenv("TALEMILL_UPDATE_GOLDEN");
  return v && *v && std::string(v) != "0";
}

void WriteGolden(const fs::path& expected, const RunOutput& run) {
  fs::create_directories(expected);
  fs::copy_file(run.transcript, expected / "transcript.jsonl", fs::copy_options::overwrite_existing);
  const std::vector<std::string> written = FileNames(run.frames);
  for (const std::string& old : FileNames(expected / "frames")) {
    if (std::find(written.begin(), written.end(), old) == written.end()) fs::remove(expected / "frames" / old);
  }
  if (!written.empty()) fs::create_directories(expected / "frames");
  for (const std::string& f : written) {
    fs::copy_file(run.frames / f, expected / "frames" / f, fs::copy_options::overwrite_existing);
  }
  if (fs::is_directory(expected / "frames") && fs::is_empty(expected / "frames")) fs::remove(expected / "frames");
  for (const fs::path& f : ExpectedFiles(expected)) {
    const fs::path produced = run.game / f;
    if (fs::exists(produced)) fs::copy_file(produced, expected / "files" / f, fs::copy_options::overwrite_existing);
  }
}

// The run's transcript, frames and files against the expected ones.
void CheckRun(const fs::path& expected, const RunOutput& run) {
  // Transcript, line by line.
  ASSERT_TRUE(fs::exists(expected / "transcript.jsonl")) << "case has no " << expected / "transcript.jsonl";
  const auto want = Lines(ReadFile((expected / "transcript.jsonl").string()));
  const auto got = Lines(ReadFile(run.transcript.string()));
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    EXPECT_EQ(i < want.size() ? want[i] : "<none>", i < got.size() ? got[i] : "<none>") << "transcript line " << i + 1;
  }

  for (const std::string& f : FileNames(expected / "frames")) {
    ComparePng(expected / "frames" / f, run.frames / f, run.dir / (fs::path(f).stem().string() + ".diff.png"));
  }
  for (const std::string& f : UnexpectedFrames(expected / "frames", run.frames)) {
    ADD_FAILURE() << "the run wrote the frame " << f << " but the case has no " << expected / "frames" / f
                  << " (TALEMILL_UPDATE_GOLDEN=1 adds it; look at it before committing): " << run.frames / f;
  }
  for (const fs::path& f : ExpectedFiles(expected)) {
    const fs::path produced = run.game / f;
    ASSERT_TRUE(fs::exists(produced)) << "the run left no " << f;
    EXPECT_EQ(ReadFile((expected / "files" / f).string()), ReadFile(produced.string())) << f;
  }
}

void ExpectSameRuns(const RunOutput& first, const RunOutput& second) {
  EXPECT_EQ(first.status, second.status);
  EXPECT_EQ(ReadFile(first.transcript.string()), ReadFile(second.transcript.string())) << "second run differs";
  for (const auto& f : fs::directory_iterator(first.frames)) {
    EXPECT_EQ(ReadFile(f.path().string()), ReadFile((second.frames / f.path().filename()).string()))
        << "frame " << f.path().filename() << " differs between two runs";
  }
}

class GameCase : public ::testing::TestWithParam<std::string> {};

TEST_P(GameCase, PlaysAsExpected) {
  const std::string name = GetParam();
  const fs::path expected = kCasesDir / name / "expected";
  RunOutput first = PlayCase(name, "run1");
  ASSERT_NE(first.status, -1) << "the engine was killed or crashed; log: " << first.dir / "engine.log";
  ASSERT_TRUE(fs::exists(first.transcript)) << "no transcript; log: " << first.dir / "engine.log";
  RunOutput restart;
  if (HasRestart(name)) {
    restart = PlayRestart(name, first, "run1");
    ASSERT_NE(restart.status, -1) << "the restarted engine was killed or crashed; log: " << restart.dir / "engine.log";
  }
  if (UpdateGolden()) {
    WriteGolden(expected, first);
    if (HasRestart(name)) WriteGolden(kCasesDir / name / "restart" / "expected", restart);
    GTEST_SKIP() << "expected files rewritten";
  }
  CheckRun(expected, first);
  if (HasRestart(name)) CheckRun(kCasesDir / name / "restart" / "expected", restart);

  // The same folder and timeline give the same transcript and frames again.
  RunOutput second = PlayCase(name, "run2");
  ExpectSameRuns(first, second);
  if (HasRestart(name)) ExpectSameRuns(restart, PlayRestart(name, second, "run2"));
}

TEST(GameCases, AFrameWithoutItsExpectedPictureIsRefused) {
  const fs::path dir = MakeTestDir("games/runner_self_test");
  WriteFile((dir / "run" / "exit.png").string(), "x");
  WriteFile((dir / "run" / "snap.png").string(), "x");
  EXPECT_EQ(UnexpectedFrames(dir / "expected", dir / "run"), (std::vector<std::string>{"exit.png", "snap.png"}));
  WriteFile((dir / "expected" / "exit.png").string(), "x");
  EXPECT_EQ(UnexpectedFrames(dir / "expected", dir / "run"), (std::vector<std::string>{"snap.png"}));
}

TEST(GameCases, SitInAreaFolders) {
  for (const std::string& stray : StrayCases()) {
    ADD_FAILURE() << "tests/games/" << stray << " is not played: move it to tests/games/<area>/<case>";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, GameCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string n = param.param;
                           for (char& c : n) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GameCase);

}  // namespace
}  // namespace talemill::test
