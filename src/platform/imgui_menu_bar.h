#pragma once
// The menu bar, drawn with Dear ImGui over the SDL renderer as a layer of the SDL window.
// Choosing an item posts its command number to the engine as an EventType::Menu event.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_window.h"

struct ImGuiContext;

namespace talemill::platform {

class ImGuiMenuBar final : public SdlWindowLayer {
 public:
  explicit ImGuiMenuBar(SdlWindow& win);
  ~ImGuiMenuBar() override;
  ImGuiMenuBar(const ImGuiMenuBar&) = delete;
  ImGuiMenuBar& operator=(const ImGuiMenuBar&) = delete;

  void SetMenu(const std::vector<MenuEntry>& bar);
  void SetShown(bool shown);
  bool Shown() const { return shown_; }
  // Height of the bar in window pixels.
  int Height() const;
  // The bar wants to be drawn again (an event arrived, a popup is open or settling) and a
  // display refresh has passed since its last frame.
  bool FrameDue() const;
  // The oldest chosen command not yet handed to the engine.
  bool TakeChosen(int& command);

  bool HandleSdlEvent(const SDL_Event& e) override;
  void Render(SDL_Renderer* renderer) override;

 private:
  struct Item {
    std::string caption;  // UTF-8
    int command = 0;
    bool popup = false;
    bool ticked = false;
    std::vector<Item> children;
  };
  static Item Convert(const MenuEntry& entry);
  void DrawItems(const std::vector<Item>& items);
  bool OverBar(int y) const { return shown_ && y >= 0 && y < Height(); }
  static int FontPixelsFor(const SdlWindow& win);
  void TrackMouse(const SDL_Event& e);
  void LoadFont(int pixels);

  SdlWindow& win_;
  std::deque<int> chosen_;
  ImGuiContext* context_ = nullptr;
  std::vector<uint16_t> ranges_;  // must outlive the font atlas
  std::vector<Item> items_;
  bool shown_ = true;
  std::string fontFile_;
  int fontPixels_ = 0;
  int framePadding_ = 3;
  int framesWanted_ = 0;
  uint64_t lastFrameMs_ = 0;
  bool popupOpen_ = false;
  bool pressTaken_ = false;
  float mouseX_ = -1e30f, mouseY_ = -1e30f;  // the pointer in window pixels; far away when outside  // a button press went to the bar, so its release does too
};

}  // namespace talemill::platform
