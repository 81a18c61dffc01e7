#pragma once
// The menu bar, one of the parts the ImGui overlay draws (imgui_overlay.h). Choosing an item
// queues its command number for the engine as an EventType::Menu event.
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace talemill::platform {

class ImGuiMenuBar {
 public:
  void SetMenu(const std::vector<MenuEntry>& bar);
  void SetShown(bool shown) { shown_ = shown; }
  bool Shown() const { return shown_; }
  // The oldest chosen command not yet handed to the engine.
  bool TakeChosen(int& command);
  // Draws the bar inside the overlay's frame; `enabled` false while a modal box is open.
  void Draw(bool enabled);
  // A popup of the bar is open (it then holds the mouse and the keys).
  bool PopupOpen() const { return popupOpen_; }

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

  std::deque<int> chosen_;
  std::vector<Item> items_;
  bool shown_ = true;
  bool popupOpen_ = false;
};

}  // namespace talemill::platform
