/*
 * Draws four modal panels and records what the player did in them. Each constructor converts the
 * request's Shift-JIS texts to UTF-8; after that OnKey and Draw both feed the same flags, which
 * the caller reads through Done and the getters. TakeSubmitted, TakeMoved and TakeEnd clear their
 * flag as they report it, so an input dialog or text field that is not finished simply goes on.
 * Draw's `top` marks the one panel that may take focus and answers; the others are still drawn.
 */
#include "platform/imgui_dialogs.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>

#include "platform/cp932.h"

namespace talemill::platform {

namespace {

constexpr size_t kEditBytes = 1024;  // UTF-8 room for more than the 255 Shift-JIS bytes an answer keeps
constexpr ImGuiWindowFlags kDialogFlags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;

// A dialog's window, centred in the window's work area (below the menu bar) until moved.
bool BeginDialog(const std::string& caption, int id, bool top, bool* open = nullptr) {
  const ImGuiViewport* view = ImGui::GetMainViewport();
  // Appearing, not Always: the position is set only when the dialog comes up, so the player can
  // drag it afterwards. The pivot of 0.5 puts the dialog's middle, not its corner, on that point.
  ImGui::SetNextWindowPos(ImVec2(view->WorkPos.x + view->WorkSize.x / 2, view->WorkPos.y + view->WorkSize.y / 2),
                          ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (top) ImGui::SetNextWindowFocus();
  if (!top) ImGui::BeginDisabled();
  // The id after ### alone identifies the window, so two dialogs with the same caption do not
  // share their state.
  const std::string name = (caption.empty() ? std::string(" ") : caption) + "###dialog" + std::to_string(id);
  return ImGui::Begin(name.c_str(), open, kDialogFlags);
}

// Must get the same `top` as BeginDialog, or BeginDisabled and EndDisabled no longer pair up. End
// is called whatever Begin returned, as the library demands.
void EndDialog(bool top) {
  ImGui::End();
  if (!top) ImGui::EndDisabled();
}

// Frames the item submitted last, so it has to be called directly after the widget it marks.
void Focused(bool focused) {
  if (!focused) return;
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2),
                                      IM_COL32(30, 60, 160, 255), 0.0f, 0, 2.0f);
}

}  // namespace

// --- the text input dialog ----------------------------------------------------------------

ImGuiInputDialog::ImGuiInputDialog(int id, const InputDialogRequest& request)
    : caption_(SjisToUtf8(request.captionSjis)), prompt_(SjisToUtf8(request.promptSjis)), buffer_(kEditBytes, '\0'),
      id_(id), cancellable_(request.cancellable), editWidth_(static_cast<float>(request.editWidth)),
      editHeight_(static_cast<float>(request.editHeight)) {
  const std::string start = SjisToUtf8(request.defaultSjis);
  // The buffer starts zeroed and at most 1023 of its 1024 bytes are filled, so a terminating zero
  // always remains.
  std::memcpy(buffer_.data(), start.data(), std::min(start.size(), kEditBytes - 1));
}

// Clearing submitted_ makes Done false again unless the dialog was cancelled or finished, which
// lets the player correct a refused answer.
bool ImGuiInputDialog::TakeSubmitted(std::string& utf8) {
  if (!submitted_) return false;
  submitted_ = false;
  focusEdit_ = true;  // after a refusal the player types on
  utf8 = buffer_.data();
  return true;
}

void ImGuiInputDialog::OnKey(const SDL_KeyboardEvent& key) {
  // A held key's repeats do not count, so an Escape still down from before cannot cancel the
  // dialog.
  if (key.keysym.sym == SDLK_ESCAPE && key.repeat == 0 && cancellable_) cancelled_ = true;
}

void ImGuiInputDialog::Draw(bool top) {
  BeginDialog(caption_, id_, top);
  const float font = ImGui::GetFontSize();
  ImGui::TextUnformatted(prompt_.c_str());
  const float width = editWidth_ > 0 ? editWidth_ : font * 24;
  // The request waits until the dialog is on top. SetKeyboardFocusHere acts on the next widget, so
  // it must stay ahead of the edit box.
  if (focusEdit_ && top) {
    ImGui::SetKeyboardFocusHere();
    focusEdit_ = false;
  }
  ImGui::PushItemWidth(width);
  bool give = false;
  const std::string label = "##edit" + std::to_string(id_);
  // More than two text lines of height select the multi-line box: with a 12 pixel font, 24 still
  // gives the single line and 25 the multi-line one.
  if (editHeight_ > font * 2) {
    give = ImGui::InputTextMultiline(label.c_str(), buffer_.data(), buffer_.size(), ImVec2(width, editHeight_),
                                     ImGuiInputTextFlags_EnterReturnsTrue);
  } else {
    give = ImGui::InputText(label.c_str(), buffer_.data(), buffer_.size(), ImGuiInputTextFlags_EnterReturnsTrue);
  }
  ImGui::PopItemWidth();
  // The input method's candidates appear at the edit box.
  const ImVec2 at = ImGui::GetItemRectMin(), size = ImGui::GetItemRectSize();
  SDL_Rect rect{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(size.x), static_cast<int>(size.y)};
  if (top) SDL_SetTextInputRect(&rect);
  ImGui::SameLine();
  if (ImGui::Button(Utf8(u8"決定"), ImVec2(font * 4, 0))) give = true;
  EndDialog(top);
  if (give && top) submitted_ = true;
}

// --- the slider dialogs ---------------------------------------------------------------------

ImGuiSliderDialog::ImGuiSliderDialog(int id, const SliderDialogRequest& request)
    : caption_(SjisToUtf8(request.captionSjis)), title_(SjisToUtf8(request.titleSjis)),
      lowEnd_(SjisToUtf8(request.lowEndSjis)), highEnd_(SjisToUtf8(request.highEndSjis)), id_(id) {
  // The ends may come in either order and the value may lie outside them: min 10, max 0, value 12
  // becomes the range 0 to 10 with value 10. values_ and sliders_ share their indices.
  for (const SliderSpec& s : request.sliders) {
    sliders_.push_back({SjisToUtf8(s.labelSjis), std::min(s.min, s.max), std::max(s.min, s.max), s.enabled, s.vertical});
    values_.push_back(std::clamp(s.value, sliders_.back().min, sliders_.back().max));
  }
  while (focus_ < sliders_.size() && !sliders_[focus_].enabled) ++focus_;
}

bool ImGuiSliderDialog::TakeMoved() {
  const bool moved = moved_;
  moved_ = false;
  return moved;
}

// Stops at the range's ends and reports only real moves: in 0 to 100, a step of 10 from 95 gives
// 100, and the next one leaves moved_ alone. focus_ equals sliders_.size() when no slider was
// enabled at the start, hence the first test.
void ImGuiSliderDialog::Step(int by) {
  if (focus_ >= sliders_.size() || !sliders_[focus_].enabled) return;
  const int next = std::clamp(values_[focus_] + by, sliders_[focus_].min, sliders_[focus_].max);
  if (next == values_[focus_]) return;
  values_[focus_] = next;
  moved_ = true;
}

void ImGuiSliderDialog::OnKey(const SDL_KeyboardEvent& key) {
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE: closed_ = true; break;
    case SDLK_TAB:
      // Bounded by the number of sliders, so it ends even if none is enabled; a single enabled
      // slider gets the focus back.
      for (size_t n = 0; n < sliders_.size(); ++n) {
        focus_ = (focus_ + 1) % sliders_.size();
        if (sliders_[focus_].enabled) break;
      }
      break;
    case SDLK_LEFT:
    case SDLK_UP: Step(-1); break;
    case SDLK_RIGHT:
    case SDLK_DOWN: Step(1); break;
    case SDLK_PAGEUP: Step(-10); break;
    case SDLK_PAGEDOWN: Step(10); break;
    default: break;
  }
}

void ImGuiSliderDialog::Draw(bool top) {
  bool open = true;
  BeginDialog(caption_, id_, top, &open);
  const float font = ImGui::GetFontSize();
  if (!title_.empty()) ImGui::TextUnformatted(title_.c_str());
  for (size_t i = 0; i < sliders_.size(); ++i) {
    Slider& s = sliders_[i];
    // Sliders of one kind share a label, so the index keeps their ids apart.
    ImGui::PushID(static_cast<int>(i));
    if (!s.enabled) ImGui::BeginDisabled();
    // The widget edits a copy; values_ takes it over below only if the dialog is on top and the
    // number really changed.
    int v = values_[i];
    bool changed = false;
    if (s.vertical) {
      if (i > 0) ImGui::SameLine();
      ImGui::BeginGroup();
      // The minimum at the top: the library puts the range's second end there.
      changed = ImGui::VSliderInt("##v", ImVec2(font * 2.5f, font * 7), &v, s.max, s.min, "");
      // Before the label, which would otherwise be the last item and get the frame.
      Focused(top && i == focus_);
      ImGui::TextUnformatted(s.label.c_str());
      ImGui::EndGroup();
    } else {
      ImGui::TextUnformatted(lowEnd_.c_str());
      ImGui::SameLine();
      ImGui::PushItemWidth(font * 14);
      changed = ImGui::SliderInt("##h", &v, s.min, s.max, "%d");
      ImGui::PopItemWidth();
      Focused(top && i == focus_);
      ImGui::SameLine();
      ImGui::TextUnformatted(highEnd_.c_str());
    }
    if (!s.enabled) ImGui::EndDisabled();
    ImGui::PopID();
    if (changed && top && v != values_[i]) {
      values_[i] = v;
      focus_ = i;
      moved_ = true;
    }
  }
  EndDialog(top);
  if (!open) closed_ = true;
}

// --- the text field ---------------------------------------------------------------------------

ImGuiTextField::ImGuiTextField(int id, const TextFieldRequest& request, float x, float y, float width, float height,
                               float fontPixels)
    : buffer_(kEditBytes, '\0'), id_(id), x_(x), y_(y), width_(width), height_(height), fontPixels_(fontPixels) {
  const std::string start = SjisToUtf8(request.textSjis);
  std::memcpy(buffer_.data(), start.data(), std::min(start.size(), kEditBytes - 1));
}

// Hands out the text and the reason together, then asks for the keyboard focus again in case the
// field goes on.
bool ImGuiTextField::TakeEnd(std::string& utf8, FieldEnd& how) {
  if (!ended_) return false;
  ended_ = false;
  focus_ = true;
  utf8 = buffer_.data();
  how = how_;
  return true;
}

void ImGuiTextField::OnKey(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0) return;
  if (key.keysym.sym == SDLK_TAB) {
    how_ = FieldEnd::Tab;
    ended_ = true;
  } else if (key.keysym.sym == SDLK_ESCAPE) {
    // A zero first byte means the field is empty, so with text in it the first Escape clears and
    // the second ends.
    if (buffer_[0] != '\0') {
      std::fill(buffer_.begin(), buffer_.end(), '\0');  // Escape empties a field that holds text
      focus_ = true;
    } else {
      how_ = FieldEnd::Escape;
      ended_ = true;
    }
  }
}

void ImGuiTextField::Draw(bool top) {
  // Set on every frame, which ties the field to its place in the picture.
  ImGui::SetNextWindowPos(ImVec2(x_, y_), ImGuiCond_Always);
  ImGui::SetNextWindowSize(ImVec2(width_, height_), ImGuiCond_Always);
  if (top) ImGui::SetNextWindowFocus();
  // Both pushes are undone together by PopStyleVar(2) after End.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  const std::string name = "##field" + std::to_string(id_);
  ImGui::Begin(name.c_str(), nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBackground);
  // GetFontSize already includes the scale set on the last frame, so that scale is multiplied back
  // in. For 24 pixels from a 12 pixel font the first frame gives 24 / 12 * 1 = 2 and the next 24 /
  // 24 * 2 = 2; without the factor it would fall back to 1.
  if (fontPixels_ > 0) ImGui::SetWindowFontScale(fontPixels_ / ImGui::GetFontSize() * ImGui::GetCurrentWindow()->FontWindowScale);
  if (focus_ && top) {
    ImGui::SetKeyboardFocusHere();
    focus_ = false;
  }
  ImGui::PushItemWidth(width_);
  if (ImGui::InputText("##text", buffer_.data(), buffer_.size(), ImGuiInputTextFlags_EnterReturnsTrue) && top) {
    how_ = FieldEnd::Enter;
    ended_ = true;
  }
  ImGui::PopItemWidth();
  // Asked before End, while the field is still the current window. The flag is needed because the
  // edit box being typed in is the active item and would otherwise make the test false.
  const bool inside = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
  ImGui::End();
  ImGui::PopStyleVar(2);
  if (top && !inside && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    how_ = FieldEnd::Click;
    ended_ = true;
  }
}

// --- the list dialog ------------------------------------------------------------------------

ImGuiListDialog::ImGuiListDialog(int id, const ListDialogRequest& request)
    : caption_(SjisToUtf8(request.captionSjis)), ok_(SjisToUtf8(request.okSjis)), cancel_(SjisToUtf8(request.cancelSjis)),
      id_(id), selected_(request.selected) {
  for (const std::string& item : request.itemsSjis) items_.push_back(SjisToUtf8(item));
  // An empty list has no choice, -1; otherwise the index is brought into range: with three items,
  // 7 becomes 2 and -1 becomes 0.
  selected_ = items_.empty() ? -1 : std::clamp(selected_, 0, static_cast<int>(items_.size()) - 1);
}

void ImGuiListDialog::OnKey(const SDL_KeyboardEvent& key) {
  const int count = static_cast<int>(items_.size());
  switch (key.keysym.sym) {
    case SDLK_UP: selected_ = std::max(0, selected_ - 1); break;
    case SDLK_DOWN: selected_ = std::min(count - 1, selected_ + 1); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      chosen_ = selected_;
      done_ = true;
      break;
    case SDLK_ESCAPE:
      chosen_ = -1;
      done_ = true;
      break;
    default: break;
  }
}

void ImGuiListDialog::Draw(bool top) {
  bool open = true;
  BeginDialog(caption_, id_, top, &open);
  const float font = ImGui::GetFontSize();
  if (ImGui::BeginListBox("##list", ImVec2(font * 12, font * 6))) {
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
      // A click only moves the choice; chosen_ is set when the dialog ends.
      if (ImGui::Selectable(items_[static_cast<size_t>(i)].c_str(), i == selected_)) selected_ = i;
    }
    ImGui::EndListBox();
  }
  if (ImGui::Button(ok_.c_str(), ImVec2(font * 5, 0)) && top) {
    chosen_ = selected_;
    done_ = true;
  }
  ImGui::SameLine();
  if (ImGui::Button(cancel_.c_str(), ImVec2(font * 5, 0)) && top) {
    chosen_ = -1;
    done_ = true;
  }
  EndDialog(top);
  // The title bar's close box counts as Cancel.
  if (!open) {
    chosen_ = -1;
    done_ = true;
  }
}

}  // namespace talemill::platform
