// Display lines are outside data: any bytes typed into the text window (inline codes, ruby,
// text buttons, braces, kinsoku, clickstr) end in an error box or on the page, never in a crash
// or a write outside a surface.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "core/exit.h"
#include "platform/font.h"
#include "script/execute.h"
#include "text/text_engine.h"

namespace {

using namespace talemill;

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

template <typename Body>
void Run(const std::string& script, const std::shared_ptr<platform::FontEngine>& fonts, Body body) {
  auto st = std::make_unique<EngineState>();
  st->ScriptText = script;
  st->ScriptLength = static_cast<int>(script.size());
  PrepareScriptStart(*st);
  st->text.fonts = fonts;
  st->text.pageFace = kFontFile;
  st->text.window.speed = 0;
  st->text.rubyOn = true;
  st->text.clickStr = "\x81\x42";  // 。
  try {
    body(*st);
  } catch (const EngineExit&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One font engine for the whole run: opening FreeType for every input would only cost time.
  static const std::shared_ptr<platform::FontEngine> fonts = platform::CreateFontEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Run(text, fonts, [&](EngineState& st) { DrawDisplayText(st, text); });
  Run(text, fonts, [](EngineState& st) {
    st.text.window.columns = 5;
    st.text.window.rows = 3;
    ShowDisplayLine(st);
  });
  Run(text, fonts, [&](EngineState& st) {
    st.text.vertical = st.text.pendingVertical = true;
    DrawDisplayText(st, text);
  });
  return 0;
}
