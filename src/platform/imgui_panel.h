#pragma once
// A modal part of the ImGui overlay: a message box or a dialog. The overlay keeps them in a
// stack; the top one takes the keyboard and the mouse, the ones below are drawn disabled.
#include <SDL.h>

namespace talemill::platform {

class ImGuiPanel {
 public:
  virtual ~ImGuiPanel() = default;
  // Draws the panel inside the overlay's frame; `top` false while another panel lies over it.
  virtual void Draw(bool top) = 0;
  // A key pressed while the panel is on top (the library sees it as well).
  virtual void OnKey(const SDL_KeyboardEvent& key) = 0;
  // Keys the library must not see while the panel is on top (a key the panel gives its own
  // meaning, such as Escape in an edit box that the library would otherwise clear).
  virtual bool SwallowsKey(SDL_Keycode key) const {
    (void)key;
    return false;
  }
  // The panel has its answer and can be taken down.
  virtual bool Done() const = 0;
};

}  // namespace talemill::platform
