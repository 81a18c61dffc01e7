#pragma once
// Calls that cross between subsystems in a direction the folder layering does not allow
// (a subsystem calling the shell, or two subsystems calling each other). The shell fills these
// in at start-up; a unit test may leave them empty, and every caller tolerates an empty hook.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talemill {

struct EngineState;
struct Sprite;
struct Surface;
struct StringSpriteRequest;

enum class PumpVariant {
  A,  // sleep 2 ms, then handle one message (command waits)
  B,  // handle one message, sleep 5 ms only when there was none (text engine)
  C,  // handle one message, never sleep (effect and drawing loops)
};

struct EngineHooks {
  // Shell: one turn of the message pump; returns 1 when a message was handled.
  int (*pump)(EngineState&, PumpVariant) = nullptr;
  // Shell: a fatal error's steps before the exit: locate the statement, build the box text,
  // stop sound, show the box (title and message are Shift-JIS).
  void (*fatalError)(EngineState&, std::string_view title, std::string_view message) = nullptr;
  // Shell: the destroy handling (persistent files, sound off, temporary folder removed).
  void (*destroy)(EngineState&, int exitCode) = nullptr;
  // Text: a display line at ReadPos (game mode); advances ReadPos past it.
  void (*displayLine)(EngineState&) = nullptr;
  // Text: take the text window down before a picture change.
  void (*eraseTextWindow)(EngineState&) = nullptr;
  // Graphics: advance sprite animations; called by every wait loop.
  void (*animationTick)(EngineState&) = nullptr;
  // Text: draw the text window into the composition surface over the inclusive rectangle
  // (the compositor calls it only while the window is part of the composition).
  void (*composeTextLayer)(EngineState&, Surface& target, int left, int top, int right, int bottom) = nullptr;
  // Text: whether the window is part of the composition, and whether it lies below the
  // sprites of priority (`windowback`).
  bool (*textWindowComposed)(EngineState&) = nullptr;
  bool (*textWindowAtBack)(EngineState&) = nullptr;
  // Text: build the pixels of a `:s` string sprite (an Alpha strip, one cell per colour).
  void (*buildStringSprite)(EngineState&, Sprite&, const StringSpriteRequest&) = nullptr;
  // Text: the coverage (0 ... 255 a pixel, top row first) of `text` drawn with `face` in
  // half-width cells of halfWidth x height (a two-byte character takes two cells); `coverage`
  // is resized to (bytes of text x halfWidth) x height. Weight 700 and above draws bold.
  void (*textCoverage)(EngineState&, std::string_view face, std::string_view text, int halfWidth, int height,
                       int weight, std::vector<uint8_t>& coverage) = nullptr;
  // Text: the text-window picture (`spreload -1` loads it again from its tag; `sp_rgb_gradation
  // -1` recolours it); null when the window has none.
  void (*reloadWindowImage)(EngineState&) = nullptr;
  Sprite* (*windowImage)(EngineState&) = nullptr;
  // Text: the window's rectangle, inclusive (`sp_rgb_gradation -1` marks it dirty).
  void (*windowRect)(EngineState&, int& left, int& top, int& right, int& bottom) = nullptr;
  // Text: skip mode is on or the skip key is held (effects shorten or cut themselves).
  bool (*skipping)(EngineState&) = nullptr;

  // Calls made by the script's execution loop and readers.
  // Shell: the soft reset (start state, jump to *start); it clears PendingWork::Reset, the
  // request that asked for it.
  void (*softReset)(EngineState&) = nullptr;
  // System: the label log (every jump and label line) and the file and label log queries.
  void (*logLabel)(EngineState&, std::string_view name) = nullptr;
  bool (*isFileLogged)(EngineState&, std::string_view name) = nullptr;
  bool (*isLabelLogged)(EngineState&, std::string_view name) = nullptr;
  // Plug-ins: every layer plug-in's finalisation entry (`end`, before the window goes).
  void (*finalizeLayerPlugins)(EngineState&) = nullptr;
  // Shell: what `game` does after ending the define block (menu bar, fonts, layer plug-ins).
  void (*defineBlockEnded)(EngineState&) = nullptr;
  // Archives: whether a resource is on disk or, with the archives on, in them (`fileexist`), and
  // taking one out into a temporary file that the caller removes (`readfile`, `csvopen`).
  bool (*resourceExists)(EngineState&, std::string_view name) = nullptr;
  bool (*extractResource)(EngineState&, std::string_view name, std::string& hostPath) = nullptr;
  // Sound: a voice shortcut statement; kind 'v' (wave channel), 'd' (channel 0) or 'm' (as music),
  // with the file it names ("voice\NAME.wav" or ".mp3").
  void (*voiceShortcut)(EngineState&, char kind, std::string_view file) = nullptr;
  // Sound: stop all sound at once (`definereset`; `winexec` stops MIDI, CD and the wave player).
  void (*stopAllSound)(EngineState&) = nullptr;
  // Text: `return` from the click-wait text routine resumes its wait ('@' or '\\').
  void (*resumeTextWait)(EngineState&, char mark) = nullptr;
  // Plug-ins: have the archive plug-in `dll` take `name` out of the archive file `archive`
  // (host path) and write it to `outPath` (host path); true on success.
  bool (*archivePluginExtract)(EngineState&, std::string_view dll, std::string_view archive, std::string_view name,
                               const std::string& outPath) = nullptr;
};

// Convenience wrappers that do nothing when the hook is empty.
int PumpOneMessage(EngineState& st, PumpVariant v);
void AnimationTick(EngineState& st);
void EraseTextWindow(EngineState& st);

}  // namespace talemill
