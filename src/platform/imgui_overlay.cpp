#include "platform/imgui_overlay.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>

#include "platform/imgui_glyph_ranges.h"

namespace talemill::platform {

namespace {

constexpr int kSmallFontPixels = 12;
constexpr int kLargeFontPixels = 16;
constexpr int kSettleFrames = 3;
constexpr uint64_t kFrameMs = 16;  // popups size themselves on their first frame and show on the next

// The file of the Japanese gothic face the overlay uses; empty when none is installed.
std::string OverlayFontFile() {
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

bool IsInput(Uint32 type) {
  switch (type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return true;
    default: return false;
  }
}

}  // namespace

ImGuiOverlay::ImGuiOverlay(SdlWindow& win) : win_(win) {
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game may set its own cursor
  ImGui::StyleColorsLight();
  ImGuiStyle& style = ImGui::GetStyle();
  style.FrameRounding = 0.0f;
  style.WindowRounding = 0.0f;
  style.ItemSpacing.x = 5.0f;  // the whole bar fits in 640 pixels
  style.WindowBorderSize = 1.0f;
  framePadding_ = static_cast<int>(style.FramePadding.y);

  fontFile_ = OverlayFontFile();
  if (!fontFile_.empty()) ranges_ = Cp932GlyphRanges();
  LoadFont(FontPixelsFor(win_));

  ImGui_ImplSDL2_InitForSDLRenderer(win_.window);
  ImGui_ImplSDLRenderer_Init(win_.renderer);
  ImGui::SetCurrentContext(previous);
}

ImGuiOverlay::~ImGuiOverlay() {
  ImGui::SetCurrentContext(context_);
  panels_.clear();
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

// The text size: at scale 1 the size a desktop gives its menus, where the whole bar must fit in
// 640 pixels; larger on a scaled window or a full display.
int ImGuiOverlay::FontPixelsFor(const SdlWindow& win) {
  return win.fullScreen || win.scale > 1 ? kLargeFontPixels : kSmallFontPixels;
}

int ImGuiOverlay::BarHeight() const { return FontPixelsFor(win_) + 2 * framePadding_; }

void ImGuiOverlay::SetMenu(const std::vector<MenuEntry>& bar) {
  bar_.SetMenu(bar);
  framesWanted_ = kSettleFrames;
}

void ImGuiOverlay::WantFrame() { framesWanted_ = std::max(framesWanted_, 1); }

void ImGuiOverlay::SetMenuShown(bool shown) {
  bar_.SetShown(shown);
  framesWanted_ = kSettleFrames;
}

void ImGuiOverlay::LoadFont(int pixels) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  if (!fontFile_.empty()) {
    ImFontConfig config;
    config.OversampleH = 1;  // a small atlas: the text is drawn at one size only
    config.OversampleV = 1;
    config.PixelSnapH = true;
    io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), static_cast<float>(pixels), &config,
                                 reinterpret_cast<const ImWchar*>(ranges_.data()));
  }
  if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
  fontPixels_ = pixels;
}

void ImGuiOverlay::PushPanel(std::unique_ptr<ImGuiPanel> panel) {
  panels_.push_back(std::move(panel));
  pressTaken_ = false;
  framesWanted_ = kSettleFrames;
}

void ImGuiOverlay::PopPanel() {
  if (!panels_.empty()) panels_.pop_back();
  framesWanted_ = kSettleFrames;
}

bool ImGuiOverlay::FrameDue() const { return MsUntilFrame() == 0; }

int ImGuiOverlay::MsUntilFrame() const {
  if (framesWanted_ <= 0) return -1;
  const uint64_t since = SDL_GetTicks64() - lastFrameMs_;
  return since >= kFrameMs ? 0 : static_cast<int>(kFrameMs - since);
}

// The SDL back end of the library reads the pointer only while the window has the keyboard
// focus or SDL knows it hovers; the window's own mouse events are the surer source.
void ImGuiOverlay::TrackMouse(const SDL_Event& e) {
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

// While a panel is open the game sees no input at all, as a modal box disables its owner.
bool ImGuiOverlay::TakeWhileModal(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN) panels_.back()->OnKey(e.key);
  return IsInput(e.type);
}

bool ImGuiOverlay::HandleSdlEvent(const SDL_Event& e) {
  ImGui::SetCurrentContext(context_);
  const bool swallowed = !panels_.empty() && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
                         panels_.back()->SwallowsKey(e.key.keysym.sym);
  if (!swallowed) ImGui_ImplSDL2_ProcessEvent(&e);
  framesWanted_ = kSettleFrames;
  TrackMouse(e);
  if (!panels_.empty()) return TakeWhileModal(e);
  const bool overDebug = debug_.Contains(mouseX_, mouseY_);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      pressTaken_ = bar_.PopupOpen() || OverBar(e.button.y) || overDebug;
      return pressTaken_;
    case SDL_MOUSEBUTTONUP: {
      const bool taken = pressTaken_ || bar_.PopupOpen() || OverBar(e.button.y) || overDebug;
      pressTaken_ = false;
      return taken;
    }
    // An open menu holds the mouse, as a desktop menu does: otherwise, in full screen, moving
    // down to its items would hide the bar (and the menu with it).
    case SDL_MOUSEWHEEL: return bar_.PopupOpen() || overDebug;
    case SDL_MOUSEMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return bar_.PopupOpen();
    default: return false;
  }
}

void ImGuiOverlay::Render(SDL_Renderer*) {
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
  bar_.Draw(panels_.empty());
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(win_.renderer, &outW, &outH);
  debug_.Draw(panels_.empty(), static_cast<float>(outH));
  for (size_t i = 0; i < panels_.size(); ++i) panels_[i]->Draw(i + 1 == panels_.size());
  if (bar_.PopupOpen()) framesWanted_ = std::max(framesWanted_, 1);
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace talemill::platform
