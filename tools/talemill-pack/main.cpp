// talemill-pack: the game maker's archive tool.
//   talemill-pack pack DIR -o arc.tma [--shift N] [-m EXT=METHOD] [-m NAME=METHOD] [-q]
//   talemill-pack list arc.tma [--shift N]
//   talemill-pack unpack arc.tma -o DIR [--shift N]
//   talemill-pack scramble 0.txt tmscript.dat      (or tmscript.zat)
//   talemill-pack unscramble tmscript.dat 0.txt
//   talemill-pack --version | --help
// METHOD is auto, stored, lzss or spb; --shift 1 for `tm2`, 2 for `tm3`, 3 for both.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/sjis.h"
#include "pack_commands.h"
#include "talemill_version.h"

namespace {

using talemill::pack::Method;

// The usage goes to standard error after a bad command line (exit 2), to standard output when
// asked for with --help (exit 0).
int Usage(std::ostream& out = std::cerr, int status = 2) {
  out << "usage:\n"
               "  talemill-pack pack DIR -o ARCHIVE [--shift N] [-m EXT=METHOD | -m NAME=METHOD]... [-q]\n"
               "  talemill-pack list ARCHIVE [--shift N]\n"
               "  talemill-pack unpack ARCHIVE -o DIR [--shift N]\n"
               "  talemill-pack scramble TEXT tmscript.dat|tmscript.zat\n"
               "  talemill-pack unscramble tmscript.dat|tmscript.zat TEXT\n"
               "  talemill-pack --version | --help\n"
               "METHOD: auto, stored, lzss, spb. --shift: 1 for tm2, 2 for tm3, 3 for both.\n";
  return status;
}

// `words` holds the arguments that are not options, after the command. ParseArgs fills only
// `methods` inside `pack`; main copies the other fields in for the pack command.
struct Args {
  std::vector<std::string> words;
  std::string output;
  int shift = 0;
  bool quiet = false;
  talemill::pack::PackOptions pack;
};

// Options and words may come in any order, and options are accepted whichever command is given.
// False means the usage text should be shown.
bool ParseArgs(int argc, char** argv, Args& a) {
  for (int i = 2; i < argc; ++i) {
    std::string w = argv[i];
    // An option that lacks its value matches none of the value branches and ends at the '-' test,
    // which rejects it.
    bool hasValue = i + 1 < argc;
    if ((w == "-o" || w == "--output") && hasValue) {
      a.output = argv[++i];
    } else if (w == "--shift" && hasValue) {
      a.shift = std::atoi(argv[++i]);
      if (a.shift < 0 || a.shift > 3) return false;
    } else if (w == "-m" && hasValue) {
      std::string rule = argv[++i];
      size_t eq = rule.find('=');
      Method m;
      if (eq == std::string::npos || !talemill::pack::ParseMethod(rule.substr(eq + 1), m)) return false;
      // Brings the key to the form PackFolder gives archive names, since the lookup is exact:
      // "BG/Title.bmp" becomes "bg\title.bmp". A later rule for the same key replaces the earlier
      // one.
      std::string key = talemill::AsciiLower(rule.substr(0, eq));
      for (char& c : key) c = c == '/' ? '\\' : c;
      a.pack.methods[key] = m;
    } else if (w == "-q" || w == "--quiet") {
      a.quiet = true;
    } else if (!w.empty() && w[0] == '-') {
      return false;
    } else {
      a.words.push_back(w);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "--version" && argc == 2) {
    std::cout << "talemill-pack " TALEMILL_VERSION "\n";
    return 0;
  }
  if ((command == "--help" || command == "-h") && argc == 2) return Usage(std::cout, 0);
  Args a;
  if (!ParseArgs(argc, argv, a)) return Usage();
  using namespace talemill::pack;
  if (command == "pack" && a.words.size() == 1 && !a.output.empty()) {
    a.pack.folder = a.words[0];
    a.pack.output = a.output;
    a.pack.shift = a.shift;
    a.pack.progress = !a.quiet;
    return PackFolder(a.pack, std::cerr);
  }
  if (command == "list" && a.words.size() == 1) return ListArchive(a.words[0], a.shift, std::cout, std::cerr);
  if (command == "unpack" && a.words.size() == 1 && !a.output.empty()) {
    return UnpackArchive(a.words[0], a.shift, a.output, std::cerr);
  }
  if (command == "scramble" && a.words.size() == 2) return ScrambleFile(a.words[0], a.words[1], a.words[1], std::cerr);
  if (command == "unscramble" && a.words.size() == 2) return ScrambleFile(a.words[0], a.words[1], a.words[0], std::cerr);
  return Usage();
}
