/*
 * Turns timeline text into scheduled entries, all or nothing. ParseTimeline cuts the text into
 * lines, drops comments and blank lines, then eats each line word by word: a time, an action
 * looked up in kActions, and arguments whose shape that table row picks for ParseArgs. The helpers
 * work on views into the caller's text, so only text arguments are copied into an entry. The first
 * bad line ends the parse.
 */
#include "platform/timeline.h"

#include <algorithm>
#include <charconv>

namespace talemill::platform {

namespace {

// The shape of an action's arguments, which also decides the entry field they fill: Point uses x
// and y, Number only x, while Text and Name both go to `text` under different rules.
enum class ArgKind : uint8_t { None, Point, Number, KeyName, Text, AnswerName, Name };

struct ActionDef {
  const char* name;
  TimelineAction action;
  ArgKind args;
};

// A new action needs a row here to be recognised. Names match byte for byte, so "Click" is
// unknown, and the name is repeated in the error message.
constexpr ActionDef kActions[] = {
    {"click", TimelineAction::Click, ArgKind::Point},     {"rclick", TimelineAction::RightClick, ArgKind::Point},
    {"move", TimelineAction::Move, ArgKind::Point},       {"wheel", TimelineAction::Wheel, ArgKind::Number},
    {"key", TimelineAction::Key, ArgKind::KeyName},       {"keydown", TimelineAction::KeyDown, ArgKind::KeyName},
    {"keyup", TimelineAction::KeyUp, ArgKind::KeyName},   {"char", TimelineAction::Char, ArgKind::Text},
    {"answer", TimelineAction::Answer, ArgKind::AnswerName}, {"snap", TimelineAction::Snap, ArgKind::Name},
    {"snapshown", TimelineAction::SnapShown, ArgKind::Name}, {"close", TimelineAction::Close, ArgKind::None},
    {"mousedown", TimelineAction::MouseDown, ArgKind::Point}, {"mouseup", TimelineAction::MouseUp, ArgKind::Point},
    {"menu", TimelineAction::Menu, ArgKind::Number},
};

struct AnswerName {
  const char* name;
  BoxAnswer answer;
};
constexpr AnswerName kAnswers[] = {
    {"ok", BoxAnswer::Ok}, {"cancel", BoxAnswer::Cancel}, {"yes", BoxAnswer::Yes}, {"no", BoxAnswer::No}};

// '\r' counts as a blank so that lines ending in "\r\n" lose it in Trim after the cut at '\n'.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the first blank-separated word.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  // Trimming again lets callers use rest.empty() to mean that nothing follows the word.
  rest = Trim(rest.substr(end));
  return word;
}

// from_chars takes a minus but no plus, hence the '+' removed first. The whole word must be
// digits: "12px" fails, though `out` may already hold 12 by then.
bool ParseInt(std::string_view s, int& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The unsigned type makes from_chars refuse a minus, so "-5" is no time.
bool ParseTime(std::string_view s, uint64_t& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The line without its comment: '#' at the start or after a blank begins one (so `char` text
// may still hold a '#' inside a word).
std::string_view StripComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
  }
  return line;
}

bool ParseArgs(ArgKind kind, std::string_view rest, TimelineEntry& e, std::string& why) {
  switch (kind) {
    case ArgKind::None:
      if (rest.empty()) return true;
      why = "takes no arguments";
      return false;
    case ArgKind::Point: {
      // The two declarations run left to right, so the first word is X. A third word stays in
      // `rest` and fails the line.
      std::string_view xs = NextWord(rest), ys = NextWord(rest);
      if (ParseInt(xs, e.x) && ParseInt(ys, e.y) && rest.empty()) return true;
      why = "wants X Y";
      return false;
    }
    case ArgKind::Number: {
      std::string_view n = NextWord(rest);
      if (ParseInt(n, e.x) && rest.empty()) return true;
      why = "wants a whole number";
      return false;
    }
    case ArgKind::KeyName: {
      std::string_view name = NextWord(rest);
      e.key = KeyFromName(name);
      if (e.key != Key::None && rest.empty()) return true;
      why = "wants a key name (Return, Escape, Space, A ... Z, 0 ... 9, F1 ... F12 ...), not \"" +
            std::string(name) + "\"";
      return false;
    }
    case ArgKind::Text:
      // Takes the whole remainder, inner blanks included; the blanks around it are already gone.
      if (!rest.empty()) {
        e.text = std::string(rest);
        return true;
      }
      why = "wants some text";
      return false;
    case ArgKind::AnswerName: {
      std::string_view name = NextWord(rest);
      for (const AnswerName& a : kAnswers) {
        if (name == a.name && rest.empty()) {
          e.answer = a.answer;
          return true;
        }
      }
      why = "wants ok, cancel, yes or no";
      return false;
    }
    case ArgKind::Name: {
      std::string_view name = NextWord(rest);
      // A name is one word: a blank inside it leaves something in `rest` and is refused.
      bool plain = !name.empty() && rest.empty() && name != "." && name != ".." &&
                   name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
      if (plain) {
        e.text = std::string(name);
        return true;
      }
      why = "wants a picture name without folders";
      return false;
    }
  }
  return false;
}

}  // namespace

bool ParseTimeline(std::string_view text, std::vector<TimelineEntry>& out, std::string& error) {
  // Collected locally, so `out` keeps its old contents when a line is bad.
  std::vector<TimelineEntry> entries;
  uint64_t previous = 0;
  int lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    // Without a final newline `nl` is npos, and substr then takes all that is left.
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Counted before blank and comment lines are skipped, so messages give the line's place in the
    // text.
    ++lineNo;
    std::string_view rest = Trim(StripComment(raw));
    if (rest.empty()) continue;
    const std::string where = "line " + std::to_string(lineNo) + ": ";

    std::string_view timeWord = NextWord(rest);
    // `rest` was not empty, so the word has at least one character and front() is valid.
    bool relative = timeWord.front() == '+';
    uint64_t t = 0;
    if (!ParseTime(relative ? timeWord.substr(1) : timeWord, t)) {
      error = where + "\"" + std::string(timeWord) + "\" is not a time (ms, or +ms after the previous line)";
      return false;
    }
    TimelineEntry e;
    // Relative times count from the line above in the text, not from the latest time so far, and
    // from 0 on the first entry. Times 100, +50, 20, +5 become 100, 150, 20, 25.
    e.time = relative ? previous + t : t;
    e.line = lineNo;
    previous = e.time;

    std::string_view actionWord = NextWord(rest);
    const ActionDef* def = nullptr;
    for (const ActionDef& a : kActions) {
      if (actionWord == a.name) def = &a;
    }
    if (!def) {
      error = where + "unknown action \"" + std::string(actionWord) + "\"";
      return false;
    }
    e.action = def->action;
    std::string why;
    if (!ParseArgs(def->args, rest, e, why)) {
      error = where + def->name + " " + why;
      return false;
    }
    entries.push_back(std::move(e));
  }
  // Absolute times may step back, so text order is not due order. Stability keeps a mousedown
  // ahead of a mouseup written below it for the same millisecond.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TimelineEntry& a, const TimelineEntry& b) { return a.time < b.time; });
  out = std::move(entries);
  return true;
}

}  // namespace talemill::platform
