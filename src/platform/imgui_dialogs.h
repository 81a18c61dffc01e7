#pragma once
// The built-in dialogs drawn with Dear ImGui in the game window: the text input dialog, the
// slider dialogs and the list dialog. Their texts are UTF-8 here; the SDL back end converts.
#include <string>
#include <vector>

#include "platform/imgui_panel.h"
#include "platform/platform.h"

namespace talemill::platform {

// An edit box under a prompt and the "決定" button. Return or the button gives the answer to
// the back end, which checks it and either ends the dialog or lets it go on; Escape cancels a
// cancellable dialog and is otherwise ignored (the edit keeps its text).
class ImGuiInputDialog final : public ImGuiPanel {
 public:
  ImGuiInputDialog(int id, const InputDialogRequest& request);
  void Draw(bool top) override;
  void OnKey(const SDL_KeyboardEvent& key) override;
  bool SwallowsKey(SDL_Keycode key) const override { return key == SDLK_ESCAPE; }
  bool Done() const override { return submitted_ || cancelled_ || finished_; }
  bool Cancelled() const { return cancelled_; }
  // The answer given, once; the dialog then waits for Finish or goes on.
  bool TakeSubmitted(std::string& utf8);
  void Finish() { finished_ = true; }

 private:
  std::string caption_, prompt_;
  std::vector<char> buffer_;
  int id_;
  bool cancellable_;
  float editWidth_, editHeight_;
  bool focusEdit_ = true;
  bool submitted_ = false, cancelled_ = false, finished_ = false;
};

// Sliders (vertical or horizontal) and the dialog's close box. Tab moves between them, the
// arrows move one step, PageUp/PageDown ten; Return, Escape or the close box end the dialog.
class ImGuiSliderDialog final : public ImGuiPanel {
 public:
  ImGuiSliderDialog(int id, const SliderDialogRequest& request);
  void Draw(bool top) override;
  void OnKey(const SDL_KeyboardEvent& key) override;
  bool Done() const override { return closed_; }
  const std::vector<int>& Values() const { return values_; }
  // True once after a slider moved.
  bool TakeMoved();

 private:
  void Step(int by);
  struct Slider {
    std::string label;
    int min, max;
    bool enabled, vertical;
  };
  std::string caption_, title_, lowEnd_, highEnd_;
  std::vector<Slider> sliders_;
  std::vector<int> values_;
  int id_;
  size_t focus_ = 0;
  bool moved_ = false, closed_ = false;
};

// The one-line text field of `textfield`, drawn over the picture at its place (window pixels).
// Enter, Tab, Escape on an empty field and a click outside it end the editing.
class ImGuiTextField final : public ImGuiPanel {
 public:
  ImGuiTextField(int id, const TextFieldRequest& request, float x, float y, float width, float height, float fontPixels);
  void Draw(bool top) override;
  void OnKey(const SDL_KeyboardEvent& key) override;
  bool SwallowsKey(SDL_Keycode key) const override { return key == SDLK_ESCAPE || key == SDLK_TAB; }
  bool Done() const override { return ended_; }
  // How the editing ended and the text then, once; the field goes on unless Finish is called.
  bool TakeEnd(std::string& utf8, FieldEnd& how);

 private:
  std::vector<char> buffer_;
  int id_;
  float x_, y_, width_, height_, fontPixels_;
  bool focus_ = true;
  bool ended_ = false;
  FieldEnd how_ = FieldEnd::Enter;
};

// A list with OK and Cancel buttons: Up and Down move the choice, Return is OK, Escape Cancel.
class ImGuiListDialog final : public ImGuiPanel {
 public:
  ImGuiListDialog(int id, const ListDialogRequest& request);
  void Draw(bool top) override;
  void OnKey(const SDL_KeyboardEvent& key) override;
  bool Done() const override { return done_; }
  int Chosen() const { return chosen_; }  // -1 for Cancel

 private:
  std::string caption_, ok_, cancel_;
  std::vector<std::string> items_;
  int id_;
  int selected_;
  int chosen_ = -1;
  bool done_ = false;
};

}  // namespace talemill::platform
