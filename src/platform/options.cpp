// The command line: `talemill [options] [GAME_DIR]`.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace talemill::platform {

namespace {

// Strict decimal parsing: from_chars skips no spaces and takes no plus sign, and `out` changes
// only on success. A minus sign gets through when T is signed, as it is for --scale, so such a
// caller has to check the range itself.
template <typename T>
bool ParseUnsigned(std::string_view text, T& out) {
  if (text.empty()) return false;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text such as "12x"; `ec` also reports overflow, so 4294967296
  // fails for the 32-bit seed.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// 2000 is a leap year through the last test; 1900 is not, since it divides by 100 but leaves 300
// when divided by 400.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12 because it indexes the table; ParseDateTime tests the month before it calls.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Sakamoto's rule: 0 = Sunday.
int Weekday(int y, int m, int d) {
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the previous year, which puts the leap day last.
  // 2000-01-01 becomes year 1999: 1999 + 499 - 19 + 4 + 0 + 1 = 2484, and 2484 % 7 = 6, a
  // Saturday.
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

bool ParseField(std::string_view text, size_t pos, size_t len, int& out) {
  if (pos + len > text.size()) return false;
  // Unsigned, so that a minus sign inside a field is refused. ParseDateTime asks for at most four
  // characters, which fit an int.
  unsigned v = 0;
  if (!ParseUnsigned(text.substr(pos, len), v)) return false;
  out = static_cast<int>(v);
  return true;
}

// Options that take a value, and where the value goes.
enum class ValueOption { Timeline, Transcript, Frames, MaxMs, Seed, Date, Scale, AudioOut };

struct ValueOptionName {
  const char* name;
  ValueOption option;
};

constexpr ValueOptionName kValueOptions[] = {
    {"--timeline", ValueOption::Timeline}, {"--transcript", ValueOption::Transcript},
    {"--frames", ValueOption::Frames},     {"--max-ms", ValueOption::MaxMs},
    {"--seed", ValueOption::Seed},         {"--date", ValueOption::Date},
    {"--scale", ValueOption::Scale},
    {"--audio-out", ValueOption::AudioOut},
};

bool StoreValue(ValueOption option, const std::string& value, Options& out, std::string& error) {
  switch (option) {
    case ValueOption::Timeline: out.timelineFile = value; return true;
    case ValueOption::Transcript: out.transcriptFile = value; return true;
    case ValueOption::Frames: out.framesDir = value; return true;
    case ValueOption::AudioOut: {
      // Opened after the engine enters the game folder: keep it relative to where we started.
      std::error_code ec;
      // This overload reports failure through `ec` instead of throwing; the path then stays as it
      // was typed.
      const std::filesystem::path abs = std::filesystem::absolute(value, ec);
      out.audioOutFile = ec ? value : abs.string();
      return true;
    }
    case ValueOption::MaxMs:
      // A zero is already stored when the second test refuses it, but ParseOptions then drops its
      // local Options, so it does not reach the caller.
      if (ParseUnsigned(value, out.maxMs) && out.maxMs > 0) return true;
      error = "--max-ms wants a positive number of milliseconds, not \"" + value + "\"";
      return false;
    case ValueOption::Seed:
      if (ParseUnsigned(value, out.seed)) return true;
      error = "--seed wants a number from 0 to 4294967295, not \"" + value + "\"";
      return false;
    case ValueOption::Date: {
      LocalDateTime dt;
      // Parsed only to validate: the text itself is kept and `dt` is dropped.
      if (ParseDateTime(value, dt)) {
        out.date = value;
        return true;
      }
      error = "--date wants \"YYYY-MM-DD HH:MM:SS\", not \"" + value + "\"";
      return false;
    }
    case ValueOption::Scale:
      if (ParseUnsigned(value, out.scale) && out.scale >= 1 && out.scale <= 8) return true;
      error = "--scale wants a whole number from 1 to 8, not \"" + value + "\"";
      return false;
  }
  return false;
}

}  // namespace

const char* UsageText() {
  return "usage: talemill [--headless] [--timeline FILE] [--transcript FILE] [--frames DIR]\n"
         "                [--max-ms N] [--seed N] [--date \"YYYY-MM-DD HH:MM:SS\"] [--scale N]\n"
         "                [--audio-out FILE.wav] [GAME_DIR]\n"
         "       talemill check [GAME_DIR]\n"
         "       talemill --version | --help\n"
         "Plays the game in GAME_DIR (default: the working folder, when it holds a script).\n"
         "See talemill(1).\n";
}

bool ParseDateTime(std::string_view text, LocalDateTime& out) {
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return false;
  }
  LocalDateTime dt;
  if (!ParseField(text, 0, 4, dt.year) || !ParseField(text, 5, 2, dt.month) || !ParseField(text, 8, 2, dt.day) ||
      !ParseField(text, 11, 2, dt.hour) || !ParseField(text, 14, 2, dt.minute) ||
      !ParseField(text, 17, 2, dt.second)) {
    return false;
  }
  // The month is tested ahead of DaysInMonth, which would otherwise index outside its table. Hour,
  // minute and second need no lower bound, having been read as unsigned. 1900-02-29 fails here
  // because that February has 28 days.
  if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > DaysInMonth(dt.year, dt.month) ||
      dt.hour > 23 || dt.minute > 59 || dt.second > 59) {
    return false;
  }
  dt.weekday = Weekday(dt.year, dt.month, dt.day);
  out = dt;
  return true;
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  // Settings gather in a local and are copied out at the end, so a bad command line leaves the
  // caller's Options untouched. When an option is repeated, the last value wins.
  Options opts;
  bool haveGameDir = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      opts.headless = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a mistake later in the line still fails, even after --help.
      opts.help = true;
      continue;
    }
    if (arg == "--version") {
      opts.version = true;
      continue;
    }
    bool matched = false;
    for (const ValueOptionName& vo : kValueOptions) {
      if (arg != vo.name) continue;
      matched = true;
      if (i + 1 >= argc) {
        error = arg + " wants a value";
        return false;
      }
      // The next argument is consumed as the value even if it starts with a dash: "--frames
      // --headless" names a folder.
      if (!StoreValue(vo.option, argv[++i], opts, error)) return false;
    }
    // A `continue` inside the table loop only moves to the next name, so the flag is what carries
    // the match out here.
    if (matched) continue;
    // A lone "-" passes this test and is taken as the game folder.
    if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return false;
    }
    if (haveGameDir) {
      error = "only one game folder, not \"" + opts.gameDir + "\" and \"" + arg + "\"";
      return false;
    }
    opts.gameDir = arg;
    opts.gameDirGiven = haveGameDir = true;
  }
  out = opts;
  return true;
}

}  // namespace talemill::platform
