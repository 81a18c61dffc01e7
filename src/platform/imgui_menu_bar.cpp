/*
 * Holds the menu as a tree of UTF-8 items and draws it anew each frame. SetMenu replaces the whole
 * tree; a click in Draw queues the item's command, and TakeChosen hands the commands out in the
 * order they were chosen.
 */
#include "platform/imgui_menu_bar.h"

#include <imgui.h>

#include "platform/cp932.h"

namespace talemill::platform {

ImGuiMenuBar::Item ImGuiMenuBar::Convert(const MenuEntry& entry) {
  Item item;
  item.caption = SjisToUtf8(entry.captionSjis);
  item.command = entry.command;
  item.popup = entry.popup;
  item.ticked = entry.ticked;
  for (const MenuEntry& child : entry.children) item.children.push_back(Convert(child));
  return item;
}

void ImGuiMenuBar::SetMenu(const std::vector<MenuEntry>& bar) {
  items_.clear();
  for (const MenuEntry& entry : bar) items_.push_back(Convert(entry));
}

bool ImGuiMenuBar::TakeChosen(int& command) {
  if (chosen_.empty()) return false;
  command = chosen_.front();
  chosen_.pop_front();
  return true;
}

void ImGuiMenuBar::DrawItems(const std::vector<Item>& items) {
  int id = 0;
  for (const Item& item : items) {
    // Numbered ids let items of one menu share a caption.
    ImGui::PushID(id++);
    if (item.popup) {
      if (ImGui::BeginMenu(item.caption.c_str())) {
        // Submenus nest to any depth by recursion.
        DrawItems(item.children);
        ImGui::EndMenu();
      }
    } else if (ImGui::MenuItem(item.caption.c_str(), nullptr, item.ticked)) {
      chosen_.push_back(item.command);
    }
    ImGui::PopID();
  }
}

void ImGuiMenuBar::Draw(bool enabled) {
  // Cleared first, so a hidden bar never reports an open popup.
  popupOpen_ = false;
  if (!shown_) return;
  if (!enabled) ImGui::BeginDisabled();
  if (ImGui::BeginMainMenuBar()) {
    DrawItems(items_);
    ImGui::EndMainMenuBar();
  }
  if (!enabled) ImGui::EndDisabled();
  // With these flags the empty name is ignored and a popup at any level counts.
  popupOpen_ = enabled && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

}  // namespace talemill::platform
