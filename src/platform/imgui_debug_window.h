#pragma once
// The debug window, drawn with Dear ImGui over the game: the trace text of the command being run
// and the variables it read, and the "ステップ実行" box. It is not modal; the player may move it.
#include <string>
#include <string_view>

namespace talemill::platform {

class ImGuiDebugWindow {
 public:
  void SetOpen(bool open);
  bool Open() const { return open_; }
  void SetText(std::string_view sjis);
  // Draws it inside the overlay's frame; `enabled` false while a modal panel is open.
  void Draw(bool enabled, float gameBottom);
  // The window's place on the last frame, for the mouse.
  bool Contains(float x, float y) const;
  // What the player changed since the last call.
  bool TakeChange(bool& open, bool& step);

 private:
  bool open_ = false;
  bool step_ = false;
  bool changed_ = false;
  std::string sjis_;   // as the engine gave it
  std::string utf8_;   // converted when it changed
  bool stale_ = false;
  float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
};

}  // namespace talemill::platform
