/*
 * Draws a message box with ImGui and turns keys or clicks into one answer. Draw lays out the icon,
 * the wrapped text and the button row for one frame, while OnKey handles SDL key presses between
 * frames. Both routes end in Choose, which stores the answer and marks the box answered. They
 * share focus_, the index of the button that OnKey moves and DrawButtons outlines.
 */
#include "platform/imgui_box.h"

#include "platform/cp932.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace talemill::platform {

namespace {

constexpr float kMargin = 8.0f;          // between the box and the window's edge
constexpr float kLineCharacters = 34.0f;  // a wrapped line holds about this many full-width characters
constexpr float kButtonCharacters = 6.0f;

// A null mark means no icon. DrawIcon measures and draws the mark unchecked, so Draw calls it only
// when the icon is not None.
struct IconLook {
  ImU32 colour;
  const char* mark;
};

IconLook LookOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return {IM_COL32(200, 40, 40, 255), Utf8(u8"×")};
    case BoxIcon::Question: return {IM_COL32(40, 90, 190, 255), "?"};
    case BoxIcon::Information: return {IM_COL32(40, 90, 190, 255), "i"};
    case BoxIcon::Warning: return {IM_COL32(220, 160, 0, 255), "!"};
    case BoxIcon::None: break;
  }
  return {0, nullptr};
}

}  // namespace

// The order matters: the first button is the affirmative one and the last is what Escape chooses.
// The list must not be empty, because OnKey takes remainders by its size and reads its last entry.
std::vector<std::pair<const char*, BoxAnswer>> BoxButtonLabels(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok: return {{"OK", BoxAnswer::Ok}};
    case BoxButtons::YesNo: return {{Utf8(u8"はい"), BoxAnswer::Yes}, {Utf8(u8"いいえ"), BoxAnswer::No}};
    case BoxButtons::OkCancel: return {{"OK", BoxAnswer::Ok}, {Utf8(u8"キャンセル"), BoxAnswer::Cancel}};
  }
  return {{"OK", BoxAnswer::Ok}};
}

// Gives the same answer as the last entry of BoxButtonLabels, so the two must change together.
BoxAnswer NegativeAnswer(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::YesNo: return BoxAnswer::No;
    case BoxButtons::OkCancel: return BoxAnswer::Cancel;
  }
  return BoxAnswer::Ok;
}

ImGuiBox::ImGuiBox(int id, std::string title, std::string text, BoxButtons buttons, BoxIcon icon)
    : title_(std::move(title)), text_(std::move(text)), icon_(icon), buttons_(BoxButtonLabels(buttons)), id_(id) {
  if (title_.empty()) title_ = " ";
}

// Only records the choice; a later call replaces an earlier one.
void ImGuiBox::Choose(BoxAnswer a) {
  answer_ = a;
  answered_ = true;
}

void ImGuiBox::OnKey(const SDL_KeyboardEvent& key) {
  const int n = static_cast<int>(buttons_.size());
  const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      // Repeats are ignored, so a key still held down from before the box appeared does not answer
      // it.
      if (key.repeat == 0) Choose(buttons_[static_cast<size_t>(focus_)].second);
      break;
    case SDLK_ESCAPE:
      // With a single OK button this answers Ok.
      if (key.repeat == 0) Choose(buttons_.back().second);
      break;
    case SDLK_LEFT:
    // Adding n first keeps the remainder from going negative: with two buttons, 0 steps back to 1.
    case SDLK_UP: focus_ = (focus_ + n - 1) % n; break;
    case SDLK_RIGHT:
    case SDLK_DOWN: focus_ = (focus_ + 1) % n; break;
    case SDLK_TAB: focus_ = (focus_ + (shift ? n - 1 : 1)) % n; break;
    default: break;
  }
}

void ImGuiBox::DrawIcon(float size) {
  const IconLook look = LookOf(icon_);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // Draw list calls do not move the layout cursor, so this reserves the icon's room; the position
  // has to be read before it.
  ImGui::Dummy(ImVec2(size, size));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 centre(at.x + size / 2, at.y + size / 2);
  draw->AddCircleFilled(centre, size / 2, look.colour);
  ImFont* font = ImGui::GetFont();
  const float markSize = size * 0.7f;
  // Measured at the mark's own size, not the current font size, or it would sit off centre.
  const ImVec2 mark = font->CalcTextSizeA(markSize, FLT_MAX, 0.0f, look.mark);
  draw->AddText(font, markSize, ImVec2(centre.x - mark.x / 2, centre.y - mark.y / 2), IM_COL32_WHITE, look.mark);
}

void ImGuiBox::DrawButtons() {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float width = ImGui::GetFontSize() * kButtonCharacters;
  const float total = width * static_cast<float>(buttons_.size()) +
                      style.ItemSpacing.x * static_cast<float>(buttons_.size() - 1);
  // With a font size of 16 and a spacing of 8, two buttons take 96 * 2 + 8 = 200, so a window 400
  // wide starts them at 100. A row too wide for the window starts at the padding.
  ImGui::SetCursorPosX(std::max(style.WindowPadding.x, (ImGui::GetWindowWidth() - total) / 2));
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (i > 0) ImGui::SameLine();
    const bool focused = static_cast<int>(i) == focus_;
    if (focused) {
      // Both pushes are undone after the button, under the same condition, to keep ImGui's style
      // stacks balanced.
      ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
      ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(30, 60, 160, 255));
    }
    if (ImGui::Button(buttons_[i].first, ImVec2(width, 0))) Choose(buttons_[i].second);
    if (focused) {
      ImGui::PopStyleColor();
      ImGui::PopStyleVar();
    }
  }
}

void ImGuiBox::Draw(bool top) {
  const ImGuiViewport* view = ImGui::GetMainViewport();
  const ImGuiStyle& style = ImGui::GetStyle();
  const float font = ImGui::GetFontSize();
  const ImVec2 most(std::max(view->WorkSize.x - 2 * kMargin, font * 8), std::max(view->WorkSize.y - 2 * kMargin, font * 6));
  // Set on each frame with a centred pivot, so the box stays in the middle when its size or the
  // window's changes.
  ImGui::SetNextWindowPos(ImVec2(view->WorkPos.x + view->WorkSize.x / 2, view->WorkPos.y + view->WorkSize.y / 2),
                          ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSizeConstraints(ImVec2(font * 12, 0), most);
  if (top) ImGui::SetNextWindowFocus();
  // ImGui takes the window's identity from the part after ###, so boxes with equal titles stay
  // separate as long as their ids differ.
  const std::string name = title_ + "###box" + std::to_string(id_);
  // A box that is not on top is still drawn but takes no clicks; the matching EndDisabled comes
  // after End.
  if (!top) ImGui::BeginDisabled();
  ImGui::Begin(name.c_str(), nullptr,
               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                   ImGuiWindowFlags_NoScrollbar);
  const float iconSize = icon_ == BoxIcon::None ? 0.0f : font * 2;
  const float iconRoom = iconSize > 0 ? iconSize + style.ItemSpacing.x : 0.0f;
  // The scrollbar's width is taken off even when none is shown, so the wrapping does not depend on
  // whether the text scrolls. At a font size of 16 the line limit is 544 pixels.
  const float wrap = std::max(font * 4, std::min(font * kLineCharacters, most.x - 2 * style.WindowPadding.x - iconRoom -
                                                                             style.ScrollbarSize));
  const ImVec2 textSize = ImGui::CalcTextSize(text_.c_str(), nullptr, false, wrap);
  // What the title bar, the button row and the paddings leave for the text.
  const float fixed = ImGui::GetFrameHeight() * 2 + style.ItemSpacing.y * 2 + style.WindowPadding.y * 2;
  const float room = std::max(font * 2, most.y - fixed);
  const bool scrolls = textSize.y > room;
  // Never lower than the icon beside it, so a one-line text does not cut the row short.
  const float textHeight = std::max(scrolls ? room : textSize.y, iconSize);
  if (iconSize > 0) {
    DrawIcon(iconSize);
    ImGui::SameLine();
  }
  ImGui::BeginChild("text", ImVec2(textSize.x + 1 + (scrolls ? style.ScrollbarSize : 0.0f), textHeight), false,
                    scrolls ? 0 : ImGuiWindowFlags_NoScrollbar);
  ImGui::PushTextWrapPos(wrap);
  // Unformatted, so a percent sign in the text is shown as it is.
  ImGui::TextUnformatted(text_.c_str());
  ImGui::PopTextWrapPos();
  // Has to come before EndChild, since the scroll calls act on the current window, here the text's
  // child. A step of 0.8 of the visible height keeps a fifth of the old view on screen.
  if (top && scrolls) {
    // The keys that scroll a long text; the arrows stay with the buttons.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_PageDown))) ImGui::SetScrollY(ImGui::GetScrollY() + room * 0.8f);
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_PageUp))) ImGui::SetScrollY(ImGui::GetScrollY() - room * 0.8f);
  }
  ImGui::EndChild();
  ImGui::Spacing();
  DrawButtons();
  // ImGui wants End, like EndChild, whatever the Begin call returned, so neither result is tested.
  ImGui::End();
  if (!top) ImGui::EndDisabled();
}

}  // namespace talemill::platform
