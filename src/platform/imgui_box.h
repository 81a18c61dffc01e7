#pragma once
// The engine's message box, drawn with Dear ImGui inside the game window: title, icon, text
// (wrapped; scrolled when it does not fit) and the OK, Yes/No or OK/Cancel buttons. Return or
// Space presses the focused button, Escape the negative one; arrows and Tab move the focus.
#include <string>
#include <utility>
#include <vector>

#include "platform/imgui_panel.h"
#include "platform/platform.h"

namespace talemill::platform {

class ImGuiBox final : public ImGuiPanel {
 public:
  // Title and text are UTF-8.
  // `id` tells this box from earlier ones, so that none inherits the size of another.
  ImGuiBox(int id, std::string title, std::string text, BoxButtons buttons, BoxIcon icon);

  void Draw(bool top) override;
  void OnKey(const SDL_KeyboardEvent& key) override;
  bool Done() const override { return answered_; }
  BoxAnswer Answer() const { return answer_; }

 private:
  void DrawIcon(float size);
  void DrawButtons();
  void Choose(BoxAnswer a);

  std::string title_, text_;
  BoxIcon icon_;
  std::vector<std::pair<const char*, BoxAnswer>> buttons_;
  int focus_ = 0;
  int id_;
  bool answered_ = false;
  BoxAnswer answer_ = BoxAnswer::Ok;
};

// The answer of a box's negative button (Escape, or the close of a box without one).
BoxAnswer NegativeAnswer(BoxButtons buttons);
// The labels of a box's buttons, left to right, with their answers.
std::vector<std::pair<const char*, BoxAnswer>> BoxButtonLabels(BoxButtons buttons);

}  // namespace talemill::platform
