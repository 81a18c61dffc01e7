/*
 * Keeps the engine's trace text and shows it in a movable window. SetText only stores the
 * Shift-JIS text and marks it stale; Draw converts it once, on the next frame the window is open.
 * What the player does in Draw is latched in changed_ until TakeChange hands it over, while
 * changes made through SetOpen are not reported back.
 */
#include "platform/imgui_debug_window.h"

#include <imgui.h>

#include "platform/cp932.h"

namespace talemill::platform {

void ImGuiDebugWindow::SetOpen(bool open) {
  open_ = open;
  // Closing also ends stepping, so a reopened window starts with the box unticked.
  if (!open) step_ = false;
}

void ImGuiDebugWindow::SetText(std::string_view sjis) {
  if (sjis == sjis_) return;
  sjis_.assign(sjis);
  stale_ = true;
}

bool ImGuiDebugWindow::Contains(float x, float y) const {
  return open_ && x >= x_ && y >= y_ && x < x_ + w_ && y < y_ + h_;
}

bool ImGuiDebugWindow::TakeChange(bool& open, bool& step) {
  if (!changed_) return false;
  changed_ = false;
  open = open_;
  step = step_;
  return true;
}

void ImGuiDebugWindow::Draw(bool enabled, float gameBottom) {
  if (!open_) return;
  if (stale_) {
    utf8_.clear();
    for (char c : SjisToUtf8(sjis_)) {
      if (c != '\r') utf8_ += c;  // the box's lines end in CR LF
    }
    stale_ = false;
  }
  const float font = ImGui::GetFontSize();
  const ImGuiViewport* view = ImGui::GetMainViewport();
  // Its first place: the lower left corner of the picture, out of the way of the text window's start.
  ImGui::SetNextWindowPos(ImVec2(view->WorkPos.x + 4, gameBottom - 4), ImGuiCond_FirstUseEver, ImVec2(0, 1));
  ImGui::SetNextWindowSize(ImVec2(font * 28, font * 9), ImGuiCond_FirstUseEver);
  if (!enabled) ImGui::BeginDisabled();
  bool open = true;
  // The part from ### on is the window's identity, whatever the title says.
  if (ImGui::Begin(Utf8(u8"デバッグウィンドウ###debug"), &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    // The negative height leaves one row below the trace for the checkbox.
    ImGui::BeginChild("trace", ImVec2(0, -ImGui::GetFrameHeightWithSpacing()), true);
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(utf8_.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
    if (ImGui::Checkbox(Utf8(u8"ステップ実行"), &step_)) changed_ = true;
  }
  // Kept for Contains, which is asked between frames.
  const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  x_ = at.x, y_ = at.y, w_ = size.x, h_ = size.y;
  // End is due even when Begin returned false.
  ImGui::End();
  if (!enabled) ImGui::EndDisabled();
  if (!open) {
    open_ = false;
    step_ = false;
    changed_ = true;
  }
}

}  // namespace talemill::platform
