// The headless back end: a virtual clock, input from a timeline file, message boxes and other
// events written as JSON lines. Nothing here waits in real time, so runs repeat exactly.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

#include "core/surface.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/platform.h"
#include "platform/png_frames.h"
#include "platform/timeline.h"

namespace talemill::platform {

namespace {

const char* ButtonsName(BoxButtons b) {
  switch (b) {
    case BoxButtons::Ok: return "ok";
    case BoxButtons::YesNo: return "yesno";
    case BoxButtons::OkCancel: return "okcancel";
  }
  return "ok";
}

const char* AnswerName(BoxAnswer a) {
  switch (a) {
    case BoxAnswer::Ok: return "ok";
    case BoxAnswer::Cancel: return "cancel";
    case BoxAnswer::Yes: return "yes";
    case BoxAnswer::No: return "no";
  }
  return "ok";
}

// A queued answer as the box's buttons allow it: the affirmative answers (ok, yes) and the
// negative ones (cancel, no) stand for each other; a box with only OK is answered OK.
BoxAnswer FitAnswer(BoxAnswer a, BoxButtons buttons) {
  const bool affirmative = a == BoxAnswer::Ok || a == BoxAnswer::Yes;
  switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::YesNo: return affirmative ? BoxAnswer::Yes : BoxAnswer::No;
    case BoxButtons::OkCancel: return affirmative ? BoxAnswer::Ok : BoxAnswer::Cancel;
  }
  return BoxAnswer::Ok;
}

BoxAnswer FirstButton(BoxButtons b) { return b == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok; }

constexpr uint64_t kTimerPeriodMs = 30;

class HeadlessPlatform final : public Platform {
 public:
  HeadlessPlatform(const Options& opts, std::vector<TimelineEntry> timeline, FILE* transcript, bool ownsTranscript,
                   LocalDateTime date)
      : opts_(opts), timeline_(std::move(timeline)), transcript_(transcript), ownsTranscript_(ownsTranscript),
        date_(date) {
    keepShown_ = std::any_of(timeline_.begin(), timeline_.end(),
                             [](const TimelineEntry& e) { return e.action == TimelineAction::SnapShown; });
  }

  ~HeadlessPlatform() override {
    if (ownsTranscript_ && transcript_) std::fclose(transcript_);
  }

  bool IsHeadless() const override { return true; }
  uint64_t NowMs() override { return now_; }

  void SleepMs(int ms) override {
    if (ms > 0) Advance(static_cast<uint64_t>(ms));
  }

  bool PollEvent(Event& out) override {
    if (TerminationRequested() && !terminateSent_) {
      terminateSent_ = true;
      out = Event{};
      out.type = EventType::Terminate;
      return true;
    }
    if (TakeQueued(out)) return true;
    for (;;) {
      const bool entryDue = next_ < timeline_.size() && timeline_[next_].time <= now_;
      const bool timerDue = timerOn_ && nextTimer_ <= now_;
      if (!entryDue && !timerDue) break;
      if (entryDue && (!timerDue || timeline_[next_].time <= nextTimer_)) {
        DeliverEntry(timeline_[next_++]);
        if (TakeQueued(out)) return true;
        continue;
      }
      // One Timer event however far the clock has run past it, as a window timer coalesces.
      out = Event{};
      out.type = EventType::Timer;
      nextTimer_ += kTimerPeriodMs * ((now_ - nextTimer_) / kTimerPeriodMs + 1);
      return true;
    }
    Advance(1);
    return false;
  }

  // The queue holds what the timeline has brought by now and the engine not yet polled: the
  // entries due are delivered first, up to a `snap`, which still waits for its turn so that the
  // frame shows what the events before it did.
  void DropQueuedInput(unsigned kinds) override {
    while (next_ < timeline_.size() && timeline_[next_].time <= now_ &&
           timeline_[next_].action != TimelineAction::Snap && timeline_[next_].action != TimelineAction::SnapShown) {
      DeliverEntry(timeline_[next_++]);
    }
    for (auto it = due_.begin(); it != due_.end();) {
      if (!IsQueuedInputOf(*it, kinds)) {
        ++it;
        continue;
      }
      NoteHeld(*it);
      it = due_.erase(it);
    }
  }

  bool KeyHeld(Key k) override { return held_[static_cast<size_t>(k)]; }
  bool MouseButtonHeld(MouseButton b) override { return buttonHeld_[static_cast<size_t>(b)]; }

  // The pointer moves at once; the move arrives as the next event, as a real warp's does.
  void WarpPointer(int x, int y) override {
    Event ev;
    ev.type = EventType::MouseMove;
    ev.x = x;
    ev.y = y;
    due_.push_front(std::move(ev));
  }

  void SetPointerImage(const PointerImage* image) override {
    if (!image) {
      Transcript("pointer", {{"image", "arrow"}});
      return;
    }
    Transcript("pointer", {{"image", "custom"},
                           {"width", std::to_string(image->width), true},
                           {"height", std::to_string(image->height), true},
                           {"hot_x", std::to_string(image->hotX), true},
                           {"hot_y", std::to_string(image->hotY), true}});
  }

  void SetScreenSurface(const Surface* screen) override { screen_ = screen; }
  // What the window would show: the screen picture as of the last present, kept only when the
  // timeline asks for it (`snapshown`).
  void Present(int x, int y, int w, int h) override {
    if (!keepShown_ || !screen_ || screen_->Empty() || screen_->bitsPerPixel != 24) return;
    if (onWindow_.width != screen_->width || onWindow_.height != screen_->height) {
      onWindow_.width = screen_->width;
      onWindow_.height = screen_->height;
      onWindow_.stride = screen_->stride;
      onWindow_.pixels.assign(static_cast<size_t>(onWindow_.stride) * onWindow_.height, 0);
    }
    if (w <= 0 || h <= 0) x = 0, y = 0, w = screen_->width, h = screen_->height;
    const int left = std::clamp(x, 0, screen_->width), right = std::clamp(x + w, 0, screen_->width);
    const int top = std::clamp(y, 0, screen_->height), bottom = std::clamp(y + h, 0, screen_->height);
    for (int row = top; row < bottom; ++row) {
      std::memcpy(onWindow_.Row(row) + left * 3, screen_->Row(row) + left * 3, static_cast<size_t>(right - left) * 3);
    }
  }
  void SetScreenSize(int width, int height) override {
    width_ = width;
    height_ = height;
  }
  void ShowWindow() override {
    shown_ = true;
  }
  void SetTitle(std::string_view) override {}
  // No desktop to fit: every scale is taken as asked.
  void SetWindowScale(int scale) override { scale_ = scale; }
  int WindowScale() const override { return scale_; }

  BoxAnswer MessageBox(std::string_view titleSjis, std::string_view textSjis, BoxButtons buttons,
                       BoxIcon) override {
    // Answers due by now count even when other due events are still waiting to be polled.
    while (next_ < timeline_.size() && timeline_[next_].time <= now_) DeliverEntry(timeline_[next_++]);
    BoxAnswer answer = FirstButton(buttons);
    if (!answers_.empty()) {
      answer = FitAnswer(answers_.front(), buttons);
      answers_.pop_front();
    }
    Transcript("box", {{"title", SjisToUtf8(titleSjis)},
                       {"text", SjisToUtf8(textSjis)},
                       {"buttons", ButtonsName(buttons)},
                       {"answer", AnswerName(answer)}});
    return answer;
  }

  // The dialogs take their input from the timeline as a window's dialog would: `char` types,
  // BackSpace deletes, Tab moves between sliders, the arrows and PageUp/PageDown move a slider
  // or the list's choice, Return is the default button and Escape cancels.
  std::string RunInputDialog(const InputDialogRequest& request,
                             const std::function<bool(const std::string&)>& accept) override {
    std::string text = SjisToUtf8(request.defaultSjis);
    for (;;) {
      Event ev;
      if (!NextModalEvent(ev)) continue;
      if (ev.type == EventType::Text) text += ev.text;
      if (ev.type != EventType::KeyDown) continue;
      if (ev.key == Key::BackSpace) DropLastCharacter(text);
      if (ev.key == Key::Escape && request.cancellable) {
        DialogRecord(request.captionSjis, {{"prompt", SjisToUtf8(request.promptSjis)}, {"entered", text},
                                           {"result", "cancel"}});
        held_.fill(false);  // the dialog took the key
        return request.defaultSjis;
      }
      if (ev.key != Key::Return) continue;
      const std::string answer = Utf8ToSjis(text);
      const bool accepted = accept(answer);
      DialogRecord(request.captionSjis, {{"prompt", SjisToUtf8(request.promptSjis)}, {"entered", text},
                                         {"result", accepted ? "ok" : "refused"}});
      if (accepted) {
        held_.fill(false);
        return answer;
      }
    }
  }

  std::string RunTextField(const TextFieldRequest& request,
                           const std::function<bool(const std::string&, FieldEnd)>& accept) override {
    std::string text = SjisToUtf8(request.textSjis);
    for (;;) {
      Event ev;
      if (!NextModalEvent(ev)) continue;
      if (ev.type == EventType::Text) text += ev.text;
      std::optional<FieldEnd> end;
      if (ev.type == EventType::MouseUp && ev.button == MouseButton::Left) end = FieldEnd::Click;
      if (ev.type == EventType::KeyDown) {
        if (ev.key == Key::BackSpace) DropLastCharacter(text);
        if (ev.key == Key::Return) end = FieldEnd::Enter;
        if (ev.key == Key::Tab) end = FieldEnd::Tab;
        if (ev.key == Key::Escape) {
          if (!text.empty()) text.clear();  // Escape empties a field that holds text
          else end = FieldEnd::Escape;
        }
      }
      if (!end) continue;
      const std::string answer = Utf8ToSjis(text);
      const bool accepted = accept(answer, *end);
      static constexpr const char* kEnds[] = {"enter", "tab", "escape", "click"};
      Transcript("textfield", {{"entered", text}, {"end", kEnds[static_cast<int>(*end)]},
                               {"result", accepted ? "ok" : "refused"}});
      if (accepted) {
        held_.fill(false);
        return answer;
      }
    }
  }

  std::vector<int> RunSliderDialog(const SliderDialogRequest& request,
                                   const std::function<void(const std::vector<int>&)>& moved) override {
    std::vector<int> values;
    for (const SliderSpec& sl : request.sliders) values.push_back(std::clamp(sl.value, std::min(sl.min, sl.max), std::max(sl.min, sl.max)));
    size_t focus = 0;
    while (focus < request.sliders.size() && !request.sliders[focus].enabled) ++focus;
    for (;;) {
      Event ev;
      if (!NextModalEvent(ev) || ev.type != EventType::KeyDown) continue;
      if (ev.key == Key::Return || ev.key == Key::Escape) break;
      if (ev.key == Key::Tab) {
        for (size_t n = 0; n < request.sliders.size(); ++n) {
          focus = (focus + 1) % request.sliders.size();
          if (request.sliders[focus].enabled) break;
        }
        continue;
      }
      const int step = ev.key == Key::Left || ev.key == Key::Up       ? -1
                       : ev.key == Key::Right || ev.key == Key::Down  ? 1
                       : ev.key == Key::PageUp                        ? -10
                       : ev.key == Key::PageDown                      ? 10
                                                                      : 0;
      if (step == 0 || focus >= request.sliders.size() || !request.sliders[focus].enabled) continue;
      const SliderSpec& sl = request.sliders[focus];
      const int moved_to = std::clamp(values[focus] + step, std::min(sl.min, sl.max), std::max(sl.min, sl.max));
      if (moved_to == values[focus]) continue;
      values[focus] = moved_to;
      moved(values);
    }
    std::string list;
    for (int v : values) list += (list.empty() ? "" : ",") + std::to_string(v);
    DialogRecord(request.captionSjis, {{"values", "[" + list + "]", true}});
    held_.fill(false);
    return values;
  }

  int RunListDialog(const ListDialogRequest& request) override {
    const int count = static_cast<int>(request.itemsSjis.size());
    int chosen = count > 0 ? std::clamp(request.selected, 0, count - 1) : -1;
    for (;;) {
      Event ev;
      if (!NextModalEvent(ev) || ev.type != EventType::KeyDown) continue;
      if ((ev.key == Key::Up || ev.key == Key::Left) && chosen > 0) --chosen;
      if ((ev.key == Key::Down || ev.key == Key::Right) && chosen + 1 < count) ++chosen;
      if (ev.key == Key::Escape) chosen = -1;
      if (ev.key != Key::Return && ev.key != Key::Escape) continue;
      DialogRecord(request.captionSjis,
                   {{"chosen", chosen >= 0 ? SjisToUtf8(request.itemsSjis[static_cast<size_t>(chosen)]) : ""},
                    {"result", chosen >= 0 ? "ok" : "cancel"}});
      held_.fill(false);
      return chosen;
    }
  }

  void SetModalEventHandler(std::function<void(const Event&)> handler) override { modalHandler_ = std::move(handler); }

  // No window to show it in: its opening and closing are written to the transcript.
  void SetDebugWindow(bool open) override {
    if (open == debugOpen_) return;
    debugOpen_ = open;
    Transcript("debugwindow", {{"open", open ? "true" : "false", true}});
  }

  LocalDateTime Now() override { return date_; }
  bool FileTime(const std::string& hostPath, LocalDateTime& out) override {
    if (!IsRegularFile(hostPath)) return false;
    out = date_;
    return true;
  }
  uint32_t RandomSeed() override { return opts_.seed; }

  void Transcript(std::string_view kind, const std::vector<TranscriptField>& fields) override {
    if (!transcript_) return;
    std::string line = "{\"t\":" + std::to_string(now_) + ",\"kind\":" + JsonString(kind);
    for (const TranscriptField& f : fields) {
      line += "," + JsonString(f.key) + ":" + (f.raw ? f.value : JsonString(f.value));
    }
    line += "}\n";
    std::fwrite(line.data(), 1, line.size(), transcript_);
    std::fflush(transcript_);
  }

  void Finish(int exitCode) override {
    if (finished_) return;
    finished_ = true;
    if (!opts_.framesDir.empty()) WriteFrame("exit", screen_);
    Transcript("exit", {{"code", std::to_string(exitCode), true}});
  }

  void SetTimerEnabled(bool on) override {
    if (on && !timerOn_) nextTimer_ = now_ + kTimerPeriodMs;
    timerOn_ = on && shown_;
  }

  void SetTimeLimitHandler(std::function<void()> handler) override { onTimeLimit_ = std::move(handler); }

  void SetBackgroundTurn(int periodMs, std::function<void()> turn) override {
    turnPeriod_ = periodMs > 0 ? static_cast<uint64_t>(periodMs) : 0;
    turn_ = turnPeriod_ ? std::move(turn) : nullptr;
  }

  void ChargeWork(int ms) override {
    if (ms <= 0) return;
    workMs_ += static_cast<uint64_t>(ms);
    Advance(0);
  }

 private:
  // One turn of a dialog's own loop: the next input event for the dialog; the timer and a
  // termination go to the engine's modal handler (the window is disabled under a dialog).
  bool NextModalEvent(Event& out) {
    if (!PollEvent(out)) return false;
    if (out.type == EventType::Timer || out.type == EventType::Terminate) {
      if (modalHandler_) modalHandler_(out);
      return false;
    }
    return true;
  }

  static void DropLastCharacter(std::string& utf8) {
    while (!utf8.empty() && (static_cast<unsigned char>(utf8.back()) & 0xC0) == 0x80) utf8.pop_back();
    if (!utf8.empty()) utf8.pop_back();
  }

  void DialogRecord(std::string_view captionSjis, std::vector<TranscriptField> fields) {
    fields.insert(fields.begin(), TranscriptField{"caption", SjisToUtf8(captionSjis)});
    Transcript("dialog", fields);
  }

  // The keys and buttons held change as the event is taken (or dropped).
  void NoteHeld(const Event& ev) {
    if (ev.type == EventType::KeyDown) held_[static_cast<size_t>(ev.key)] = true;
    if (ev.type == EventType::KeyUp) held_[static_cast<size_t>(ev.key)] = false;
    if (ev.type == EventType::MouseDown) buttonHeld_[static_cast<size_t>(ev.button)] = true;
    if (ev.type == EventType::MouseUp) buttonHeld_[static_cast<size_t>(ev.button)] = false;
  }

  bool TakeQueued(Event& out) {
    if (due_.empty()) return false;
    out = std::move(due_.front());
    due_.pop_front();
    NoteHeld(out);
    return true;
  }

  void Push(EventType type, const TimelineEntry& e, MouseButton button = MouseButton::Left) {
    Event ev;
    ev.type = type;
    ev.x = e.x;
    ev.y = e.y;
    ev.button = button;
    ev.key = e.key;
    due_.push_back(std::move(ev));
  }

  void DeliverEntry(const TimelineEntry& e) {
    switch (e.action) {
      case TimelineAction::Click:
      case TimelineAction::RightClick: {
        MouseButton b = e.action == TimelineAction::Click ? MouseButton::Left : MouseButton::Right;
        Push(EventType::MouseDown, e, b);
        Push(EventType::MouseUp, e, b);
        break;
      }
      case TimelineAction::Move: Push(EventType::MouseMove, e); break;
      case TimelineAction::Wheel: {
        Event ev;
        ev.type = EventType::Wheel;
        ev.wheel = e.x * 120;  // notches, in the engine's units
        due_.push_back(std::move(ev));
        break;
      }
      case TimelineAction::Key:
        Push(EventType::KeyDown, e);
        Push(EventType::KeyUp, e);
        break;
      case TimelineAction::KeyDown: Push(EventType::KeyDown, e); break;
      case TimelineAction::KeyUp: Push(EventType::KeyUp, e); break;
      case TimelineAction::Char: {
        Event ev;
        ev.type = EventType::Text;
        ev.text = e.text;
        due_.push_back(std::move(ev));
        break;
      }
      case TimelineAction::Answer: answers_.push_back(e.answer); break;
      case TimelineAction::Snap:
        if (!opts_.framesDir.empty()) WriteFrame(e.text, screen_);
        break;
      case TimelineAction::SnapShown:
        if (!opts_.framesDir.empty()) WriteFrame(e.text, &onWindow_);
        break;
      case TimelineAction::Close: Push(EventType::Close, e); break;
      case TimelineAction::MouseDown: Push(EventType::MouseDown, e); break;
      case TimelineAction::MouseUp: Push(EventType::MouseUp, e); break;
      case TimelineAction::Menu: {
        Event ev;
        ev.type = EventType::Menu;
        ev.command = e.x;  // the menu bar's command number, as if the item were chosen
        due_.push_back(std::move(ev));
        break;
      }
    }
  }

  void WriteFrame(const std::string& name, const Surface* picture) {
    std::string path = opts_.framesDir + "/" + name + ".png";
    if (!WriteSurfacePng(path, picture, width_, height_)) {
      std::fprintf(stderr, "talemill: cannot write %s\n", path.c_str());
    }
  }

  void Advance(uint64_t ms) {
    if (timedOut_) {
      now_ += ms;
      return;
    }
    const uint64_t target = now_ + ms;
    // The background turns that fall within this stretch run at their own times, in order.
    if (turn_ && !inTurn_) {
      for (uint64_t at = (now_ / turnPeriod_ + 1) * turnPeriod_; at <= target && at + workMs_ < opts_.maxMs;
           at = (now_ / turnPeriod_ + 1) * turnPeriod_) {
        now_ = at;
        inTurn_ = true;
        turn_();
        inTurn_ = false;
      }
    }
    now_ = std::max(now_, target);
    if (now_ + workMs_ < opts_.maxMs && !PastRealTimeLimit()) return;
    now_ = opts_.maxMs;  // the time is up, whether the clock or the charged work took it
    timedOut_ = true;
    Transcript("timeout", {{"max_ms", std::to_string(opts_.maxMs), true}});
    if (onTimeLimit_) onTimeLimit_();
    Finish(3);
    std::exit(3);
  }

  // The last guard on a run's length: whatever a script does between two polls, a headless run
  // ends as timed out once it has kept the processor for kRealTimeFactor x --max-ms plus
  // kRealTimeSlackMs of real time. Ordinary runs never come near it (their virtual time runs far
  // ahead of the real time they take); it stops what the counted work does not foresee.
  bool PastRealTimeLimit() const {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - realStart_);
    return static_cast<uint64_t>(spent.count()) > kRealTimeFactor * opts_.maxMs + kRealTimeSlackMs;
  }
  static constexpr uint64_t kRealTimeFactor = 4;
  static constexpr uint64_t kRealTimeSlackMs = 2000;

  Options opts_;
  std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
  std::vector<TimelineEntry> timeline_;
  size_t next_ = 0;
  std::deque<Event> due_;     // events of timeline lines that fell due, in order
  std::deque<BoxAnswer> answers_;
  FILE* transcript_ = nullptr;
  bool ownsTranscript_ = false;
  LocalDateTime date_;
  uint64_t now_ = 0;
  bool shown_ = false;  // the timer runs only once the window is shown
  bool timerOn_ = false;
  uint64_t nextTimer_ = 0;
  const Surface* screen_ = nullptr;
  bool keepShown_ = false;
  Surface onWindow_;
  int width_ = 640, height_ = 480;
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::array<bool, 3> buttonHeld_{};  // left, right, middle
  std::function<void()> onTimeLimit_;
  bool timedOut_ = false;
  std::function<void()> turn_;
  uint64_t turnPeriod_ = 0;
  bool inTurn_ = false;
  uint64_t workMs_ = 0;  // charged by expensive steps; counts toward --max-ms beside now_
  bool finished_ = false;
  bool terminateSent_ = false;
  std::function<void(const Event&)> modalHandler_;
  int scale_ = opts_.scale;
  bool debugOpen_ = false;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadless(const Options& opts, std::string& error) {
  LocalDateTime date;
  if (!ParseDateTime(opts.date, date)) {
    error = "--date wants \"YYYY-MM-DD HH:MM:SS\", not \"" + opts.date + "\"";
    return nullptr;
  }
  std::vector<TimelineEntry> timeline;
  if (!opts.timelineFile.empty()) {
    std::string text;
    if (!ReadWholeFile(opts.timelineFile, text)) {
      error = "cannot read the timeline " + opts.timelineFile;
      return nullptr;
    }
    std::string why;
    if (!ParseTimeline(text, timeline, why)) {
      error = "timeline " + opts.timelineFile + ", " + why;
      return nullptr;
    }
  }
  Options settled = opts;
  if (!opts.framesDir.empty()) {
    if (!MakeDirectories(opts.framesDir)) {
      error = "cannot make the frames folder " + opts.framesDir;
      return nullptr;
    }
    // The engine works in the game folder later: a relative frames folder means the caller's.
    settled.framesDir = RealPath(opts.framesDir);
  }
  FILE* transcript = stderr;
  bool owns = false;
  if (!opts.transcriptFile.empty()) {
    transcript = std::fopen(opts.transcriptFile.c_str(), "wb");
    if (!transcript) {
      error = "cannot write the transcript " + opts.transcriptFile;
      return nullptr;
    }
    owns = true;
  }
  return std::make_unique<HeadlessPlatform>(settled, std::move(timeline), transcript, owns, date);
}

}  // namespace talemill::platform
