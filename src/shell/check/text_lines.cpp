// Display lines: assembled as the text engine assembles them (variables stand in as one
// full-width character), then scanned as it draws them, cell by cell. A cell is two bytes: a
// two-byte character, or two half-width bytes side by side. Half-width text therefore pairs up;
// an odd run takes the first byte of the next character (garbling it) or a text code after it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/sjis.h"
#include "shell/check/context.h"

namespace talemill::check {

namespace {

constexpr char kStandIn[] = "\x81\x40";  // what a variable shows, for the scan: one full-width cell

constexpr unsigned char kOpenLenticular[2] = {0x81, 0x79};  // the zenkakko tag bracket

bool IsLead(char c) { return IsSjisLead(static_cast<unsigned char>(c)); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line's text as the engine hands it to the drawing, cut where a textgosub wait ends it.
std::vector<std::string> AssembleLine(const Context& cx, Cursor& c) {
  std::vector<std::string> parts(1);
  bool raw = false;
  // With pretextgosub, a line's leading [tag] goes to the routine, not to the window.
  const bool lenticular = cx.facts.zenkakko && static_cast<unsigned char>(c.Cur()) == kOpenLenticular[0] &&
                          static_cast<unsigned char>(c.At(c.pos + 1)) == kOpenLenticular[1];
  if (cx.facts.preTextGosub && (c.Cur() == '[' || lenticular)) {
    while (c.Cur() != '\n' && c.Cur() != '\0') {
      const bool close = lenticular ? (static_cast<unsigned char>(c.Cur()) == 0x81 &&
                                       static_cast<unsigned char>(c.At(c.pos + 1)) == 0x7A)
                                    : c.Cur() == ']';
      if (close) {
        c.pos += lenticular ? 2 : 1;
        break;
      }
      c.pos += IsLead(c.Cur()) ? 2 : 1;
    }
    while (c.Cur() == ']') ++c.pos;
  }
  for (;;) {
    const char ch = c.Cur();
    if (ch == '\0' || ch == '\n') break;
    std::string& line = parts.back();
    if (IsLead(ch)) {
      line += ch;
      ++c.pos;
      if (c.Cur() != '\0' && c.Cur() != '\n') line += c.text[static_cast<size_t>(c.pos++)];
      continue;
    }
    if (raw || ch == '{' || ch == '}') {
      if (ch == '{') raw = true;
      if (ch == '}') raw = false;
      line += ch;
      ++c.pos;
      continue;
    }
    if (cx.facts.textGosub && (ch == '@' || ch == '\\')) {
      line += ch;
      ++c.pos;
      parts.emplace_back();
      continue;
    }
    if (ch == '$') {
      SkipStringExpr(c);
      line += kStandIn;
      continue;
    }
    if ((ch == '%' || ch == '?') && c.At(c.pos - 2) != '!') {
      SkipOperand(c);
      line += kStandIn;
      continue;
    }
    line += ch;
    ++c.pos;
  }
  return parts;
}

// Whether the text holds a ruby: '(', later '/', later ')'.
bool HasRuby(const std::string& s) {
  const size_t open = s.find('(');
  if (open == std::string::npos) return false;
  const size_t slash = s.find('/', open);
  return slash != std::string::npos && s.find(')', slash) != std::string::npos;
}

// A run of cells that begin with a half-width byte.
struct HalfWidthRun {
  std::string bytes;
  bool garbles = false;    // its last cell took the lead byte of a two-byte character
  char swallowed = '\0';   // its last cell took a text code
};

class LineScan {
 public:
  LineScan(Context& cx, int pos) : cx_(cx), pos_(pos) {}

  void Scan(const std::string& s) {
    bool ruby = cx_.facts.rubyUsed && s.find('(') != std::string::npos;
    if (!cx_.facts.rubyUsed && HasRuby(s)) {
      cx_.Error(pos_, "ruby \"(base/reading)\" in text, but the script never turns ruby on (rubyon): "
                      "the brackets pair up with the characters and garble the line");
      ruby = true;  // read it as a ruby from here on, so the same fault is not told twice
    }
    bool inBase = false, inReading = false;
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      const bool last = i + 1 >= s.size();
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (IsCode(c, ruby)) Flush();
      if (c == '!') {
        ++i;
        const char kind = i < s.size() ? s[i] : '\0';
        if (kind == 's' && i + 1 < s.size() && s[i + 1] == 'd') {
          i += 2;
        } else if (kind == 's' || kind == 'w' || kind == 'd') {
          ++i;
          while (i < s.size() && IsDigit(s[i])) ++i;
        }
      } else if (c == '#') {
        i = std::min(s.size(), i + 7);
      } else if (c == '&' || c == '<') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i;
      } else if (c == '(' && ruby && !inBase) {
        inBase = true;
        ++i;
      } else if (c == '/' && ruby && inBase && !inReading) {
        inReading = true;
        ++i;
      } else if (c == ')' && ruby && inBase) {
        inBase = inReading = false;
        ++i;
      } else if (c == '/') {
        if (!last) cx_.Error(pos_, "\"/\" in text must end the line (it joins the next line to this one)");
        ++i;
      } else if (c == '>' || c == '@' || c == '\\') {
        ++i;
      } else if (c == '_') {
        ++i;
        if (i < s.size() && (s[i] == '@' || s[i] == '\\')) ++i;
      } else if (c == '{') {
        const size_t close = s.find('}', i);
        i = close == std::string::npos ? s.size() : close + 1;
      } else {
        const char second = last ? '\0' : s[i + 1];
        i += last ? 1 : 2;
        if (IsLead(c)) {
          Flush();
          continue;
        }
        run_.bytes += c;
        if (IsLead(second)) {
          run_.garbles = true;
          Flush();
          ++i;  // read on from the next character as written, so one fault is told once
        } else if (second != '\0') {
          run_.bytes += second;
          if (IsCode(second, ruby)) {
            run_.swallowed = second;
            Flush();
          }
        }
      }
    }
    Flush();
  }

 private:
  static bool IsCode(char c, bool ruby) {
    switch (c) {
      case '!': case '#': case '&': case '/': case '<': case '>': case '@': case '\\': case '_': case '{':
        return true;
      case '(': case ')':
        return ruby;
      default:
        return false;
    }
  }

  void Flush() {
    if (run_.bytes.empty()) return;
    const std::string quoted = "\"" + run_.bytes + "\"";
    if (run_.garbles) {
      cx_.Error(pos_, "half-width text " + quoted +
                          " has an odd number of bytes: its last byte pairs with the next character and garbles it");
    } else if (run_.swallowed) {
      cx_.Error(pos_, "half-width text " + quoted + " takes the code \"" + std::string(1, run_.swallowed) +
                          "\" into its last cell, so the code is shown instead of acting");
    } else {
      cx_.Warning(pos_, "half-width text " + quoted + " is drawn two characters to a cell (write it full-width)");
    }
    run_ = HalfWidthRun{};
  }

  Context& cx_;
  int pos_;
  HalfWidthRun run_;
};

}  // namespace

void CheckDisplayLine(Context& cx, Cursor& c) {
  const int start = c.pos;
  const std::vector<std::string> parts = AssembleLine(cx, c);
  LineScan scan(cx, start);
  for (const std::string& part : parts) scan.Scan(part);
}

}  // namespace talemill::check
