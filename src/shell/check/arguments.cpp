// Commands whose arguments name labels or files, with the kind of each argument. Every other
// command's arguments are only passed over.
#include <string_view>
#include <vector>

#include "core/sjis.h"
#include "shell/check/context.h"

namespace talemill::check {

namespace {

// One letter per argument: L a label jumped to, I an image tag, F a file (a string starting with
// '*' names a CD track or a layer, not a file), - anything. A group in brackets repeats to the
// end of the statement.
struct Shape {
  std::string_view command;
  std::string_view kinds;
};

constexpr Shape kShapes[] = {
    // Jumps and calls.
    {"goto", "L"}, {"gosub", "L"}, {"return", "L"}, {"break", "L"}, {"tablegoto", "-[L]"},
    {"select", "[-L]"}, {"selgosub", "[-L]"}, {"csel", "[-L]"},
    {"trap", "L"}, {"trap2", "L"}, {"lr_trap", "L"}, {"lr_trap2", "L"}, {"r_trap", "L"}, {"timertrap", "L"},
    {"rgosub", "L"}, {"textgosub", "L"}, {"pretextgosub", "L"}, {"loadgosub", "L"},
    // Pictures; the last picture of an effect argument is its rule image.
    {"bg", "I--I"}, {"ld", "-I--I"}, {"cl", "---I"}, {"tal", "----I"}, {"print", "--I"},
    {"effect", "---I"}, {"windoweffect", "--I"},
    {"lsp", "-I"}, {"lsph", "-I"}, {"lsp2", "-I"}, {"lsph2", "-I"}, {"lsp2add", "-I"}, {"lsph2add", "-I"},
    {"btndef", "I"}, {"setcursor", "-I"}, {"abssetcursor", "-I"}, {"lookbackbutton", "IIII"},
    {"mousecursor", "F"},
    // Sound.
    {"bgm", "F"}, {"mp3", "F"}, {"mp3loop", "F"}, {"bgmonce", "F"}, {"mp3save", "F"}, {"bgmsave", "F"},
    {"loopbgm", "FF"}, {"wave", "F"}, {"waveloop", "F"}, {"dwave", "-F"}, {"dwaveloop", "-F"},
    {"dwaveload", "-F"}, {"play", "F"}, {"playonce", "F"},
    {"mpegplay", "F"}, {"mpegplay2", "-F"}, {"movie", "F"}, {"avi", "F"},
    {"clickvoice", "FF"}, {"selectvoice", "FFF"}, {"menuselectvoice", "FFFFFFF"}, {"lookbackvoice", "F"},
    // Files the script reads.
    {"readfile", "-F"},
};

const Shape* FindShape(std::string_view command) {
  for (const Shape& s : kShapes) {
    if (s.command == command) return &s;
  }
  return nullptr;
}

// The kind of argument number `index` (from 0).
char KindAt(std::string_view kinds, size_t index) {
  const size_t open = kinds.find('[');
  const std::string_view fixed = kinds.substr(0, open);
  if (index < fixed.size()) return fixed[index];
  if (open == std::string_view::npos) return '-';
  const std::string_view group = kinds.substr(open + 1, kinds.find(']') - open - 1);
  return group.empty() ? '-' : group[(index - fixed.size()) % group.size()];
}

// The library an effect plug-in's image argument names (effect 99, "name.dll/parameters"), or
// empty when the text is a picture.
std::string_view EffectPlugin(std::string_view text) {
  const std::string_view dll = text.substr(0, text.find('/'));
  if (dll.size() < 4) return {};
  return AsciiLower(dll.substr(dll.size() - 4)) == ".dll" ? dll : std::string_view();
}

void CheckItem(Context& cx, const Item& item, char kind) {
  if (kind == 'L') {
    if (item.kind == Item::Label) UseLabel(cx, item.pos, item.text);
    // A label given as a literal string: its text after the '*'.
    if (item.literal && !item.text.empty() && item.text[0] == '*') UseLabel(cx, item.pos, item.text.substr(1));
    return;
  }
  if (!item.literal || item.text.empty() || item.text[0] == '*') return;
  if (kind == 'I' && !EffectPlugin(item.text).empty()) {
    CheckResource(cx, item.pos, EffectPlugin(item.text));
    return;
  }
  if (kind == 'I') CheckImageTag(cx, item.pos, item.text);
  if (kind == 'F') CheckResource(cx, item.pos, item.text);
}

}  // namespace

std::vector<std::string_view> ArgumentShapeCommands() {
  std::vector<std::string_view> names;
  for (const Shape& s : kShapes) names.push_back(s.command);
  return names;
}

void CheckArguments(Context& cx, Cursor& c, std::string_view command) {
  const Shape* shape = FindShape(command);
  // The custom selection runs the script's *customsel routine.
  if (command == "csel") UseLabel(cx, c.pos, "customsel");
  for (size_t index = 0;; ++index) {
    const Item item = ReadItem(c);
    if (item.kind == Item::Missing) return;
    if (shape) CheckItem(cx, item, KindAt(shape->kinds, index));
    c.SkipBlanks();
    if (c.Cur() != ',') return;
    ++c.pos;
  }
}

}  // namespace talemill::check
