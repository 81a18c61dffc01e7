#pragma once
// Everything the engine draws with Dear ImGui over the game picture, as one layer of the SDL
// window with one context and one font (the IPA gothic face with every CP932 glyph): the menu
// bar and the stack of modal panels (message boxes, dialogs).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/imgui_debug_window.h"
#include "platform/imgui_menu_bar.h"
#include "platform/imgui_panel.h"
#include "platform/sdl_window.h"

struct ImGuiContext;

namespace talemill::platform {

class ImGuiOverlay final : public SdlWindowLayer {
 public:
  explicit ImGuiOverlay(SdlWindow& win);
  ~ImGuiOverlay() override;
  ImGuiOverlay(const ImGuiOverlay&) = delete;
  ImGuiOverlay& operator=(const ImGuiOverlay&) = delete;

  ImGuiMenuBar& MenuBar() { return bar_; }
  ImGuiDebugWindow& DebugWindow() { return debug_; }
  // Something the overlay shows changed (the debug window's text): draw a frame soon.
  void WantFrame();
  void SetMenu(const std::vector<MenuEntry>& bar);
  void SetMenuShown(bool shown);
  // Height of the menu bar in window pixels.
  int BarHeight() const;

  // A modal panel over everything else; it stays until it is done and is taken down.
  void PushPanel(std::unique_ptr<ImGuiPanel> panel);
  void PopPanel();
  bool ModalOpen() const { return !panels_.empty(); }
  // A fresh number for a panel's window, so that no panel inherits the size of an earlier one.
  int NextPanelId() { return ++panelIds_; }

  // The overlay wants to be drawn again (an event arrived, a popup is open or settling) and a
  // display refresh has passed since its last frame.
  bool FrameDue() const;
  // Milliseconds until FrameDue can next be true; -1 when no frame is wanted.
  int MsUntilFrame() const;

  bool HandleSdlEvent(const SDL_Event& e) override;
  void Render(SDL_Renderer* renderer) override;

 private:
  bool OverBar(int y) const { return bar_.Shown() && y >= 0 && y < BarHeight(); }
  static int FontPixelsFor(const SdlWindow& win);
  void TrackMouse(const SDL_Event& e);
  void LoadFont(int pixels);
  bool TakeWhileModal(const SDL_Event& e);

  SdlWindow& win_;
  ImGuiContext* context_ = nullptr;
  ImGuiMenuBar bar_;
  ImGuiDebugWindow debug_;
  std::vector<std::unique_ptr<ImGuiPanel>> panels_;
  int panelIds_ = 0;
  std::vector<uint16_t> ranges_;  // must outlive the font atlas
  std::string fontFile_;
  int fontPixels_ = 0;
  int framePadding_ = 3;
  int framesWanted_ = 0;
  uint64_t lastFrameMs_ = 0;
  bool pressTaken_ = false;  // a button press went to the overlay, so its release does too
  float mouseX_ = -1e30f, mouseY_ = -1e30f;  // the pointer in window pixels; far away when outside
};

}  // namespace talemill::platform
