#pragma once
// The headless timeline: one scheduled action a line, `TIME ACTION [ARGS]`.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace talemill::platform {

enum class TimelineAction : uint8_t { Click, RightClick, Move, Wheel, Key, KeyDown, KeyUp, Char, Answer, Snap, SnapShown, Close, MouseDown, MouseUp, Menu };

struct TimelineEntry {
  uint64_t time = 0;  // virtual ms
  TimelineAction action = TimelineAction::Close;
  int x = 0, y = 0;   // click, rclick, move, mousedown, mouseup; wheel notches and menu command in x
  Key key = Key::None;
  BoxAnswer answer = BoxAnswer::Ok;
  std::string text;   // char: UTF-8 text; snap: the picture's name
  int line = 0;       // line number in the file, for messages
};

// Parses the whole file. Entries come back in the order they fall due (by time; lines with
// the same time keep their order). On a bad line returns false with "line N: ..." in `error`.
bool ParseTimeline(std::string_view text, std::vector<TimelineEntry>& out, std::string& error);

}  // namespace talemill::platform
