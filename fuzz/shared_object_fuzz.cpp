// The library-file check on arbitrary bytes (held in a memory file): it must accept or refuse,
// never read outside what it was given.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dynlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("so", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (size == 0 || write(fd, data, size) == static_cast<ssize_t>(size)) {
    std::string why;
    talemill::platform::CheckSharedObject(fd, why);
  }
  close(fd);
  return 0;
}
