#include "platform/imgui_menu_bar.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <cfloat>

#include "platform/cp932.h"
#include "platform/imgui_glyph_ranges.h"

namespace talemill::platform {

namespace {

constexpr int kSmallFontPixels = 12;
constexpr int kLargeFontPixels = 16;
constexpr int kSettleFrames = 3;
constexpr uint64_t kFrameMs = 16;  // popups size themselves on their first frame and show on the next

// The file of the Japanese gothic face the captions use; empty when none is installed.
std::string MenuFontFile() {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();  // our own, released below
  if (!config) return file;
  for (const char* family : {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP", "Droid Sans Fallback"}) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* name = nullptr;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
        std::string(reinterpret_cast<const char*>(name)) == family &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    if (!file.empty()) break;
  }
  FcConfigDestroy(config);
  return file;
}

}  // namespace

ImGuiMenuBar::ImGuiMenuBar(SdlWindow& win) : win_(win) {
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game may set its own cursor
  ImGui::StyleColorsLight();
  ImGui::GetStyle().FrameRounding = 0.0f;
  ImGui::GetStyle().ItemSpacing.x = 5.0f;  // the whole bar fits in 640 pixels
  framePadding_ = static_cast<int>(ImGui::GetStyle().FramePadding.y);

  fontFile_ = MenuFontFile();
  if (!fontFile_.empty()) ranges_ = Cp932GlyphRanges();
  LoadFont(FontPixelsFor(win_));

  ImGui_ImplSDL2_InitForSDLRenderer(win_.window);
  ImGui_ImplSDLRenderer_Init(win_.renderer);
  ImGui::SetCurrentContext(previous);
}

// The captions' size: a Windows menu font's size in a window at scale 1, where the whole bar
// must fit in 640 pixels; larger on a scaled window or a full display.
int ImGuiMenuBar::FontPixelsFor(const SdlWindow& win) {
  return win.fullScreen || win.scale > 1 ? kLargeFontPixels : kSmallFontPixels;
}

int ImGuiMenuBar::Height() const {
  return FontPixelsFor(win_) + 2 * framePadding_;
}

void ImGuiMenuBar::LoadFont(int pixels) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  if (!fontFile_.empty()) {
    ImFontConfig config;
    config.OversampleH = 1;  // a small atlas: the captions are drawn at one size only
    config.OversampleV = 1;
    config.PixelSnapH = true;
    io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), static_cast<float>(pixels), &config,
                                 reinterpret_cast<const ImWchar*>(ranges_.data()));
  }
  if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
  fontPixels_ = pixels;
}

ImGuiMenuBar::~ImGuiMenuBar() {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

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
  framesWanted_ = kSettleFrames;
}

void ImGuiMenuBar::SetShown(bool shown) {
  shown_ = shown;
  framesWanted_ = kSettleFrames;
}

bool ImGuiMenuBar::FrameDue() const { return framesWanted_ > 0 && SDL_GetTicks64() - lastFrameMs_ >= kFrameMs; }

bool ImGuiMenuBar::TakeChosen(int& command) {
  if (chosen_.empty()) return false;
  command = chosen_.front();
  chosen_.pop_front();
  return true;
}

// The SDL back end of the library reads the pointer only while the window has the keyboard
// focus or SDL knows it hovers; the window's own mouse events are the surer source.
void ImGuiMenuBar::TrackMouse(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    mouseX_ = static_cast<float>(e.motion.x);
    mouseY_ = static_cast<float>(e.motion.y);
  } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    mouseX_ = static_cast<float>(e.button.x);
    mouseY_ = static_cast<float>(e.button.y);
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) {
    mouseX_ = mouseY_ = -FLT_MAX;
  }
}

bool ImGuiMenuBar::HandleSdlEvent(const SDL_Event& e) {
  ImGui::SetCurrentContext(context_);
  ImGui_ImplSDL2_ProcessEvent(&e);
  framesWanted_ = kSettleFrames;
  TrackMouse(e);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      pressTaken_ = popupOpen_ || OverBar(e.button.y);
      return pressTaken_;
    case SDL_MOUSEBUTTONUP: {
      const bool taken = pressTaken_ || popupOpen_ || OverBar(e.button.y);
      pressTaken_ = false;
      return taken;
    }
    // An open menu holds the mouse, as a desktop menu does: otherwise, in full screen, moving
    // down to its items would hide the bar (and the menu with it).
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: return popupOpen_;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return popupOpen_;
    default: return false;
  }
}

void ImGuiMenuBar::DrawItems(const std::vector<Item>& items) {
  int id = 0;
  for (const Item& item : items) {
    ImGui::PushID(id++);
    if (item.popup) {
      if (ImGui::BeginMenu(item.caption.c_str())) {
        DrawItems(item.children);
        ImGui::EndMenu();
      }
    } else if (ImGui::MenuItem(item.caption.c_str(), nullptr, item.ticked)) {
      chosen_.push_back(item.command);
    }
    ImGui::PopID();
  }
}

void ImGuiMenuBar::Render(SDL_Renderer*) {
  ImGui::SetCurrentContext(context_);
  if (FontPixelsFor(win_) != fontPixels_) {
    LoadFont(FontPixelsFor(win_));
    ImGui_ImplSDLRenderer_DestroyFontsTexture();  // made again from the new atlas by the next frame
  }
  if (framesWanted_ > 0) --framesWanted_;
  lastFrameMs_ = SDL_GetTicks64();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::GetIO().MousePos = ImVec2(mouseX_, mouseY_);
  ImGui::NewFrame();
  popupOpen_ = false;
  if (shown_ && ImGui::BeginMainMenuBar()) {
    DrawItems(items_);
    ImGui::EndMainMenuBar();
  }
  popupOpen_ = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
  if (popupOpen_) framesWanted_ = std::max(framesWanted_, 1);
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace talemill::platform
