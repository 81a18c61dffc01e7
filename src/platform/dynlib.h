#pragma once
// Shared libraries the game folder supplies (the ogg player, plug-ins), loaded by file.
#include <string>

namespace talemill::platform {

// Opens the library at `hostPath`; null on failure with the loader's reason in `error`.
void* OpenLibrary(const std::string& hostPath, std::string& error);
// The address of an exported function, null when the library has none of that name.
void* LibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);

}  // namespace talemill::platform
