/*
 * Packs a folder into an archive, lists or unpacks one, and XORs a script file with its key.
 * Packing turns the folder into sorted pairs of archive name and host path, makes each file an
 * entry in memory, and writes the archive only once all of them are done. Unpacking first collects
 * the entry list, then checks each name, reads that entry's bytes, decodes them by type and writes
 * the file. The calls share no state, and failures come back as messages on `err` and a result of
 * 1.
 */
#include "pack_commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "archive/byte_source.h"
#include "archive/codecs.h"
#include "archive/tma_format.h"
#include "core/sjis.h"
#include "core/surface.h"
#include "encoders.h"
#include "script/script_keys.h"

namespace talemill::pack {

namespace fs = std::filesystem;

namespace {

// Matches exactly, so the caller lower-cases the name first. `key` is left unset when the result
// is false.
bool ScriptKeyFor(const std::string& fileName, uint8_t& key) {
  if (fileName == "tmscript.dat") {
    key = kScrambleKeyDat;
  } else if (fileName == "tmscript.zat") {
    key = kScrambleKeyZat;
  } else {
    return false;
  }
  return true;
}

// An empty file counts as read: inserting nothing sets the fail bit on `ss`, not on `f`, and `out`
// becomes empty.
bool Slurp(const fs::path& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return static_cast<bool>(f) || f.eof();
}

// Replaces what the file held. A failed open needs no check of its own: the stream is then in a
// failed state, the write does nothing and the result is false.
bool Spill(const fs::path& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

// Redraws one line by starting with a carriage return; the line ends only when `done` reaches
// `total`. For 10 of 40 the bar has 10 * 30 / 40 = 7 marks. A total of 0 shows a full bar instead
// of dividing by zero.
void Progress(std::ostream& err, size_t done, size_t total) {
  constexpr size_t kWidth = 30;
  size_t filled = total ? done * kWidth / total : kWidth;
  err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done << "/" << total;
  if (done == total) err << "\n";
  err.flush();
}

// Lower-case and without the dot: `bg\title.BMP` gives `bmp`. A dot before the last separator
// belongs to a folder, so `v1.2\readme` gives an empty string.
std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t sep = name.find_last_of("\\/");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string();
  return AsciiLower(name.substr(dot + 1));
}

// A rule for the full name beats one for the extension. Both lookups are exact, so `name` must
// already be lower-case with backslashes, as PackFolder builds it and as the keys are written.
Method ChooseMethod(const PackOptions& opts, const std::string& name) {
  if (auto it = opts.methods.find(name); it != opts.methods.end()) return it->second;
  if (auto it = opts.methods.find(Extension(name)); it != opts.methods.end()) return it->second;
  return Method::Auto;
}

// Packs one file; false with a message when the chosen method cannot take it.
bool PackEntry(const std::string& name, const std::string& content, Method method, PackedEntry& e, std::ostream& err) {
  e.name = name;
  // The cast loses nothing because PackFolder has already refused content that does not fit 32
  // bits.
  e.expandedSize = static_cast<uint32_t>(content.size());
  Picture pic;
  const bool isBmp = Extension(name) == "bmp";
  // Only names ending in .bmp are tried as pictures, so asking for SPB under another extension is
  // refused whatever the file holds.
  const bool isBmp24 = isBmp && ReadBmp24(content, pic);
  const bool automatic = method == Method::Auto;
  const std::string ext = Extension(name);
  if (automatic) {
    // The engine reads a BMP from an archive only when it is packed: SPB for 24 bits, else LZSS.
    // A JPEG it decodes from the entry's stored bytes, so a JPEG stays as it is.
    method = isBmp24 ? Method::Spb : (ext == "jpg" || ext == "jpeg") ? Method::Stored : Method::Lzss;
  }
  switch (method) {
    case Method::Spb:
      if (!isBmp24) {
        err << "talemill-pack: " << name << ": SPB needs a 24-bit uncompressed BMP\n";
        return false;
      }
      e.type = 1;
      e.stored = EncodeSpb(pic);
      // The expanded size of a picture is its bare pixels, not the BMP file's length: 640 x 480
      // gives 921600. Widening the width first keeps the product out of int arithmetic.
      e.expandedSize = static_cast<uint32_t>(static_cast<size_t>(pic.width) * pic.height * 3);
      return true;
    case Method::Lzss:
      e.type = 2;
      e.stored = EncodeLzss(content);
      // Only the automatic choice falls back to stored bytes; LZSS asked for by a rule stays even
      // when it grows the file. A BMP stays packed too, since the engine would not read it stored.
      // An empty file ends up stored, as 0 >= 0.
      if (automatic && !isBmp && e.stored.size() >= content.size()) {
        e.type = 0;  // already compressed data: keep it as it is
        e.stored = content;
      }
      return true;
    case Method::Stored:
    case Method::Auto:
      break;
  }
  e.type = 0;
  e.stored = content;
  return true;
}

// `a\b` inside `folder`, or nothing when the name could point anywhere else.
bool SafeTarget(const fs::path& folder, const std::string& name, fs::path& out) {
  if (name.empty() || name.size() >= kArchiveNameLimit) return false;
  fs::path rel;
  size_t start = 0;
  // With `<=` a name ending in a separator gets one more round, whose empty part is refused: for
  // `a\` the second round starts at 2, the name's size. For `a\b` the start moves 0, 2, 4 and the
  // loop ends.
  while (start <= name.size()) {
    size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos ||
        part.find('\0') != std::string::npos) {
      return false;
    }
    rel /= part;
    start = end + 1;
  }
  out = folder / rel;
  // Folders already there might be links that lead out; compare the real locations.
  std::error_code ec;
  fs::path realFolder = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  fs::path realParent = fs::weakly_canonical(out.parent_path(), ec);
  if (ec) return false;
  // Compares whole path components, so `/tmp/out2` does not pass as lying inside `/tmp/out`, which
  // a plain string prefix test would allow.
  auto [a, b] = std::mismatch(realFolder.begin(), realFolder.end(), realParent.begin(), realParent.end());
  return a == realFolder.end();
}

// Not one entry could be read: the file is no archive (or was packed with another shift).
void SayNotAnArchive(const std::string& archive, int shift, std::ostream& err) {
  err << "talemill-pack: " << archive << " is not an archive";
  if (shift == 0) {
    err << " (or it was packed with --shift)";
  } else {
    err << " packed with --shift " << shift;
  }
  err << "\n";
}

// No entry could be read, or the file claims no entries yet holds more than the header: an
// archive with no entries is its six header bytes (after the shift) and nothing else.
bool NotAnArchive(bool whole, size_t entries, const ByteSource& src, int shift) {
  if (entries > 0) return false;
  // With shift 2 and no entries, a file of 8 bytes is an empty archive and one of 9 is not an
  // archive.
  return !whole || src.Size() > static_cast<uint64_t>(shift) + 6;
}

// What the define block must say for the engine to read an archive packed with `shift`.
const char* EnablingCommands(int shift) {
  // Indexed by the shift itself; the mask keeps the index within the four strings.
  static constexpr const char* kCommands[] = {"`tma`", "`tm2`", "`tm3`", "`tm2` and `tm3`"};
  return kCommands[shift & 3];
}

}  // namespace

// The words are case-sensitive, and `out` keeps its value when none matches.
bool ParseMethod(const std::string& text, Method& out) {
  static constexpr std::pair<const char*, Method> kNames[] = {
      {"auto", Method::Auto}, {"stored", Method::Stored}, {"lzss", Method::Lzss}, {"spb", Method::Spb}};
  for (const auto& [word, m] : kNames) {
    if (text == word) {
      out = m;
      return true;
    }
  }
  return false;
}

std::string TmaReminder(const std::string& output, size_t files, int shift) {
  return "talemill-pack: wrote " + output + " (" + std::to_string(files) + (files == 1 ? " file" : " files") +
         "); the game reads it only when its *define block has " + EnablingCommands(shift) + "\n";
}

// The first file that fails ends the run before anything is written, so an archive from an earlier
// run is still intact then.
int PackFolder(const PackOptions& opts, std::ostream& err) {
  std::error_code ec;
  std::vector<std::pair<std::string, fs::path>> files;  // archive name, host path
  // The archive written into the folder it packs (`pack game -o game/arc.tma` run again) is not
  // packed into itself.
  const fs::path output = fs::weakly_canonical(opts.output, ec);
  // If the output path could not be resolved, `output` is empty and the self-check below is off.
  // That error must not be mistaken for one from the folder walk.
  ec.clear();
  for (auto it = fs::recursive_directory_iterator(opts.folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::error_code same;
    // An archive that does not exist yet makes this comparison fail; the separate error code keeps
    // that from ending the loop.
    if (!output.empty() && fs::equivalent(it->path(), output, same)) continue;
    std::string rel = fs::relative(it->path(), opts.folder).generic_string();
    std::replace(rel.begin(), rel.end(), '/', '\\');
    files.emplace_back(AsciiLower(rel), it->path());
  }
  if (ec) {
    err << "talemill-pack: cannot read " << opts.folder << ": " << ec.message() << "\n";
    return 1;
  }
  // Directory iteration has no fixed order; sorting makes the entry order depend on the names
  // alone.
  std::sort(files.begin(), files.end());
  if (files.size() > 65535) {
    err << "talemill-pack: an archive holds at most 65535 files\n";
    return 1;
  }
  const bool showProgress = opts.progress && files.size() >= 20;
  std::vector<PackedEntry> entries;
  uint64_t dataSize = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& [name, path] = files[i];
    // The same limit SafeTarget applies, so a name that is too long is refused here rather than
    // skipped at unpacking.
    if (name.size() >= kArchiveNameLimit) {
      err << "talemill-pack: " << name << ": names are limited to 255 bytes\n";
      return 1;
    }
    std::string content;
    if (!Slurp(path, content)) {
      err << "talemill-pack: cannot read " << path << "\n";
      return 1;
    }
    if (content.size() > 0xFFFFFFFFu) {
      err << "talemill-pack: " << name << " is larger than 4 GB\n";
      return 1;
    }
    PackedEntry e;
    if (!PackEntry(name, content, ChooseMethod(opts, name), e, err)) return 1;
    // Summed in 64 bits, so the total cannot wrap round before it is tested after the loop.
    dataSize += e.stored.size();
    entries.push_back(std::move(e));
    if (showProgress) Progress(err, i + 1, files.size());
  }
  if (dataSize > 0xFFFFFFFFu) {
    err << "talemill-pack: the packed data passes 4 GB; split the folder into several archives\n";
    return 1;
  }
  if (!Spill(opts.output, WriteTma(entries, opts.shift))) {
    err << "talemill-pack: cannot write " << opts.output << "\n";
    return 1;
  }
  if (opts.progress) err << TmaReminder(opts.output, entries.size(), opts.shift);
  return 0;
}

// Entries are printed during the walk, so those ahead of any damage are already on `out` when the
// error is reported.
int ListArchive(const std::string& archive, int shift, std::ostream& out, std::ostream& err) {
  ByteSource src;
  if (!src.Open(archive)) {
    err << "talemill-pack: cannot open " << archive << "\n";
    return 1;
  }
  static constexpr const char* kTypes[] = {"stored", "spb", "lzss"};
  size_t listed = 0;
  bool whole = WalkTmaArchive(src, shift, [&](const TmaEntry& e) {
    // The range test guards the table: a type above 2 is listed as `type?`.
    out << (e.type < 3 ? kTypes[e.type] : "type?") << "\t" << e.storedSize << "\t" << e.expandedSize << "\t" << e.name
        << "\n";
    ++listed;
    return true;
  });
  // Has to come before the damage test, because a walk that breaks off without one entry would
  // satisfy both.
  if (NotAnArchive(whole, listed, src, shift)) {
    SayNotAnArchive(archive, shift, err);
    return 1;
  }
  if (!whole) {
    err << "talemill-pack: " << archive << " is damaged after the entries listed\n";
    return 1;
  }
  return 0;
}

// A bad entry is reported and skipped while the rest are still unpacked; the result remembers it
// as 1. A damaged archive also gives 1, even if every entry found was written.
int UnpackArchive(const std::string& archive, int shift, const std::string& folder, std::ostream& err) {
  ByteSource src;
  if (!src.Open(archive)) {
    err << "talemill-pack: cannot open " << archive << "\n";
    return 1;
  }
  std::vector<TmaEntry> entries;
  bool whole = WalkTmaArchive(src, shift, [&](const TmaEntry& e) {
    entries.push_back(e);
    return true;
  });
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (NotAnArchive(whole, entries.size(), src, shift)) {
    SayNotAnArchive(archive, shift, err);
    return 1;
  }
  int result = whole ? 0 : 1;
  if (!whole) err << "talemill-pack: " << archive << " is damaged; unpacking the entries before the damage\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const TmaEntry& e = entries[i];
    fs::path target;
    if (!SafeTarget(folder, e.name, target)) {
      err << "talemill-pack: skipping " << e.name << ": the name leaves the folder\n";
      result = 1;
      continue;
    }
    std::string stored, content;
    // Entry positions do not count the leading shift bytes, so the shift is added to reach the
    // place in the file.
    if (!ReadFileRange(archive, static_cast<uint64_t>(shift) + e.position, e.storedSize, stored)) {
      err << "talemill-pack: cannot read " << e.name << "\n";
      result = 1;
      continue;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(stored.data());
    if (e.type == 1) {
      Surface s;
      if (!DecodeSpb(data, stored.size(), s)) {
        err << "talemill-pack: " << e.name << ": not a valid SPB picture\n";
        result = 1;
        continue;
      }
      Picture pic{s.width, s.height, {}};
      // Copies row by row, since a surface's rows may be further apart than width * 3 while a
      // Picture has no padding.
      for (int y = 0; y < s.height; ++y) pic.bgr.insert(pic.bgr.end(), s.Row(y), s.Row(y) + s.width * 3);
      content = WriteBmp24(pic);
    } else if (e.type == 2) {
      // The expanded size comes from the archive, so the buffer is capped at 17 bytes for every 13
      // bits stored, plus one more such group. 130 stored bytes allow (1040 / 13 + 1) * 17 = 1377
      // bytes, whatever size the entry claims. The next resize cuts the content to the count the
      // decoder returns.
      content.resize(std::min<uint64_t>(e.expandedSize, (uint64_t{e.storedSize} * 8 / 13 + 1) * 17));
      content.resize(DecodeLzss(data, stored.size(), reinterpret_cast<uint8_t*>(content.data()), content.size()));
    } else {
      // Types other than 1 and 2, unknown ones included, are written out just as stored.
      content = std::move(stored);
    }
    // The error code is not looked at: without its folder the file cannot be opened, and the write
    // below reports that.
    fs::create_directories(target.parent_path(), ec);
    if (!Spill(target, content)) {
      err << "talemill-pack: cannot write " << target << "\n";
      result = 1;
    }
    if (entries.size() >= 20) Progress(err, i + 1, entries.size());
  }
  return result;
}

// XOR with the same key undoes itself, so one function serves both directions. The key depends on
// the file name alone, in any case and without its folder. The input is read whole before the
// output is opened, so both may be the same file.
int ScrambleFile(const std::string& in, const std::string& out, const std::string& keyFile, std::ostream& err) {
  std::string name = AsciiLower(fs::path(keyFile).filename().string());
  uint8_t key;
  if (!ScriptKeyFor(name, key)) {
    err << "talemill-pack: the scrambled script is named tmscript.dat or tmscript.zat\n";
    return 1;
  }
  std::string bytes;
  if (!Slurp(in, bytes)) {
    err << "talemill-pack: cannot read " << in << "\n";
    return 1;
  }
  // Scrambling only: a plain script's carriage returns stay, and the engine then reads each one
  // as text (in the define block, an error). Say so; unscrambling gives back what was there.
  const bool scrambling = in != keyFile;  // unscrambling names the scrambled file as the key
  // Only a warning: the script is still scrambled, and the result stays 0 if the write succeeds.
  if (scrambling && bytes.find("\r\n") != std::string::npos) {
    err << "talemill-pack: warning: " << in
        << " has CR LF line ends; a scrambled script keeps each CR, which the engine reads as text: "
           "save it with LF line ends first\n";
  }
  for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
  if (!Spill(out, bytes)) {
    err << "talemill-pack: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace talemill::pack
