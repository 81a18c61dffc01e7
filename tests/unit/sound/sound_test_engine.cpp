/*
 * Builds script engines that run sound commands against a virtual clock, and makes and reads the
 * WAV data used to check them. A test gets an engine from MakeSoundEngine, feeds statements
 * through Run and moves time with Tick. It then looks at the transcript through TakeLines, or at
 * the rendered samples through ReadWavSamples. The platform's `now` ties these together: Advance
 * moves it, background turns fall due by it, and Transcript stamps each line with it.
 */
#include "sound_test_engine.h"

#include <algorithm>
#include <filesystem>

#include "core/name_table.h"
#include "script/command_table.h"
#include "script/dispatch.h"
#include "script/readers.h"
#include "sound/commands.h"
#include "sound/sound.h"
#include "test_support.h"

namespace talemill::test {

void FakePlatform::Transcript(std::string_view kind, const std::vector<platform::TranscriptField>& fields) {
  std::string line = std::to_string(now) + " " + std::string(kind);
  for (const auto& f : fields) line += " " + f.key + "=" + f.value;
  lines.push_back(line);
}

void FakePlatform::Advance(uint64_t ms) {
  const uint64_t target = now + ms;
  // A turn that sleeps calls Advance again; inTurn makes that nested call move the clock without
  // starting another turn.
  if (turn && !inTurn) {
    // Turns fall on multiples of the period, strictly after `now`: from 25 with period 10 and
    // target 50 they run at 30, 40 and 50. The next time is worked out afresh from `now`, since
    // the turn itself may have moved the clock.
    for (uint64_t at = (now / turnPeriod + 1) * turnPeriod; at <= target; at = (now / turnPeriod + 1) * turnPeriod) {
      now = at;
      inTurn = true;
      turn();
      inTurn = false;
    }
  }
  // A turn that slept may have passed the target already, and the clock must not go back.
  now = std::max(now, target);
}

std::unique_ptr<SoundTestEngine> MakeSoundEngine(const std::string& testName, const std::string& audioOut) {
  auto e = std::make_unique<SoundTestEngine>();
  e->st = MakeScriptEngine("", false);
  RegisterCommands(*e->st, SoundCommands());
  // The pointer leads into the heap object, so it stays valid when the unique_ptr moves to the
  // caller.
  e->st->platform = &e->platform;
  // Named after the running test too: parameterised cases run side by side under ctest.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string unique = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  for (char& c : unique) {
    if (c == '/') c = '_';
  }
  e->gameDir = MakeTestDir("sound/" + unique + "/" + testName);
  e->st->shell.gameDir = e->gameDir;
  SoundStartUp(*e->st, true, audioOut);
  InstallSound(*e->st);  // the dispatcher hands voice shortcuts over
  return e;
}

RunResult SoundTestEngine::Run(const std::string& statement, bool defineMode) {
  TestEngine& t = *st;
  t.ScriptText = statement;
  t.ScriptText.push_back('\0');
  // The length leaves out the NUL just added: a 5-byte statement gives 6 bytes of text and a
  // length of 5.
  t.ScriptLength = static_cast<int>(statement.size());
  t.ReadPos = 0;
  t.script.defineMode = defineMode;
  return RunCatchingExit(t, [&] {
    const std::string name = ReadToken(t);
    Dispatch(t, name, HashName(name));
  });
}

void SoundTestEngine::Tick(int ms) {
  // Whole ticks only, so the time is rounded up: 100 ms makes four ticks, 120 ms on the clock.
  for (int done = 0; done < ms; done += 30) {
    platform.Advance(30);
    SoundHousekeeping(*st);
  }
}

std::string SoundTestEngine::WriteGameFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path p = std::filesystem::path(gameDir) / name;
  std::filesystem::create_directories(p.parent_path());
  WriteFile(p.string(), bytes);
  return p.string();
}

std::vector<std::string> SoundTestEngine::TakeLines() {
  std::vector<std::string> out;
  for (const std::string& l : platform.lines) {
    if (l.find(" sound ") != std::string::npos) out.push_back(l);
  }
  // Lines of other kinds are dropped here too, not kept for a later call.
  platform.lines.clear();
  return out;
}

namespace {

void Le(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string RiffWave(int formatTag, int channels, int rate, int bits, const std::string& data) {
  const int block = channels * bits / 8;
  std::string fmt;
  Le(fmt, static_cast<uint32_t>(formatTag), 2);
  Le(fmt, static_cast<uint32_t>(channels), 2);
  Le(fmt, static_cast<uint32_t>(rate), 4);
  Le(fmt, static_cast<uint32_t>(rate * block), 4);
  Le(fmt, static_cast<uint32_t>(block), 2);
  Le(fmt, static_cast<uint32_t>(bits), 2);
  std::string body = "WAVEfmt ";
  Le(body, static_cast<uint32_t>(fmt.size()), 4);
  body += fmt + "data";
  Le(body, static_cast<uint32_t>(data.size()), 4);
  body += data;
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes. The format chunk is 16 bytes, so the samples
  // begin at byte 44, where ReadWavSamples starts.
  Le(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

}  // namespace

std::string SquareWav(int rate, int channels, int frames, int amplitude, int period) {
  std::string data;
  for (int i = 0; i < frames; ++i) {
    // An odd period has the longer half low: period 5 gives two high frames, then three low.
    const int v = (period == 0 || (i % period) < period / 2) ? amplitude : -amplitude;
    for (int c = 0; c < channels; ++c) Le(data, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF, 2);
  }
  return RiffWave(1, channels, rate, 16, data);
}

std::string EightBitWav(int formatTag, int rate, const std::string& samples) {
  return RiffWave(formatTag, 1, rate, 8, samples);
}

std::string ReadTestData(const std::string& name) {
  return ReadFile(std::string(TALEMILL_SOURCE_DIR) + "/tests/unit/sound/data/" + name);
}

std::vector<int16_t> ReadWavSamples(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::vector<int16_t> out;
  if (bytes.size() < 44) return out;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    // Going through uint8_t stops a low byte of 0x80 or more from sign-extending over the high
    // byte.
    out.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  }
  return out;
}

}  // namespace talemill::test
