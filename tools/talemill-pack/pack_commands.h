#pragma once
// The subcommands of talemill-pack, callable from tests. Each returns 0 on success and writes
// its messages to `err`.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

namespace talemill::pack {

enum class Method { Auto, Stored, Lzss, Spb };

struct PackOptions {
  std::string folder;  // every regular file under it is packed
  std::string output;  // the archive to write
  int shift = 0;       // leading bytes for `tm2` (1), `tm3` (2) or both (3)
  // Method by lower-case extension ("bmp") or by archive name ("bg\\title.bmp"); names win.
  std::map<std::string, Method> methods;
  bool progress = true;
};

// Packs the folder. Unless `progress` is off (-q), it ends by reminding the maker that the game
// reads the archive only when its define block switches the archives on (TmaReminder).
int PackFolder(const PackOptions& opts, std::ostream& err);
std::string TmaReminder(const std::string& output, size_t files, int shift);
// A file of which not one entry can be read is "not an archive"; one that breaks off later is
// "damaged after the entries listed".
int ListArchive(const std::string& archive, int shift, std::ostream& out, std::ostream& err);
// Writes every entry under `folder`; SPB pictures come out as 24-bit BMP files. Entries whose
// names would leave the folder are skipped with a warning (and make the result 1).
int UnpackArchive(const std::string& archive, int shift, const std::string& folder, std::ostream& err);
// XORs every byte with the key for `keyFile`'s name (tmscript.dat or tmscript.zat).
int ScrambleFile(const std::string& in, const std::string& out, const std::string& keyFile, std::ostream& err);

bool ParseMethod(const std::string& text, Method& out);

}  // namespace talemill::pack
