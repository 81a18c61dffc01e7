#pragma once
// The window back end's own parts, for the platform files that build on the SDL window (the
// menu bar, full screen, scaling). Engine code never includes this.
#include <SDL.h>

#include <memory>

#include "platform/platform.h"

namespace talemill::platform {

// Something drawn over the game picture that also sees the raw SDL events (the menu bar).
class SdlWindowLayer {
 public:
  virtual ~SdlWindowLayer() = default;
  // Returns true when the layer used the event; the engine then does not see it. A layer may
  // post engine events (menu commands) through the platform's PostEvent.
  virtual bool HandleSdlEvent(const SDL_Event& e) = 0;
  // Draws after the game picture, before the frame is shown.
  virtual void Render(SDL_Renderer* renderer) = 0;
};

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;  // streaming, screen size, BGR24
  int width = 640, height = 480;   // the game's screen size
  int scale = 1;                   // window pixels per game pixel
  int wantedScale = 1;             // the scale asked for; `scale` is smaller when that does not fit
  bool dummyDriver = false;        // no display: nothing is really shown
  bool fullScreen = false;         // desktop full screen (fullscreen.h)
  class ImGuiOverlay* overlay = nullptr;  // menu bar and modal panels, owned by the layer list (sdl_menu.h)
};

// The SDL window of a platform made by CreateWindowed; null for any other platform.
SdlWindow* GetSdlWindow(Platform& platform);
// Adds a layer over the game picture; layers draw and see events in the order added.
void AddSdlWindowLayer(Platform& platform, std::unique_ptr<SdlWindowLayer> layer);

// The engine's key for an SDL key, Key::None when it has none.
Key KeyFromSdl(SDL_Keycode sym);

}  // namespace talemill::platform
