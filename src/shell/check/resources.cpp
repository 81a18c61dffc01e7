// Files named by literal strings: found on disk (any letter case, '\' or '/') or in the archive
// set, as the engine would look for them.
#include "archive/archive.h"
#include "core/engine_state.h"
#include "core/sjis.h"
#include "graphics/image_tag.h"
#include "graphics/picture_source.h"
#include "platform/files.h"
#include "shell/check/context.h"

namespace talemill::check {

bool ResourceExists(Context& cx, std::string_view name) {
  const std::string key = AsciiLower(name);
  auto cached = cx.resourceCache.find(key);
  if (cached != cx.resourceCache.end()) return cached->second;
  bool found = false;
  std::optional<std::string> path = platform::FindFile(cx.st.shell.gameDir, name);
  if (path && platform::IsRegularFile(*path)) {
    found = true;
  } else {
    ArchiveHit hit;
    found = LookupArchive(cx.st, name, hit);
  }
  cx.resourceCache.emplace(key, found);
  return found;
}

void CheckResource(Context& cx, int pos, std::string_view name) {
  // Only the reporting pass looks: the first one runs before the archive settings are known.
  if (!cx.reporting || name.empty() || ResourceExists(cx, name)) return;
  if (cx.facts.archivePlugins) {
    cx.Warning(pos, "no file \"" + std::string(name) + "\" in the game folder or the archives (an archive plug-in may hold it)");
    return;
  }
  cx.Error(pos, "no file \"" + std::string(name) + "\" (neither in the game folder nor in the archives)");
}

namespace {

// The kinds of picture the engine itself decodes; others need an image plug-in (`spi`).
bool EngineReadsPicture(std::string_view name) {
  const std::string ext = PictureExtension(name);
  return ext == "bmp" || ext == "jpg" || ext == "jpeg" || ext == "spb";
}

void CheckPictureKind(Context& cx, int pos, std::string_view name) {
  // A missing file is reported as missing; a library here is an effect plug-in.
  if (!cx.reporting || name.empty() || EngineReadsPicture(name) || cx.facts.imagePlugins) return;
  if (PictureExtension(name) == "dll" || !ResourceExists(cx, name)) return;
  cx.Error(pos, "picture \"" + std::string(name) +
                    "\" is of a kind the engine does not read (it reads .bmp, .jpg, .jpeg and .spb; an image "
                    "plug-in named by spi reads others)");
}

}  // namespace

void CheckImageTag(Context& cx, int pos, std::string_view tag) {
  ImageTag parsed;
  if (ParseImageTag(tag, parsed) != TagError::None) {
    cx.Error(pos, "image tag \"" + std::string(tag) + "\" cannot be read");
    return;
  }
  if (parsed.placeholder || parsed.isString) return;
  CheckResource(cx, pos, std::string_view(parsed.fileName));
  CheckPictureKind(cx, pos, std::string_view(parsed.fileName));
  if (parsed.hasMask) {
    CheckResource(cx, pos, std::string_view(parsed.maskName));
    CheckPictureKind(cx, pos, std::string_view(parsed.maskName));
  }
}

}  // namespace talemill::check
