#pragma once
// What the plug-in subsystem offers the compositor and the effects. Plug-ins sit above graphics
// (they draw through graphics' functions), so graphics cannot include them: the plug-in
// subsystem registers these calls once at start-up (InstallLayerPlugins) and graphics reaches
// layer and effect plug-ins only through them. An engine without plug-ins (a unit test) leaves
// them empty: a "*n" slot then draws nothing and effect 99 shows the picture at once.
#include <cstdint>
#include <string_view>

namespace talemill {

struct EngineState;
struct Rect;
struct Surface;

// Layer plug-ins are numbered 0 ... 31; a sprite slot whose tag is "*n" shows layer n.
constexpr int kLayerPlugins = 32;

struct PluginGraphicsCalls {
  // Layer `layer` draws itself into `target` over the working rectangle (inclusive, on the screen).
  void (*drawLayer)(EngineState&, int layer, Surface& target, const Rect& r) = nullptr;
  // The animation tick's turn for a shown layer: true when it changed and the screen is to be
  // composed again.
  bool (*tickLayer)(EngineState&, int layer, int64_t now) = nullptr;
  // Effect 99: the plug-in `image` names ("name.dll/parameters") carries the composition
  // surface onto the screen over `r` (inclusive, on the screen) in about `duration` ms.
  void (*runEffect)(EngineState&, std::string_view image, const Rect& r, int duration) = nullptr;
};

// For the plug-in subsystem, once at start-up.
void RegisterPluginGraphics(EngineState& st, const PluginGraphicsCalls& calls);

// The layer a sprite tag shows: n for "*n" with n a decimal number 0 ... 31; -1 for any other
// tag beginning with '*' (such a slot draws nothing) and for every other tag.
int LayerOfTag(std::string_view tag);

}  // namespace talemill
