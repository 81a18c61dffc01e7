#pragma once
// Effect 99: an effect plug-in's Effect carries the new picture onto the screen.
#include <string_view>

namespace talemill {

struct EngineState;
struct Rect;

// Looks up Effect in the library `image` names ("name.dll/parameters") and calls it over `r`
// (inclusive, on the screen). A library without Effect is the error box.
void RunEffectPlugin(EngineState& st, std::string_view image, const Rect& r, int duration);

}  // namespace talemill
