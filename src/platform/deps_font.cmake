# FreeType renders glyphs, fontconfig finds faces; both only inside the platform layer.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
target_link_libraries(talemill_platform PRIVATE PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
