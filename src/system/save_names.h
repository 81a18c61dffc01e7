#pragma once
// Names read from a save file (pictures, sounds) stay inside the game folder.
#include <string_view>

namespace talemill {

// False for a name whose file part is absolute, carries a drive letter or climbs out with "..".
// An image tag's file part follows its ';' (":c/3,100,0;bg\\a.bmp"); a colour or text sprite
// tag has none.
bool SafeResourceName(std::string_view name);

}  // namespace talemill
