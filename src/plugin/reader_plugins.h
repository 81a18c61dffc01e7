#pragma once
// Image reader plug-ins (`spi`: GetPicture) and archive reader plug-ins (`arc`: GetFileInfo and
// GetFile), reached through the library cache.

namespace talemill {

struct EngineState;

// Registers both readers with graphics and archives (once, at start-up).
void InstallReaderPlugins(EngineState& st);

}  // namespace talemill
