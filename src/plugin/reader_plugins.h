#pragma once
// Image reader plug-ins (`spi`: GetPicture), archive reader plug-ins (`arc`: GetFileInfo and
// GetFile) and sound expansion plug-ins (`soundpressplgin`: expand), reached through the
// library cache.

#include "core/surface.h"
#include "talemill/plugin.h"

namespace talemill {

struct EngineState;

// The picture an image plug-in described (its header and bottom-up rows), copied into `out`;
// false, with `out` untouched, for a header the engine refuses: not 40 bytes, compressed, not
// 24 or 8 bits, a side outside 1 ... 16384, more than 256 palette entries, or more pixels than
// the decoded pictures' budget has left.
bool CopyPluginPicture(EngineState& st, const TalemillPictureInfo& info, const unsigned char* bits, Surface& out);

// Registers the three with graphics, archives and sound (once, at start-up).
void InstallReaderPlugins(EngineState& st);

}  // namespace talemill
