/*
 * Turns the remembered globals, logs and settings into bytes and back, and brings logged names
 * into one form for comparing. For globals and settings the encoders append through PutInt and
 * PutString and the decoders take values through Reader, so the order of calls is the file layout
 * and both sides of a pair must change together. Logs have a layout of their own, with a count and
 * quoted entries. The decoders report no failure: short or damaged input gives zeros, empty
 * strings, clamped values or the entries read so far.
 */
#include "system/memory_formats.h"

#include <algorithm>

#include "core/sjis.h"
#include "system/engine_files.h"

namespace talemill {

namespace {

// Low byte first, so 258 becomes 02 01 00 00. Shifting the unsigned copy keeps the bit pattern of
// negative values.
void PutInt(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
}

// Stops at the first 0 byte, since one inside the string would end it early on reading and shift
// every value after it.
void PutString(std::string& out, std::string_view s) {
  out.append(s.substr(0, s.find('\0')));
  out += '\0';
}

// Reads the layouts' values in turn; past the end every value reads as 0 or empty.
struct Reader {
  std::string_view bytes;
  size_t pos = 0;

  bool AtEnd() const { return pos >= bytes.size(); }
  // A number cut off by the end keeps the bytes it has, and the missing upper ones read as 0. The
  // position moves on by 4 regardless and may pass the end, which is why the tests use >= and not
  // equality.
  int32_t Int() {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) {
      const uint32_t b = pos < bytes.size() ? static_cast<unsigned char>(bytes[pos]) : 0;
      u |= b << (8 * k);
      ++pos;
    }
    return static_cast<int32_t>(u);
  }
  std::string String() {
    if (pos >= bytes.size()) return std::string();
    const size_t end = bytes.find('\0', pos);
    const size_t stop = end == std::string_view::npos ? bytes.size() : end;
    std::string s(bytes.substr(pos, stop - pos));
    pos = stop + 1;
    return s;
  }
};

// Cut at `limit` bytes without splitting a two-byte character.
std::string CutAt(std::string_view s, size_t limit) {
  s = s.substr(0, s.find('\0'));
  if (s.size() <= limit) return std::string(s);
  size_t n = 0;
  while (n < limit) {
    const size_t len = SjisCharLen(s, n);
    // With a limit of 3 and two two-byte characters, the first brings n to 2 and the second would
    // reach 4, so 2 bytes are kept.
    if (n + len > limit) break;
    n += len;
  }
  return std::string(s.substr(0, n));
}

int32_t Flag(int32_t v) { return v != 0 ? 1 : 0; }

bool IsDriveRoot(std::string_view s) {
  return s.size() == 3 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':' &&
         s[2] == '\\';
}

}  // namespace

std::string EncodeGlobals(const GlobalValues& values) {
  std::string out;
  // The shorter list sets the count, so lists of unequal length lose the tail instead of being
  // read past their end.
  const size_t n = std::min(values.numbers.size(), values.strings.size());
  for (size_t i = 0; i < n; ++i) {
    PutInt(out, values.numbers[i]);
    PutString(out, values.strings[i]);
  }
  return out;
}

GlobalValues DecodeGlobals(std::string_view bytes, size_t count) {
  GlobalValues v;
  v.numbers.assign(count, 0);
  v.strings.assign(count, std::string());
  Reader r{bytes};
  for (size_t i = 0; i < count && !r.AtEnd(); ++i) {
    v.numbers[i] = r.Int();
    v.strings[i] = r.String();
  }
  return v;
}

std::string EncodeLog(const std::vector<std::string>& entries) {
  const size_t n = std::min(entries.size(), kLogMaxEntries);
  std::string out = std::to_string(n) + "\n";
  for (size_t i = 0; i < n; ++i) {
    out += '"';
    for (char c : CutAt(entries[i], kLogMaxEntryBytes)) out += static_cast<char>(static_cast<unsigned char>(c) ^ kLogKey);
    out += '"';
  }
  return out;
}

std::vector<std::string> DecodeLog(std::string_view bytes) {
  std::vector<std::string> entries;
  size_t pos = 0;
  long long count = 0;
  while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') {
    // Held to the limit after each digit, so a long run of digits cannot overflow: "12345" goes
    // through 1234 and ends as 10000.
    count = std::min<long long>(count * 10 + (bytes[pos] - '0'), static_cast<long long>(kLogMaxEntries));
    ++pos;
  }
  if (pos >= bytes.size() || bytes[pos] != '\n') return entries;
  ++pos;
  for (long long i = 0; i < count; ++i) {
    if (pos >= bytes.size() || bytes[pos] != '"') break;
    const size_t close = bytes.find('"', pos + 1);
    // The difference is the entry's length without its quotes. An empty entry, with the quotes
    // side by side, is accepted.
    if (close == std::string_view::npos || close - pos - 1 > kLogMaxEntryBytes) break;
    std::string e;
    e.reserve(close - pos - 1);
    for (size_t k = pos + 1; k < close; ++k) e += static_cast<char>(static_cast<unsigned char>(bytes[k]) ^ kLogKey);
    pos = close + 1;
    if (e.find('\0') != std::string::npos) break;  // no name holds a 0 byte: a foreign file
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string EncodeEnv(const EnvSettings& e) {
  std::string out;
  PutInt(out, e.fullScreen);
  PutInt(out, e.soundOn);
  PutInt(out, e.textSpeed);
  PutInt(out, e.pageAtATime);
  PutString(out, e.fontFace);
  PutInt(out, e.cdOn);
  PutString(out, e.cdDrive);
  PutInt(out, e.voiceAttenuation);
  PutInt(out, e.seAttenuation);
  PutInt(out, e.musicAttenuation);
  PutInt(out, e.readSkipOn);
  PutInt(out, e.bgmDownMode);
  PutString(out, e.saveFolder);
  PutInt(out, e.autoModeTime == 0 ? kEnvAutoModeZero : e.autoModeTime);
  return out;
}

EnvSettings DecodeEnv(std::string_view bytes) {
  Reader r{bytes};
  EnvSettings e;
  e.fullScreen = Flag(r.Int());
  e.soundOn = Flag(r.Int());
  e.textSpeed = std::clamp(r.Int(), 0, 2);
  e.pageAtATime = Flag(r.Int());
  e.fontFace = CutAt(r.String(), kEnvMaxStringBytes);
  e.cdOn = Flag(r.Int());
  e.cdDrive = r.String();
  if (!IsDriveRoot(e.cdDrive)) e.cdDrive.clear();
  e.voiceAttenuation = std::clamp(r.Int(), 0, 100);
  e.seAttenuation = std::clamp(r.Int(), 0, 100);
  e.musicAttenuation = std::clamp(r.Int(), 0, 100);
  e.readSkipOn = Flag(r.Int());
  e.bgmDownMode = Flag(r.Int());
  e.saveFolder = CutAt(r.String(), kEnvMaxStringBytes);
  if (!IsRelativeInsideName(e.saveFolder)) e.saveFolder.clear();
  const int32_t wait = r.Int();
  e.autoModeTime = std::clamp(wait, -100000, 100000);
  return e;
}

// The strings before this item vary in length, so there is no fixed offset to jump to and the
// whole record is decoded.
std::string DecodeEnvSaveFolder(std::string_view bytes) { return DecodeEnv(bytes).saveFolder; }

std::string LoggedFileName(std::string_view name) {
  std::string s = CutAt(name, kLogMaxEntryBytes);
  // Steps by whole characters, because the second byte of a two-byte character can have the value
  // of a letter. The step is measured after the change, which works since each replacement is a
  // single byte like the one it replaces.
  for (size_t i = 0; i < s.size(); i += SjisCharLen(s, i)) {
    char& c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return s;
}

std::string LoggedLabel(std::string_view name) {
  std::string s = CutAt(name, kLogMaxEntryBytes);
  for (size_t i = 0; i < s.size(); i += SjisCharLen(s, i)) {
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
  }
  return s;
}

}  // namespace talemill
