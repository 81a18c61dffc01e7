/*
 * Lists the paths from /dev/sr0 to /dev/sr7 that exist as block devices, in number order.
 */
#include <sys/stat.h>

#include "platform/platform.h"

namespace talemill::platform {

std::vector<std::string> CdDriveNames() {
  std::vector<std::string> drives;
  for (int i = 0; i < 8; ++i) {
    const std::string path = "/dev/sr" + std::to_string(i);
    struct stat sb;
    if (::stat(path.c_str(), &sb) == 0 && S_ISBLK(sb.st_mode)) drives.push_back(path);
  }
  return drives;
}

}  // namespace talemill::platform
