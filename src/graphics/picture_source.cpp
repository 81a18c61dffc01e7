#include "graphics/picture_source.h"

#include "core/engine_state.h"
#include "core/sjis.h"
#include "platform/files.h"

namespace talemill {

PictureSource FetchPicture(EngineState& st, std::string_view name, std::string& bytes) {
  if (name.empty()) return PictureSource::Missing;
  const auto path = platform::FindFile(st.shell.gameDir, name);
  if (path && platform::IsRegularFile(*path) && platform::ReadWholeFile(*path, bytes)) return PictureSource::Disk;
  return PictureSource::Missing;
}

std::string PictureExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : AsciiLower(name.substr(dot + 1));
}

}  // namespace talemill
