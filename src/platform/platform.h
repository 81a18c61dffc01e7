#pragma once
// The platform interface: the only way engine code reaches the clock, input, the window, message
// boxes and the desktop. Two back ends implement it: the SDL window and the headless twin
// (virtual clock, timeline input, JSON-lines transcript). Engine code includes this header and
// the other headers of this folder, never SDL or OS headers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talemill {
struct Surface;
}

namespace talemill::platform {

// Keys the engine and the timeline know by name.
enum class Key : uint8_t {
  None,
  Return, Escape, Space, Tab, BackSpace, Up, Down, Left, Right, PageUp, PageDown,
  LCtrl, RCtrl, LShift, RShift, LAlt, RAlt,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Insert,
  Count
};
// "Return", "A", "0", "F10" ... ; Key::None for an unknown name.
Key KeyFromName(std::string_view name);
const char* KeyName(Key k);

enum class EventType : uint8_t {
  MouseMove,
  MouseDown,
  MouseUp,
  Wheel,    // `wheel` holds the delta (positive away from the user, 120 per notch)
  KeyDown,
  KeyUp,
  Text,     // `text` holds UTF-8 text input
  Close,    // the window's close request
  Timer,    // the 30 ms housekeeping tick
  Menu,     // a menu-bar command number in `command`
  Terminate,  // SIGTERM, SIGINT or SIGHUP: end at once through the normal shutdown, no question
};
enum class MouseButton : uint8_t { Left, Right, Middle };

struct Event {
  EventType type = EventType::MouseMove;
  int x = 0, y = 0;  // game coordinates
  MouseButton button = MouseButton::Left;
  int wheel = 0;
  Key key = Key::None;
  bool repeat = false;  // KeyDown: the key's auto-repeat while held
  int command = 0;
  std::string text;
};

enum class BoxButtons : uint8_t { Ok, YesNo, OkCancel };
enum class BoxIcon : uint8_t { None, Error, Question, Information, Warning };
enum class BoxAnswer : uint8_t { Ok, Cancel, Yes, No };

// The menu bar as the window shows it. Captions are Shift-JIS; a popup has children and
// command 0, a command item sends its number as an EventType::Menu event when chosen.
struct MenuEntry {
  std::string captionSjis;
  int command = 0;
  bool popup = false;
  bool ticked = false;
  std::vector<MenuEntry> children;
};

// A pointer picture: RGBA bytes, top row first, and the hot spot within it.
struct PointerImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<uint8_t> rgba;
};

// The built-in dialogs. Every text is Shift-JIS; sizes are window pixels at scale 1.
struct InputDialogRequest {
  std::string captionSjis;
  std::string promptSjis;
  std::string defaultSjis;   // what the edit box starts with
  bool cancellable = false;  // Escape (or the close box) ends it with the default text
  int editWidth = 0, editHeight = 0;  // 0: the dialog's own size
};
struct SliderSpec {
  std::string labelSjis;
  int min = 0, max = 100, value = 0;
  bool enabled = true;
  bool vertical = false;  // the minimum at the top
};
struct SliderDialogRequest {
  std::string captionSjis;
  std::string titleSjis;   // a line above horizontal sliders; may be empty
  std::string lowEndSjis;  // captions at the two ends of horizontal sliders ("速い", "遅い")
  std::string highEndSjis;
  std::vector<SliderSpec> sliders;
};
struct ListDialogRequest {
  std::string captionSjis;
  std::string okSjis, cancelSjis;
  std::vector<std::string> itemsSjis;
  int selected = 0;
};

// The in-window text field of `textfield`: a one-line edit over the picture (game coordinates).
struct TextFieldRequest {
  int x = 0, y = 0, width = 0, height = 0;
  int fontWidth = 0, fontHeight = 0;
  std::string textSjis;  // what it starts with
};
enum class FieldEnd : uint8_t { Enter, Tab, Escape, Click };

struct LocalDateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int weekday = 6;  // 0 = Sunday
};

// One field of a transcript line: the value is written as a JSON string unless `raw` is set
// (numbers, true/false). Strings are UTF-8.
struct TranscriptField {
  std::string key;
  std::string value;
  bool raw = false;
};

// Kinds of queued input a wait removes as it begins (bits), so that what the player did before the
// wait cannot end it.
enum QueuedInput : unsigned {
  kQueuedLeftRelease = 1,
  kQueuedRightRelease = 2,
  kQueuedCharacters = 4,  // typed text, and Space and Enter, which type a character too
};

// Whether the event is queued input of `kinds` (QueuedInput bits).
inline bool IsQueuedInputOf(const Event& ev, unsigned kinds) {
  switch (ev.type) {
    case EventType::MouseUp:
      return (ev.button == MouseButton::Left && (kinds & kQueuedLeftRelease)) ||
             (ev.button == MouseButton::Right && (kinds & kQueuedRightRelease));
    case EventType::Text: return (kinds & kQueuedCharacters) != 0;
    case EventType::KeyDown: return (kinds & kQueuedCharacters) && (ev.key == Key::Space || ev.key == Key::Return);
    default: return false;
  }
}

class Platform {
 public:
  virtual ~Platform() = default;

  virtual bool IsHeadless() const = 0;

  // Milliseconds since the back end started; the virtual clock in headless runs.
  virtual uint64_t NowMs() = 0;
  virtual void SleepMs(int ms) = 0;
  // The next pending event, if any. Headless: a poll that finds nothing advances the clock 1 ms.
  virtual bool PollEvent(Event& out) = 0;
  // Removes the queued events of `kinds` (QueuedInput bits) not polled yet. Keys and buttons held
  // stay as they are: only the events go.
  virtual void DropQueuedInput(unsigned kinds) { (void)kinds; }
  // Whether a key is held now (Ctrl for skipping, and so on).
  virtual bool KeyHeld(Key k) = 0;
  // Whether a mouse button is held now.
  virtual bool MouseButtonHeld(MouseButton b) { (void)b; return false; }
  // Moves the pointer to the game position (x, y); a MouseMove event for it follows.
  virtual void WarpPointer(int x, int y) { (void)x; (void)y; }
  // The pointer shown over the game picture; nullptr brings back the standard arrow.
  virtual void SetPointerImage(const PointerImage* image) { (void)image; }

  // The window shows this surface (24-bit, bottom-up). The back end keeps the pointer for
  // repaints, `snap` and the exit frame; pass nullptr before the surface goes away.
  virtual void SetScreenSurface(const Surface* screen) = 0;
  // Copies the screen surface's rectangle to the window (the whole surface when w or h is 0).
  virtual void Present(int x = 0, int y = 0, int w = 0, int h = 0) = 0;
  virtual void SetScreenSize(int width, int height) = 0;  // client size; the window is re-centred
  virtual void ShowWindow() = 0;
  virtual void SetTitle(std::string_view titleSjis) = 0;

  // Window chrome. A back end without a window (headless) keeps the defaults, which do nothing.
  virtual void SetMenuBar(const std::vector<MenuEntry>& bar) { (void)bar; }
  virtual void SetMenuBarShown(bool shown) { (void)shown; }
  // Desktop full screen, the picture scaled to fit with its aspect kept; or back to the centred
  // window. False when the display refused (the window stays as it was).
  virtual bool SetFullScreen(bool on) { (void)on; return true; }
  // The window's client area becomes scale x the screen size (1 ... 4).
  virtual void SetWindowScale(int scale) { (void)scale; }
  virtual int WindowScale() const { return 1; }
  virtual void MinimizeWindow() {}

  // A modal box; title and text are Shift-JIS. Window: drawn in the game window, and the call
  // returns when the player has answered. Headless: logged and answered from the timeline.
  virtual BoxAnswer MessageBox(std::string_view titleSjis, std::string_view textSjis, BoxButtons buttons,
                               BoxIcon icon) = 0;
  // The text input dialog: `accept` is asked with every answer the player gives ("決定" or
  // Return), shows its own boxes, and returns false to keep the dialog open. Returns the
  // accepted answer, or the default text when a cancellable dialog is cancelled.
  virtual std::string RunInputDialog(const InputDialogRequest& request,
                                     const std::function<bool(const std::string& answerSjis)>& accept) {
    return accept(request.defaultSjis) ? request.defaultSjis : request.defaultSjis;
  }
  // A dialog of sliders, until the player closes it; `moved` hears every slider's position
  // after each movement. Returns the last positions.
  virtual std::vector<int> RunSliderDialog(const SliderDialogRequest& request,
                                           const std::function<void(const std::vector<int>&)>& moved) {
    (void)moved;
    std::vector<int> values;
    for (const SliderSpec& s : request.sliders) values.push_back(s.value);
    return values;
  }
  // The text field: editing ends with Enter, Tab, Escape on an empty field, or a click outside
  // it; `accept` hears the text (Shift-JIS) and how it ended, shows its own box and returns false
  // to let the player edit on. Returns the accepted text.
  virtual std::string RunTextField(const TextFieldRequest& request,
                                   const std::function<bool(const std::string&, FieldEnd)>& accept) {
    accept(request.textSjis, FieldEnd::Enter);
    return request.textSjis;
  }
  // A list with OK and Cancel: the chosen item's index, or -1 for Cancel.
  virtual int RunListDialog(const ListDialogRequest& request) {
    (void)request;
    return -1;
  }
  // The debug window ("デバッグウィンドウ"): shown or not, the text of its box (Shift-JIS, kept
  // as bytes and converted only when drawn), and what the player changed in it (closed it, or
  // ticked or cleared "ステップ実行") since the last call.
  virtual void SetDebugWindow(bool open) { (void)open; }
  virtual void SetDebugText(std::string_view textSjis) { (void)textSjis; }
  virtual bool TakeDebugWindowChange(bool& open, bool& step) {
    (void)open;
    (void)step;
    return false;
  }
  // While a modal box or dialog waits for the player, the back end hands this handler the
  // events that must not wait: the 30 ms Timer (sound housekeeping) and Terminate. The handler
  // may end the run (it does not return then).
  virtual void SetModalEventHandler(std::function<void(const Event&)> handler) { (void)handler; }

  // The local date and time (headless: --date).
  virtual LocalDateTime Now() = 0;
  // The local time of a file's last change; false when there is no such file. Headless runs
  // give every existing file the --date, so that runs stay repeatable.
  virtual bool FileTime(const std::string& hostPath, LocalDateTime& out);
  // Seed for the engine's random generator (headless: --seed; window: the millisecond clock).
  virtual uint32_t RandomSeed() = 0;

  // One transcript line {"t":…,"kind":kind,…}. The window back end writes nothing.
  virtual void Transcript(std::string_view kind, const std::vector<TranscriptField>& fields) = 0;

  // Called once when the run ends, whatever the reason: writes exit.png (headless, with
  // --frames) and the closing {"kind":"exit","code":N} line.
  virtual void Finish(int exitCode) = 0;

  // The 30 ms Timer events (only once the window is shown; paused while a question is open).
  virtual void SetTimerEnabled(bool on) = 0;
  // Bits per pixel of the desktop (a palette display cannot show the game).
  virtual int DisplayBitsPerPixel() { return 24; }
  // Headless: called once when --max-ms of virtual time has passed (after the "timeout" line);
  // it ends the run and does not return. Without a handler the process ends with code 3.
  virtual void SetTimeLimitHandler(std::function<void()> handler) { (void)handler; }
  // Headless: `turn` runs on the script thread each time the virtual clock reaches a multiple
  // of `periodMs`, where a background thread would take its turn (the sound side's look at a
  // music pair's intro). The window back end does not call it: there the audio thread itself
  // starts what follows a sound on the sound's last frame, and the script side catches up.
  virtual void SetBackgroundTurn(int periodMs, std::function<void()> turn) {
    (void)periodMs;
    (void)turn;
  }
  // An expensive step that takes real time but no virtual time (a soft reset, a file opened, a
  // picture decoded). Headless runs count its cost toward --max-ms, so that the limit bounds the
  // real time of a run too; the virtual clock itself does not move. The window ignores it.
  virtual void ChargeWork(int ms) { (void)ms; }
};

// Command-line settings shared by both back ends.
struct Options {
  bool headless = false;
  std::string gameDir = ".";
  bool gameDirGiven = false;  // false: the working folder, played only when it holds a script
  std::string timelineFile;
  std::string transcriptFile;  // empty: stderr
  std::string framesDir;
  uint64_t maxMs = 600000;
  uint32_t seed = 0;
  std::string date = "2000-01-01 00:00:00";
  int scale = 1;
  bool help = false;     // --help: print the usage and stop
  bool version = false;  // --version: print the version and stop
  std::string audioOutFile;  // --audio-out: a headless run keeps everything it mixed here (WAV)
};

// SIGTERM, SIGINT and SIGHUP end the engine the way a confirmed close does, without the
// question: the handlers only note the request, and the back ends hand it to the engine as an
// EventType::Terminate event at the next poll (or inside a modal box). Installs the handlers and
// keeps SDL from turning these signals into close requests; call before a back end is made.
void InstallTerminationHandlers();
// A termination signal has arrived (stays true).
bool TerminationRequested();

// For the player's terminal: "talemill: TITLE: first line" on standard error in UTF-8, and the
// text's other lines indented below it (Shift-JIS in).
void PrintBoxReport(std::string_view titleSjis, std::string_view textSjis);

// The optical drives of the machine, as device paths ("/dev/sr0" ...), for the CD drive dialog.
std::vector<std::string> CdDriveNames();

// Usage text for --help and bad command lines.
const char* UsageText();
// "YYYY-MM-DD HH:MM:SS" with a valid calendar date; fills the weekday.
bool ParseDateTime(std::string_view text, LocalDateTime& out);

// Parses argv. On a bad command line returns false with a message in `error`.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);

std::unique_ptr<Platform> CreateHeadless(const Options& opts, std::string& error);
std::unique_ptr<Platform> CreateWindowed(const Options& opts, std::string& error);

}  // namespace talemill::platform
