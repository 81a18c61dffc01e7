#include "graphics/tool_files.h"

#include "core/engine_state.h"
#include "graphics/bmp.h"
#include "platform/files.h"
#include "script/game_files.h"

namespace talemill {

std::optional<std::string> ToolOutputPath(const EngineState& st, std::string_view name) {
  if (name.empty() || name.back() == '\\' || name.back() == '/') return std::nullopt;
  std::optional<std::string> path = WritableGamePath(st, name);
  if (!path || platform::IsDirectory(*path)) return std::nullopt;
  return path;
}

bool WriteToolFile(const EngineState& st, std::string_view name, std::string_view bytes) {
  const std::optional<std::string> path = ToolOutputPath(st, name);
  return path && platform::WriteFileAtomic(st.shell.gameDir, *path, bytes);
}

bool WriteBmpFile(const EngineState& st, std::string_view name, const Surface& s) {
  const std::string bmp = EncodeBmp(s);
  return !bmp.empty() && WriteToolFile(st, name, bmp);
}

}  // namespace talemill
