// The font menu: installed fixed-pitch faces before the "デフォルト" item.
#include "core/engine_state.h"
#include "platform/font_list.h"
#include "shell/menu.h"

namespace talemill {

namespace {

// The face items (command number = index into the face table) followed by "デフォルト".
std::vector<MenuNode> FontItems(MenuState& menu) {
  menu.fontFaces = platform::ListFixedPitchJapaneseFaces(kMaxFontItems);
  std::vector<MenuNode> items;
  for (size_t i = 0; i < menu.fontFaces.size(); ++i) {
    items.push_back(MenuNode{menu.fontFaces[i], static_cast<int>(i), false, false, {}});
  }
  items.push_back(MenuNode{"デフォルト", kCmdFontDefault, false, true, {}});
  menu.tickedFontCommand = kCmdFontDefault;
  return items;
}

}  // namespace

void AddInstalledFontsToMenu(EngineState& st) {
  MenuState& menu = st.shell.menu;
  if (!menu.customised) {
    for (MenuNode& node : menu.bar) {
      const bool isFontPopup = node.popup && !node.children.empty() && node.children.back().command == kCmdFontDefault;
      if (isFontPopup) node.children = FontItems(menu);
    }
  }
  SetMenuTick(menu, kCmdFontDefault, true);
  PublishMenu(st);
}

MenuNode MakeFontPopup(EngineState& st, std::string_view caption) {
  return MenuNode{std::string(caption), 0, true, false, FontItems(st.shell.menu)};
}

}  // namespace talemill
