#pragma once
// The byte layouts of the files kept between runs, as pure functions (no engine state), so
// tests and fuzzers can reach them. Integers are 4-byte little-endian, strings end with one 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

// gloval.sav: for every global variable in order, its number then its string.
struct GlobalValues {
  std::vector<int32_t> numbers;
  std::vector<std::string> strings;
};
std::string EncodeGlobals(const GlobalValues& values);
// Reads up to `count` variables; what the file lacks stays 0 and "". A string with no end byte
// ends at the end of the file.
GlobalValues DecodeGlobals(std::string_view bytes, size_t count);

// Tmilflog.dat and Tmilllog.dat: "%d\n", then each entry between double quotes with every byte
// combined with kLogKey. The key is the quote itself, so only a 0 byte could become a quote,
// and entries never hold one: no entry byte can end an entry early.
constexpr unsigned char kLogKey = 0x22;
constexpr size_t kLogMaxEntries = 10000;
constexpr size_t kLogMaxEntryBytes = 511;
std::string EncodeLog(const std::vector<std::string>& entries);
// At most kLogMaxEntries entries of at most kLogMaxEntryBytes bytes are taken; the reading stops
// at the first entry that is damaged (no quotes, too long) and keeps what came before.
std::vector<std::string> DecodeLog(std::string_view bytes);

// envdata: the settings chosen in the menu bar, in the file's order.
struct EnvSettings {
  int32_t fullScreen = 0;
  int32_t soundOn = 1;
  int32_t textSpeed = 1;  // 0 slow, 1 normal, 2 fast
  int32_t pageAtATime = 0;
  std::string fontFace;
  int32_t cdOn = 1;
  std::string cdDrive;          // "X:\" or empty
  int32_t voiceAttenuation = 0;  // 0 full ... 100 silent
  int32_t seAttenuation = 0;
  int32_t musicAttenuation = 0;
  int32_t readSkipOn = 1;
  int32_t bgmDownMode = 0;
  std::string saveFolder;    // relative, inside the game's files folder
  // ms. Written: 0 as 99999. Read: 0 leaves the current time, 99999 sets it to 0.
  int32_t autoModeTime = 0;
};
constexpr int32_t kEnvAutoModeZero = 99999;
constexpr size_t kEnvMaxStringBytes = 255;
std::string EncodeEnv(const EnvSettings& env);
// A value missing at the end reads as 0 (or empty). Every value is brought into its range:
// flags 0 or 1, the speed 0 ... 2, attenuations 0 ... 100, the auto-mode time within
// -100000 ... 100000, strings cut at kEnvMaxStringBytes; a CD drive that is not
// a drive root and a save folder that is not a relative folder inside become empty.
EnvSettings DecodeEnv(std::string_view bytes);
// Only the save folder (item 13), read past the earlier items.
std::string DecodeEnvSaveFolder(std::string_view bytes);

// The upper-case form under which a file name is logged and looked up: ASCII letters upper case
// (the second byte of a two-byte character kept), `/` as `\`, cut at kLogMaxEntryBytes on a
// character boundary and at a 0 byte.
std::string LoggedFileName(std::string_view name);
// A label's logged form: lower case (labels are found regardless of case), cut the same way.
std::string LoggedLabel(std::string_view name);

}  // namespace talemill
