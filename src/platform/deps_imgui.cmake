# Dear ImGui (Debian's libimgui-dev) draws the menu bar. Debian ships the library with its SDL2
# platform back end, but the SDL_Renderer back end only as a source file among the examples: it
# is built here from there, as its own library without our warning settings.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FONTCONFIG_MENU REQUIRED IMPORTED_TARGET fontconfig)
set(TALEMILL_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
find_file(TALEMILL_IMGUI_SDLRENDERER imgui_impl_sdlrenderer.cpp PATHS ${TALEMILL_IMGUI_BACKENDS} NO_DEFAULT_PATH REQUIRED)
add_library(talemill_imgui_sdlrenderer STATIC ${TALEMILL_IMGUI_SDLRENDERER})
target_include_directories(talemill_imgui_sdlrenderer PRIVATE /usr/include/imgui/backends)
target_link_libraries(talemill_imgui_sdlrenderer PUBLIC PkgConfig::IMGUI PkgConfig::SDL2)
target_compile_options(talemill_imgui_sdlrenderer PRIVATE -w)
target_link_libraries(talemill_platform PRIVATE talemill_imgui_sdlrenderer PkgConfig::IMGUI PkgConfig::FONTCONFIG_MENU)
target_include_directories(talemill_platform PRIVATE /usr/include/imgui/backends)
