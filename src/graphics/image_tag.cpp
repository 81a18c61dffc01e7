/*
 * Parses an image tag in one pass from left to right into an ImageTag. ParseImageTag resets the
 * result and passes one TagReader by reference to ParseFilters and ParseOptions, the latter going
 * on to ParseCells or ParseStringSprite; what the cursor has not passed at the end becomes the
 * file name. Each parser expects its opening character to be taken already. The first error goes
 * straight up and leaves the result partly filled.
 */
#include "graphics/image_tag.h"

#include <algorithm>

namespace talemill {

namespace {

constexpr int kMaxStringColours = 11;

// A cursor over the tag text; every read stops at the end of the text.
struct TagReader {
  std::string_view s;
  // Stays at or below s.size(): it moves only past a byte that was there. The substr calls rely on
  // this, as substr throws beyond the end.
  size_t i = 0;

  bool AtEnd() const { return i >= s.size(); }
  // The end reads as '\0', so Take of an ordinary character fails there; AtEnd tells the end from
  // a real zero byte.
  char Peek() const { return AtEnd() ? '\0' : s[i]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++i;
    return true;
  }
  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t') ++i;
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  // Optional blanks and '-', then digits (none reads as 0); large values are held at a cap.
  int Number() {
    SkipBlanks();
    // Digits must follow the sign directly: "-5" gives -5, but "- 5" gives 0 with the cursor left
    // on the 5.
    const bool negative = Take('-');
    long long v = 0;
    while (IsDigit(Peek())) {
      v = v * 10 + (s[i++] - '0');
      // Capping inside the loop keeps v * 10 from overflowing and the result within int, while the
      // remaining digits are still consumed.
      if (v > 1000000000) v = 1000000000;
    }
    SkipBlanks();
    return static_cast<int>(negative ? -v : v);
  }
  // Digits only, at least one.
  bool Unsigned(int& out) {
    // Testing the first character here refuses the leading blanks and '-' that Number would
    // accept; blanks after the digits are still skipped.
    if (!IsDigit(Peek())) return false;
    out = Number();
    return true;
  }
  bool Hex6(int& r, int& g, int& b) {
    int v[6];
    for (int& d : v) {
      const char c = Peek();
      if (IsDigit(c)) d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      ++i;
    }
    r = v[0] * 16 + v[1], g = v[2] * 16 + v[3], b = v[4] * 16 + v[5];
    return true;
  }
};

// `lower` must be a lower-case letter; the second test derives its capital, 'b' giving 'B'.
bool IsLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }

// "<b128>", "<rgb255,128,0>", blanks and commas between them.
TagError ParseFilters(TagReader& r, ImageTag& out) {
  while (!r.Take('>')) {
    const char c = r.Peek();
    if (r.AtEnd()) return TagError::Syntax;
    if (c == ' ' || c == ',') {
      ++r.i;
    } else if (IsLetter(c, 'b')) {
      ++r.i;
      if (!r.Unsigned(out.brightness)) return TagError::Syntax;
      out.hasBrightness = true;
    } else if (IsLetter(c, 'r')) {
      ++r.i;
      if (!IsLetter(r.Peek(), 'g')) return TagError::Syntax;
      ++r.i;
      if (!IsLetter(r.Peek(), 'b')) return TagError::Syntax;
      ++r.i;
      // Blanks may stand before a comma but not after it: "255 ,128,0" passes, "255, 128,0" is a
      // syntax error.
      if (!r.Unsigned(out.filterRed) || !r.Take(',') || !r.Unsigned(out.filterGreen) || !r.Take(',') ||
          !r.Unsigned(out.filterBlue)) {
        return TagError::Syntax;
      }
      out.hasRgb = true;
    } else {
      return TagError::Syntax;
    }
  }
  return TagError::None;
}

// "/cells,timing,loop"; the '/' is already taken.
TagError ParseCells(TagReader& r, ImageTag& out) {
  out.hasCells = true;
  out.cellCount = r.Number();
  if (out.cellCount < 1 || !r.Take(',')) return TagError::Syntax;
  r.SkipBlanks();
  if (r.Take('<')) {
    out.cellDelay = kDelayList;
    // The cell count, not the closing '>', sets how many delays are read; surplus ones are passed
    // over below. The end test stops a huge count on a short text from filling the list.
    for (int k = 0; k < out.cellCount; ++k) {
      if (r.AtEnd()) return TagError::Syntax;
      out.delays.push_back(r.Number());
      if (k + 1 < out.cellCount) {
        if (r.AtEnd()) return TagError::Syntax;
        ++r.i;  // any one separator
      }
    }
    while (!r.Take('>')) {
      if (r.AtEnd()) return TagError::Syntax;
      ++r.i;
    }
    r.SkipBlanks();
  } else {
    // A plain timing is a count of milliseconds. A negative one would read as the marker of a
    // delay list that was never given, so it is taken as 0.
    out.cellDelay = std::max(r.Number(), 0);
  }
  if (!r.Take(',')) return TagError::Syntax;
  const int loop = r.Number();
  // A loop number outside 0 ... 3 is no error, it wraps.
  out.loopMode = (loop >= 0 && loop <= 3) ? static_cast<LoopMode>(loop) : LoopMode::Wrap;
  // Replaces any timing read above, even the kDelayList marker.
  if (out.loopMode == LoopMode::None) out.cellDelay = kNeverAdvance;
  return TagError::None;
}

// ":s[/w,h,spacing[,style];]#rrggbb...(text | $n)"; the 's' is already taken.
TagError ParseStringSprite(TagReader& r, ImageTag& out) {
  out.isString = true;
  StringSpriteRequest& req = out.string;
  if (r.Take('/')) {
    req.hasSize = true;
    req.glyphWidth = r.Number();
    if (!r.Take(',')) return TagError::Syntax;
    req.glyphHeight = r.Number();
    if (!r.Take(',')) return TagError::Syntax;
    req.spacing = r.Number();
    if (r.Take(',')) {
      req.hasStyle = true;
      req.style = r.Number();
    }
    if (!r.Take(';')) return TagError::Syntax;
  }
  // At most 11 colours are taken; a twelfth "#rrggbb" becomes the start of the text.
  while (static_cast<int>(req.colours.size()) < kMaxStringColours && r.Peek() == '#') {
    ++r.i;
    int red, green, blue;
    if (!r.Hex6(red, green, blue)) return TagError::Syntax;
    req.colours.push_back(static_cast<uint32_t>(red << 16 | green << 8 | blue));
  }
  if (req.colours.empty()) return TagError::NoStringColour;
  // The digit is checked before '$' is taken, so "$5" selects string variable 5 while "$a" stays
  // as literal text.
  if (r.Peek() == '$' && r.i + 1 < r.s.size() && TagReader::IsDigit(r.s[r.i + 1])) {
    ++r.i;
    out.stringVariable = r.Number();
  } else {
    req.text.assign(r.s.substr(r.i));
  }
  return TagError::None;
}

// The mode and cells between ':' and ';'; the ':' is already taken.
TagError ParseOptions(TagReader& r, ImageTag& out) {
  r.SkipBlanks();
  const char c = r.Peek();
  // Assumed first and withdrawn for a string sprite or when no mode letter follows, as in
  // ":/3,100,0;a.bmp", so that the loader keeps its default mode.
  out.hasMode = true;
  switch (c) {
    case 'l': ++r.i, out.mode = TransMode::Leftup; break;
    case 'c': ++r.i, out.mode = TransMode::Copy; break;
    case 'a': ++r.i, out.mode = TransMode::Alpha; break;
    case 'r': ++r.i, out.mode = TransMode::Rightup; break;
    case '#':
      ++r.i;
      out.mode = TransMode::ColorKey;
      if (!r.Hex6(out.keyRed, out.keyGreen, out.keyBlue)) return TagError::Syntax;
      break;
    case '!':
      ++r.i;
      out.mode = TransMode::ColorKey;
      out.keyIndex = r.Number();
      break;
    case 'm': {
      ++r.i;
      out.mode = TransMode::Copy;
      out.hasMask = true;
      // The mask name ends at the first '/' or ';', which stays unread so that the loop below can
      // see a cell part or the end.
      const size_t end = r.s.find_first_of("/;", r.i);
      if (end == std::string_view::npos) return TagError::Syntax;
      out.maskName.assign(r.s.substr(r.i, end - r.i));
      r.i = end;
      break;
    }
    case 's':
      ++r.i;
      out.hasMode = false;
      return ParseStringSprite(r, out);
    default:
      out.hasMode = false;
      break;
  }
  // Bytes that belong to no known part are skipped up to ';'; only a missing ';' or a bad cell
  // part is an error.
  while (!r.Take(';')) {
    if (r.AtEnd()) return TagError::Syntax;
    if (r.Take('/')) {
      if (out.hasCells) continue;  // a second cell part is passed over like any other byte
      if (TagError e = ParseCells(r, out); e != TagError::None) return e;
    } else {
      ++r.i;
    }
  }
  return TagError::None;
}

}  // namespace

TagError ParseImageTag(std::string_view tag, ImageTag& out) {
  out = ImageTag{};
  TagReader r{tag};
  if (r.Take('*')) {
    out.placeholder = true;
    return TagError::None;
  }
  if (r.Take('<')) {
    if (TagError e = ParseFilters(r, out); e != TagError::None) return e;
  }
  if (r.Take(':')) {
    if (TagError e = ParseOptions(r, out); e != TagError::None) return e;
    if (out.isString) return TagError::None;
  }
  out.fileName.assign(tag.substr(r.i));
  return TagError::None;
}

}  // namespace talemill
