#pragma once
// Shared libraries the game folder supplies (the ogg player, plug-ins), loaded by file.
#include <string>

namespace talemill::platform {

// Whether the file is a complete shared object for this machine: an ELF header of this class,
// byte order and machine, and program headers, loaded segments and sections inside the file.
// `why` says what is wrong when it is not.
bool CheckSharedObject(const std::string& hostPath, std::string& why);
bool CheckSharedObject(int fd, std::string& why);
// Opens the library at `hostPath` (a handle for LibrarySymbol and CloseLibrary); null on failure
// with the reason in `error`. A file that is not a complete shared object for this machine is
// refused before the system loader sees it. Each library opened is its own, also while others
// are open.
void* OpenLibrary(const std::string& hostPath, std::string& error);
// The address of an exported function, null when the library has none of that name.
void* LibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);

}  // namespace talemill::platform
