/*
 * Fills the function pointers in st.script.calls, through which script code reaches text display,
 * sound, launching, resources, layer plugins and logs without depending on their code. Each
 * registration overwrites its own slots, so a later one replaces the earlier, and a null argument
 * leaves a slot empty.
 */
#include "script/script_calls.h"

#include "core/engine_state.h"

namespace talemill {

void RegisterTextCalls(EngineState& st, void (*displayLine)(EngineState&),
                       void (*resumeTextWait)(EngineState&, char mark)) {
  st.script.calls.displayLine = displayLine;
  st.script.calls.resumeTextWait = resumeTextWait;
}

void RegisterSoundCalls(EngineState& st, void (*voiceShortcut)(EngineState&, char, std::string_view),
                        void (*stopAllSound)(EngineState&)) {
  st.script.calls.voiceShortcut = voiceShortcut;
  st.script.calls.stopAllSound = stopAllSound;
}

void RegisterLaunchStop(EngineState& st, void (*stopForLaunch)(EngineState&)) {
  st.script.calls.stopForLaunch = stopForLaunch;
}

void RegisterResourceCalls(EngineState& st, bool (*resourceExists)(EngineState&, std::string_view),
                           bool (*extractResource)(EngineState&, std::string_view, std::string&)) {
  st.script.calls.resourceExists = resourceExists;
  st.script.calls.extractResource = extractResource;
}

void RegisterLayerPluginFinalizer(EngineState& st, void (*finalizeLayerPlugins)(EngineState&)) {
  st.script.calls.finalizeLayerPlugins = finalizeLayerPlugins;
}

void RegisterLogCalls(EngineState& st, void (*logLabel)(EngineState&, std::string_view),
                      bool (*isFileLogged)(EngineState&, std::string_view),
                      bool (*isLabelLogged)(EngineState&, std::string_view),
                      void (*logFile)(EngineState&, std::string_view)) {
  // The two queries decide the (file) and [label] choices in string arguments; while they are
  // unset, such a choice takes its second term.
  ScriptCalls& c = st.script.calls;
  c.logLabel = logLabel;
  c.isFileLogged = isFileLogged;
  c.isLabelLogged = isLabelLogged;
  c.logFile = logFile;
}

void NoteFileLoaded(EngineState& st, std::string_view name) {
  // Logging is optional: with no logFile registered the note is dropped.
  if (st.script.calls.logFile) st.script.calls.logFile(st, name);
}

}  // namespace talemill
