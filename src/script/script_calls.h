#pragma once
// What the subsystems above script offer the execution loop and the script's own commands.
// Script sits below them (they read their arguments with script's readers), so it cannot
// include them: each owner registers its calls once at start-up, in its own install function
// (text in TextInit, sound in InstallSound, archives in InstallArchives, system's logs in
// InstallMemoryHooks; plug-ins when they come), and the shell's InstallEngine calls those. An engine without an owner (a unit test)
// leaves its calls empty; every caller then does what it does without that subsystem.
#include <string>
#include <string_view>

namespace talemill {

struct EngineState;

struct ScriptCalls {
  // Text: a display line at ReadPos (game mode); advances ReadPos past it.
  void (*displayLine)(EngineState&) = nullptr;
  // Text: `return` from the click-wait text routine resumes its wait ('@' or '\\').
  void (*resumeTextWait)(EngineState&, char mark) = nullptr;
  // Sound: a voice shortcut statement; kind 'v' (wave channel), 'd' (channel 0) or 'm' (as
  // music), with the file it names ("voice\NAME.wav" or ".mp3").
  void (*voiceShortcut)(EngineState&, char kind, std::string_view file) = nullptr;
  // Sound: stop all sound at once (`definereset`).
  void (*stopAllSound)(EngineState&) = nullptr;
  // Sound: before a program starts (`winexec`), the MIDI music, the CD and the wave player stop.
  void (*stopForLaunch)(EngineState&) = nullptr;
  // Archives: whether a resource is on disk or, with the archives on, in them (`fileexist`), and
  // taking one out into a temporary file that the caller removes (`readfile`, `csvopen`).
  bool (*resourceExists)(EngineState&, std::string_view name) = nullptr;
  bool (*extractResource)(EngineState&, std::string_view name, std::string& hostPath) = nullptr;
  // Plug-ins: every layer plug-in's finalisation entry (`end`, before the window goes).
  void (*finalizeLayerPlugins)(EngineState&) = nullptr;
  // System: the label log (every jump and label line) and the file and label log queries, and
  // the file log (every picture, sound and movie name loaded; graphics and sound call it too).
  void (*logLabel)(EngineState&, std::string_view name) = nullptr;
  bool (*isFileLogged)(EngineState&, std::string_view name) = nullptr;
  bool (*isLabelLogged)(EngineState&, std::string_view name) = nullptr;
  void (*logFile)(EngineState&, std::string_view name) = nullptr;
};

// For each owner, once at start-up.
void RegisterTextCalls(EngineState& st, void (*displayLine)(EngineState&),
                       void (*resumeTextWait)(EngineState&, char mark));
void RegisterSoundCalls(EngineState& st, void (*voiceShortcut)(EngineState&, char, std::string_view),
                        void (*stopAllSound)(EngineState&));
void RegisterLaunchStop(EngineState& st, void (*stopForLaunch)(EngineState&));
void RegisterResourceCalls(EngineState& st, bool (*resourceExists)(EngineState&, std::string_view),
                           bool (*extractResource)(EngineState&, std::string_view, std::string&));
void RegisterLayerPluginFinalizer(EngineState& st, void (*finalizeLayerPlugins)(EngineState&));
void RegisterLogCalls(EngineState& st, void (*logLabel)(EngineState&, std::string_view),
                      bool (*isFileLogged)(EngineState&, std::string_view),
                      bool (*isLabelLogged)(EngineState&, std::string_view),
                      void (*logFile)(EngineState&, std::string_view));
// For whoever loads a file by name: the file log notes it (nothing without system).
void NoteFileLoaded(EngineState& st, std::string_view name);

}  // namespace talemill
