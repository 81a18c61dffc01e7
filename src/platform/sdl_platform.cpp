// The window back end: an SDL window showing the screen surface, SDL input turned into the
// engine's events, message boxes drawn in the window. Without a display it goes on with SDL's dummy driver.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <deque>
#include <vector>

#include "core/surface.h"
#include "platform/cp932.h"
#include "platform/fullscreen.h"
#include "platform/imgui_box.h"
#include "platform/imgui_dialogs.h"
#include "platform/imgui_overlay.h"
#include "platform/sdl_menu.h"
#include "platform/sdl_window.h"

namespace talemill::platform {

namespace {

// Milliseconds between Timer events. Each next deadline is counted from the moment the last event
// was delivered, not from the deadline it had, so a late poll gives one event and no burst: due at
// 1000 and polled at 1100, it fires once and is next due at 1130.
constexpr uint64_t kTimerPeriodMs = 30;

// An empty variable counts as unset, so DISPLAY="" is treated like no DISPLAY at all.
bool Unset(const char* name) {
  const char* v = std::getenv(name);
  return !v || !*v;
}

// Starts SDL video; when no display can be used, says so and goes on with the dummy driver.
bool InitVideo(bool& dummy, std::string& error) {
  // Only when all three variables are unset is the real start skipped. If SDL_VIDEODRIVER is set,
  // its driver is tried even without a display. The first two branches only choose the dummy
  // driver and fall through to the second start below; the last one has already started video and
  // returns.
  if (Unset("SDL_VIDEODRIVER") && Unset("DISPLAY") && Unset("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "talemill: warning: no display ($DISPLAY is not set); going on without a visible window\n");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "talemill: warning: no video device (%s); going on without a visible window\n",
                 SDL_GetError());
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  } else {
    const char* driver = SDL_GetCurrentVideoDriver();
    // A user can ask for an invisible driver through the environment. It starts without error, so
    // it has to be recognised by name for `dummy` to be right.
    dummy = driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0);
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    dummy = true;
    return true;
  }
  error = std::string("cannot start SDL video: ") + SDL_GetError();
  return false;
}

// An OpenGL renderer whose rasteriser is software (Mesa's llvmpipe, softpipe, swrast).
bool RasterizesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // The GL query below makes sense only with an OpenGL renderer. The comparison covers the first
  // six characters, so "opengles2" passes as well as "opengl".
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  // The function is looked up through SDL at run time, so this code needs no GL header or link to
  // a GL library. It reads the context the renderer has just made, so the call belongs right after
  // SDL_CreateRenderer.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  // Searched as substrings, because the renderer string usually carries more than the bare name,
  // such as versions or CPU details.
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (SDL_strstr(name, soft)) return true;
  }
  return false;
}

// Joins three flows around one SdlWindow. Pictures go from the engine's surface through Upload
// into the texture, and Redraw draws the texture with the layers on top. Input goes first to the
// layers, then through Translate to PollEvent. While a dialog is up, ModalTurn takes the place of
// PollEvent and passes only timer and termination events to the modal handler. Open must succeed
// before any other method is used, since most of them take the window and renderer as given.
class SdlPlatform final : public Platform {
 public:
  ~SdlPlatform() override {
    // The layers go first, while the renderer they draw with still exists; the overlay pointer in
    // win_ is dead from here on. After them the order is texture, renderer, window, each before
    // the thing it was made from, and SDL video last.
    layers_.clear();
    if (cursor_) SDL_FreeCursor(cursor_);
    if (win_.texture) SDL_DestroyTexture(win_.texture);
    if (win_.renderer) SDL_DestroyRenderer(win_.renderer);
    if (win_.window) SDL_DestroyWindow(win_.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const Options& opts, std::string& error) {
    win_.scale = opts.scale;
    win_.wantedScale = opts.scale;
    if (!InitVideo(win_.dummyDriver, error)) return false;
    if (!CreateWindow()) {
      // With the dummy driver there is nothing left to fall back to, so the failure is final. With
      // a real driver one more attempt follows.
      if (win_.dummyDriver) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
      }
      std::fprintf(stderr, "talemill: warning: cannot create a window (%s); going on without a visible window\n",
                   SDL_GetError());
      // SDL picks its driver when the video subsystem starts, so it has to be shut down before the
      // hint and the new start can have an effect.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      win_.dummyDriver = true;
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !CreateWindow()) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
      }
    }
    // SDL_TEXTINPUT events arrive only while text input is on, and Translate makes the engine's
    // Text events from them.
    SDL_StartTextInput();
    AttachSdlMenuBar(*this, win_);
    return true;
  }

  SdlWindow& Window() { return win_; }
  void AddLayer(std::unique_ptr<SdlWindowLayer> layer) { layers_.push_back(std::move(layer)); }

  bool IsHeadless() const override { return false; }
  uint64_t NowMs() override { return SDL_GetTicks64(); }
  void SleepMs(int ms) override {
    // The test matters for negative values: cast to Uint32, -1 would become a wait of about 49
    // days.
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }

  // Hands out one event per call, by priority: termination, a menu choice, events kept by
  // DropQueuedInput, fresh SDL events, and last the timer. Kept events come before the SDL queue
  // because they are older, so input stays in order. The timer is reached only when no other event
  // is waiting, so a steady stream of input delays it.
  bool PollEvent(Event& out) override {
    // Reported once in the life of the platform. ModalTurn uses the same flag, so a request
    // already passed to the modal handler is not repeated here.
    if (TerminationRequested() && !terminateSent_) {
      terminateSent_ = true;
      out = Event{};
      out.type = EventType::Terminate;
      return true;
    }
    if (SdlTakeMenuChoice(win_, out)) return true;
    if (!translated_.empty()) {
      out = std::move(translated_.front());
      translated_.pop_front();
      return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // An event used by a layer, or one with no meaning for the engine, does not end the call;
      // the loop goes on until something can be returned or the queue is empty.
      if (LayersTake(e)) continue;
      if (Translate(e, out)) return true;
    }
    if (SdlMenuWantsRedraw(win_)) Redraw();
    if (timerOn_ && SDL_GetTicks64() >= nextTimer_) {
      nextTimer_ = SDL_GetTicks64() + kTimerPeriodMs;
      out = Event{};
      out.type = EventType::Timer;
      return true;
    }
    return false;
  }

  // Reflects the key events translated so far, not the keyboard at this instant: held_ changes
  // only when Translate sees a key go down or up.
  bool KeyHeld(Key k) override { return held_[static_cast<size_t>(k)]; }

  // Everything SDL has queued goes through the window's layers and is translated first, so that
  // a menu or box still sees the releases it owns; of the game's events, those asked for go.
  void DropQueuedInput(unsigned kinds) override {
    SDL_Event e;
    Event ev;
    while (SDL_PollEvent(&e)) {
      if (LayersTake(e)) continue;
      if (Translate(e, ev)) translated_.push_back(std::move(ev));
    }
    std::erase_if(translated_, [kinds](const Event& q) { return IsQueuedInputOf(q, kinds); });
  }

  // Asks SDL for its current button state, unlike KeyHeld, so it does not depend on which events
  // were translated or taken by a layer.
  bool MouseButtonHeld(MouseButton b) override {
    const Uint32 mask = b == MouseButton::Left    ? SDL_BUTTON_LMASK
                        : b == MouseButton::Right ? SDL_BUTTON_RMASK
                                                  : SDL_BUTTON_MMASK;
    return (SDL_GetMouseState(nullptr, nullptr) & mask) != 0;
  }

  void WarpPointer(int x, int y) override {
    if (win_.dummyDriver || !win_.window) return;
    SdlGameToWindow(win_, x, y);
    // The layout works in drawable pixels; the pointer moves in window points.
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(win_.renderer, &ow, &oh);
    SDL_GetWindowSize(win_.window, &ww, &wh);
    // Example: with 2000 drawable pixels across a window 1000 points wide, x = 600 becomes 600 *
    // 1000 / 2000 = 300. Multiplying first keeps the integer division from losing the ratio.
    if (ow > 0 && oh > 0) x = x * ww / ow, y = y * wh / oh;
    SDL_WarpMouseInWindow(win_.window, x, y);
  }

  // A null image, an empty one, or one whose byte count is not width * height * 4 brings back the
  // default cursor. The size check keeps SDL from reading past the end of the pixel data.
  void SetPointerImage(const PointerImage* image) override {
    SDL_Cursor* made = nullptr;
    if (image && image->width > 0 && image->height > 0 &&
        image->rgba.size() == static_cast<size_t>(image->width) * image->height * 4) {
      // The surface borrows the image's pixels without copying them, which is enough because it is
      // freed again before this method returns. The const_cast is there for SDL's signature; the
      // pixels are only read.
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->rgba.data()), image->width,
                                                          image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
      if (s) {
        made = SDL_CreateColorCursor(s, image->hotX, image->hotY);
        SDL_FreeSurface(s);
      }
    }
    // The new cursor is made current before the old one is freed, so the old one is no longer in
    // use when it goes.
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = made;
  }

  void SetScreenSurface(const Surface* screen) override { screen_ = screen; }

  void Present(int x, int y, int w, int h) override {
    // The surface must have exactly the size of the texture, as Upload clips against win_ and not
    // against the surface. On a mismatch nothing is copied, and the picture uploaded last is drawn
    // again.
    if (screen_ && !screen_->Empty() && screen_->width == win_.width && screen_->height == win_.height) {
      // An empty or negative size stands for the whole screen.
      if (w <= 0 || h <= 0) x = 0, y = 0, w = win_.width, h = win_.height;
      Upload(x, y, w, h);
    }
    Redraw();
  }

  void SetScreenSize(int width, int height) override {
    // An unchanged size returns early, which keeps the texture and its picture. Refusing sizes of
    // zero or less also keeps the divisions by win_.width and win_.height in RunTextField valid.
    if (width <= 0 || height <= 0 || (width == win_.width && height == win_.height)) return;
    win_.width = width;
    win_.height = height;
    SdlFitWindow(win_);
    // The texture has the size of the game screen, so it is replaced. The new one is black until
    // the next Present uploads into it.
    MakeTexture();
  }

  void ShowWindow() override {
    SDL_ShowWindow(win_.window);
    SdlFitWindow(win_);  // now with the frame the window manager gave it
    Redraw();
    shown_ = true;
  }

  // The menu bar, full screen and scale (sdl_menu.h, fullscreen.h).
  void SetMenuBar(const std::vector<MenuEntry>& bar) override { SdlSetMenuBar(win_, bar); }
  void SetMenuBarShown(bool shown) override { SdlSetMenuBarShown(win_, shown); }
  bool SetFullScreen(bool on) override { return SdlSetFullScreen(win_, on); }
  void SetWindowScale(int scale) override { SdlSetWindowScale(win_, scale); }
  int WindowScale() const override { return win_.scale; }
  void MinimizeWindow() override { SDL_MinimizeWindow(win_.window); }

  void SetTitle(std::string_view titleSjis) override {
    SDL_SetWindowTitle(win_.window, SjisToUtf8(titleSjis).c_str());
  }

  BoxAnswer MessageBox(std::string_view titleSjis, std::string_view textSjis, BoxButtons buttons,
                       BoxIcon icon) override {
    if (!win_.overlay) {
      // No way to ask (no display): say it on stderr, unless the engine reports it there itself,
      // and take the first button.
      if (icon != BoxIcon::Error) PrintBoxReport(titleSjis, textSjis);
      return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
    }
    auto box = std::make_unique<ImGuiBox>(win_.overlay->NextPanelId(), SjisToUtf8(titleSjis), SjisToUtf8(textSjis),
                                          buttons, icon);
    ImGuiBox& shown = *box;
    // The guard moves the panel into the overlay, so `shown` is valid only as long as the guard
    // lives. The return value is built before the guard's destructor pops the panel. The other
    // dialogs below follow the same pattern.
    const ModalGuard guard(*this, std::move(box));  // the box lives until the answer is read
    while (!shown.Done()) ModalTurn();
    return shown.Answer();
  }

  void SetModalEventHandler(std::function<void(const Event&)> handler) override { modalHandler_ = std::move(handler); }

  void SetDebugWindow(bool open) override {
    if (!win_.overlay) return;
    win_.overlay->DebugWindow().SetOpen(open);
    win_.overlay->WantFrame();
  }
  void SetDebugText(std::string_view textSjis) override {
    if (!win_.overlay) return;
    win_.overlay->DebugWindow().SetText(textSjis);
    win_.overlay->WantFrame();
  }
  bool TakeDebugWindowChange(bool& open, bool& step) override {
    return win_.overlay && win_.overlay->DebugWindow().TakeChange(open, step);
  }

  std::string RunInputDialog(const InputDialogRequest& request,
                             const std::function<bool(const std::string&)>& accept) override {
    if (!win_.overlay) return Platform::RunInputDialog(request, accept);
    auto panel = std::make_unique<ImGuiInputDialog>(win_.overlay->NextPanelId(), request);
    ImGuiInputDialog& dialog = *panel;
    const ModalGuard guard(*this, std::move(panel));
    for (;;) {
      ModalTurn();
      // Cancelling gives the default text back without asking `accept`.
      if (dialog.Cancelled()) return request.defaultSjis;
      std::string typed;
      if (!dialog.TakeSubmitted(typed)) continue;
      const std::string answer = Utf8ToSjis(typed);
      // A refused answer leaves the panel up, and the loop waits for the next submission.
      if (accept(answer)) return answer;
    }
  }

  std::vector<int> RunSliderDialog(const SliderDialogRequest& request,
                                   const std::function<void(const std::vector<int>&)>& moved) override {
    if (!win_.overlay) return Platform::RunSliderDialog(request, moved);
    auto panel = std::make_unique<ImGuiSliderDialog>(win_.overlay->NextPanelId(), request);
    ImGuiSliderDialog& dialog = *panel;
    const ModalGuard guard(*this, std::move(panel));
    while (!dialog.Done()) {
      ModalTurn();
      // Moves are passed on while the dialog is still open, so the caller can react to each
      // change; the final values are returned at the end.
      if (dialog.TakeMoved()) moved(dialog.Values());
    }
    return dialog.Values();
  }

  std::string RunTextField(const TextFieldRequest& request,
                           const std::function<bool(const std::string&, FieldEnd)>& accept) override {
    if (!win_.overlay) return Platform::RunTextField(request, accept);
    // Game coordinates to window pixels, as the picture is drawn now.
    const SDL_Rect game = SdlGameRect(win_);
    // Example: a 640x480 game drawn at 1280x960 from (0, 20) gives sx = sy = 2, so a field at
    // (100, 50) lands at 0 + 100 * 2 = 200 across and 20 + 50 * 2 = 120 down. The font height
    // follows the vertical factor.
    const float sx = static_cast<float>(game.w) / static_cast<float>(win_.width);
    const float sy = static_cast<float>(game.h) / static_cast<float>(win_.height);
    auto panel = std::make_unique<ImGuiTextField>(
        win_.overlay->NextPanelId(), request, static_cast<float>(game.x) + static_cast<float>(request.x) * sx,
        static_cast<float>(game.y) + static_cast<float>(request.y) * sy, static_cast<float>(request.width) * sx,
        static_cast<float>(request.height) * sy, static_cast<float>(request.fontHeight) * sy);
    ImGuiTextField& field = *panel;
    const ModalGuard guard(*this, std::move(panel));
    for (;;) {
      ModalTurn();
      std::string typed;
      FieldEnd how = FieldEnd::Enter;
      if (!field.TakeEnd(typed, how)) continue;
      const std::string text = Utf8ToSjis(typed);
      // There is no separate cancel path: each way of ending the field reaches `accept` through
      // `how`, and a refusal keeps the field open.
      if (accept(text, how)) return text;
    }
  }

  int RunListDialog(const ListDialogRequest& request) override {
    if (!win_.overlay) return Platform::RunListDialog(request);
    auto panel = std::make_unique<ImGuiListDialog>(win_.overlay->NextPanelId(), request);
    ImGuiListDialog& dialog = *panel;
    const ModalGuard guard(*this, std::move(panel));
    while (!dialog.Done()) ModalTurn();
    return dialog.Chosen();
  }

  LocalDateTime Now() override {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime dt;
    // The C library counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    // Weekdays need no shift: 0 is Sunday.
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec;
    dt.weekday = tm.tm_wday;
    return dt;
  }

  uint32_t RandomSeed() override {
    // The fast counter makes two starts within the same second differ; the cast keeps the low 32
    // bits of the mix.
    return static_cast<uint32_t>(SDL_GetPerformanceCounter() ^ static_cast<uint64_t>(std::time(nullptr)));
  }

  void Transcript(std::string_view, const std::vector<TranscriptField>&) override {}

  void Finish(int) override {
    // Only hides the window. The SDL objects stay valid until the destructor releases them.
    if (win_.window) SDL_HideWindow(win_.window);
  }

  void SetTimerEnabled(bool on) override {
    // The deadline is set only when the timer goes from off to on, so enabling it again while it
    // runs does not push the next event back.
    if (on && !timerOn_) nextTimer_ = SDL_GetTicks64() + kTimerPeriodMs;
    timerOn_ = on && shown_;
  }

  int DisplayBitsPerPixel() override {
    SDL_DisplayMode mode;
    // 24 is the answer whenever the desktop cannot tell: with the dummy driver, on a failed query,
    // or for a format without a depth.
    if (win_.dummyDriver || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 24;
    int bpp = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return bpp > 0 ? bpp : 24;
  }

 private:
  // A modal panel waits in ModalTurn until it is done: only the overlay sees the input, the
  // picture is drawn when something changed, and the timer and a termination signal still
  // reach the engine.
  // Puts a modal panel up (showing the window first if need be) and takes it down again however
  // the wait ends.
  class ModalGuard {
   public:
    // The panel is pushed before the window is shown, so the first frame drawn already contains
    // it.
    ModalGuard(SdlPlatform& p, std::unique_ptr<ImGuiPanel> panel) : p_(p) {
      p_.win_.overlay->PushPanel(std::move(panel));
      if (!p_.shown_) p_.ShowWindow();
      p_.Redraw();
    }
    ~ModalGuard() {
      p_.win_.overlay->PopPanel();
      // Translate does not run while a panel waits, so a key held when it opened would otherwise
      // still count as held after its release.
      p_.held_.fill(false);  // the panel took the key releases
      p_.Redraw();
    }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

   private:
    SdlPlatform& p_;
  };

  // One round of waiting for a dialog; the callers loop on it and check their panel after each
  // round. It sleeps until an event comes or the next deadline is due, handles the events, then
  // sends termination and timer events and draws a frame if the overlay wants one.
  void ModalTurn() {
    int wait = 100;
    // The wait is the shortest of 100 ms, the time to the next timer event and the time to the
    // overlay's next frame. With the timer due in 12 ms and a frame in 16 ms, it is 12. The cap of
    // 100 ms means a termination request is noticed without any SDL event.
    if (timerOn_) wait = static_cast<int>(std::min<uint64_t>(wait, nextTimer_ > SDL_GetTicks64() ? nextTimer_ - SDL_GetTicks64() : 0));
    const int frame = win_.overlay->MsUntilFrame();
    if (frame >= 0) wait = std::min(wait, frame);
    SDL_Event e;
    // At least 1 ms, so that an overdue deadline does not turn the callers' loops into a busy
    // spin.
    if (SDL_WaitEventTimeout(&e, std::max(wait, 1))) {
      do {
        // In a do-while loop `continue` jumps to the condition, so the next event is fetched
        // before the body runs again. Events no layer takes are dropped here, apart from window
        // events.
        if (LayersTake(e)) continue;
        if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e);
      } while (SDL_PollEvent(&e));
    }
    // Without a handler the flag stays unset, so the request is still there for PollEvent once the
    // dialog has closed.
    if (TerminationRequested() && !terminateSent_ && modalHandler_) {
      terminateSent_ = true;
      Event ev;
      ev.type = EventType::Terminate;
      modalHandler_(ev);
    }
    if (timerOn_ && SDL_GetTicks64() >= nextTimer_) {
      nextTimer_ = SDL_GetTicks64() + kTimerPeriodMs;
      Event ev;
      ev.type = EventType::Timer;
      if (modalHandler_) modalHandler_(ev);
    }
    if (win_.overlay->FrameDue()) Redraw();
  }

  void HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        // The first exposure: the window manager has framed the window by now.
        if (!framed_) {
          framed_ = true;
          SdlFitWindow(win_);
        }
        Redraw();
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: Redraw(); break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        // On another display (or the desktop changed): fitted and centred again.
        if (!win_.fullScreen) SdlFitWindow(win_);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        // Restored from the taskbar while full screen: full screen again.
        if (win_.fullScreen) {
          // Cleared first, so that SdlSetFullScreen is called from the windowed state and not
          // asked for a state win_ already records.
          win_.fullScreen = false;
          SdlSetFullScreen(win_, true);
        }
        Redraw();
        break;
      default: break;
    }
  }

  // Makes the hidden window, its renderer and its texture. An accelerated renderer is preferred;
  // when there is none, or it turns out to draw on the processor, SDL's software renderer takes
  // its place.
  bool CreateWindow() {
    win_.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_.width * win_.scale,
                                   win_.height * win_.scale, SDL_WINDOW_HIDDEN);
    if (!win_.window) return false;
    // No vsync: presenting must never hold the script's loops.
    win_.renderer = SDL_CreateRenderer(win_.window, -1, SDL_RENDERER_ACCELERATED);
    if (win_.renderer && RasterizesInSoftware(win_.renderer)) {
      // OpenGL drawn by the processor (a virtual display, no GPU) costs far more than SDL's own
      // software renderer, which then also writes straight to the window.
      SDL_DestroyRenderer(win_.renderer);
      win_.renderer = nullptr;
    }
    if (!win_.renderer) {
      // Has to be set before the software renderer is made: it tells SDL not to put the window's
      // framebuffer on screen through a 3D API, which would bring the cost of OpenGL back.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      win_.renderer = SDL_CreateRenderer(win_.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!win_.renderer) {
      SDL_DestroyWindow(win_.window);
      win_.window = nullptr;
      return false;
    }
    return MakeTexture();
  }

  bool MakeTexture() {
    if (win_.texture) SDL_DestroyTexture(win_.texture);
    win_.texture = SDL_CreateTexture(win_.renderer, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                                     win_.width, win_.height);
    if (!win_.texture) return false;
    // Start black rather than with whatever the driver left in the texture.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(win_.texture, nullptr, &pixels, &pitch) == 0) {
      // Cleared row by row because `pitch` may be larger than width * 3.
      for (int y = 0; y < win_.height; ++y) SDL_memset(static_cast<uint8_t*>(pixels) + y * pitch, 0, win_.width * 3);
      SDL_UnlockTexture(win_.texture);
    }
    return true;
  }

  // Copies a rectangle of the bottom-up screen surface into the top-down texture.
  void Upload(int x, int y, int w, int h) {
    // Clips to the screen. Cutting on the left or top also shrinks the size: x = -10 with w = 50
    // becomes x = 0 with w = 40. A rectangle wholly outside ends with a size of zero or less and
    // is dropped.
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    if (x + w > win_.width) w = win_.width - x;
    if (y + h > win_.height) h = win_.height - y;
    if (w <= 0 || h <= 0 || screen_->bitsPerPixel != 24) return;
    SDL_Rect r{x, y, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(win_.texture, &r, &pixels, &pitch) != 0) return;
    for (int row = 0; row < h; ++row) {
      // Both sides hold three bytes per pixel, so rows are copied without conversion. `pixels`
      // points at the corner of the locked rectangle, so only the source needs the x and y
      // offsets.
      SDL_memcpy(static_cast<uint8_t*>(pixels) + row * pitch, screen_->Row(y + row) + x * 3,
                 static_cast<size_t>(w) * 3);
    }
    SDL_UnlockTexture(win_.texture);
  }

  // Draws a whole frame from the texture, which keeps its content between calls, so this also
  // serves repaints for which the game presented nothing. Clearing first blackens the area around
  // the picture, and the layers come after the copy so that they lie on top.
  void Redraw() {
    SDL_SetRenderDrawColor(win_.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win_.renderer);
    const SDL_Rect picture = SdlGameRect(win_);
    SDL_RenderCopy(win_.renderer, win_.texture, nullptr, &picture);
    for (auto& layer : layers_) layer->Render(win_.renderer);
    SDL_RenderPresent(win_.renderer);
  }

  // Stops at the first layer that uses the event, so layers added later do not see it.
  bool LayersTake(const SDL_Event& e) {
    for (auto& layer : layers_) {
      if (layer->HandleSdlEvent(e)) return true;
    }
    return false;
  }

  // The engine's event for an SDL event; false for those the engine does not use.
  bool Translate(const SDL_Event& e, Event& out) {
    // Reset even when false is returned, and some cases fill in parts before giving up, so callers
    // may use `out` only after true.
    out = Event{};
    switch (e.type) {
      case SDL_QUIT: out.type = EventType::Close; return true;
      case SDL_DISPLAYEVENT:
        if (!win_.fullScreen) SdlFitWindow(win_);  // a display came, went or turned
        return false;
      case SDL_MOUSEMOTION:
        out.type = EventType::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        SdlWindowToGame(win_, out.x, out.y);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
        out.x = e.button.x;
        out.y = e.button.y;
        SdlWindowToGame(win_, out.x, out.y);
        if (e.button.button == SDL_BUTTON_LEFT) out.button = MouseButton::Left;
        else if (e.button.button == SDL_BUTTON_RIGHT) out.button = MouseButton::Right;
        else if (e.button.button == SDL_BUTTON_MIDDLE) out.button = MouseButton::Middle;
        else return false;
        return true;
      case SDL_MOUSEWHEEL: {
        // With a flipped ("natural") scroll direction SDL reports the opposite sign, which is
        // undone here: y = -2 flipped gives 2 notches and a wheel value of 240.
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (notches == 0) return false;
        out.type = EventType::Wheel;
        out.wheel = notches * 120;
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.key = KeyFromSdl(e.key.keysym.sym);
        if (out.key == Key::None) return false;
        out.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        out.repeat = e.key.repeat != 0;
        held_[static_cast<size_t>(out.key)] = e.type == SDL_KEYDOWN;
        return true;
      case SDL_TEXTINPUT:
        out.type = EventType::Text;
        out.text = e.text.text;
        return true;
      case SDL_WINDOWEVENT: HandleWindowEvent(e); return false;
      default: return false;
    }
  }

  SdlWindow win_;
  SDL_Cursor* cursor_ = nullptr;  // the game's own pointer, when it set one
  std::vector<std::unique_ptr<SdlWindowLayer>> layers_;
  // Not owned: the engine's surface has to stay alive until it is replaced or set to null, as
  // Present reads it each time.
  const Surface* screen_ = nullptr;
  // Indexed by Key; written by Translate and cleared when a modal panel closes.
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::deque<Event> translated_;  // taken from SDL by DropQueuedInput, not yet polled
  std::function<void(const Event&)> modalHandler_;
  bool terminateSent_ = false;
  bool framed_ = false;
  bool shown_ = false;  // the timer runs only once the window is shown
  bool timerOn_ = false;
  // In SDL_GetTicks64 time; meaningful only while timerOn_ is set.
  uint64_t nextTimer_ = 0;
};

}  // namespace

// On failure returns null with the reason in `error`; whatever Open had already made is released
// by the destructor.
std::unique_ptr<Platform> CreateWindowed(const Options& opts, std::string& error) {
  auto p = std::make_unique<SdlPlatform>();
  if (!p->Open(opts, error)) return nullptr;
  return p;
}

SdlWindow* GetSdlWindow(Platform& platform) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl ? &sdl->Window() : nullptr;
}

void AddSdlWindowLayer(Platform& platform, std::unique_ptr<SdlWindowLayer> layer) {
  // For any other platform the layer is simply destroyed when this function returns.
  if (auto* sdl = dynamic_cast<SdlPlatform*>(&platform)) sdl->AddLayer(std::move(layer));
}

}  // namespace talemill::platform
