# Graphics: libjpeg-turbo's turbojpeg decodes JPEG pictures.
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
target_link_libraries(talemill_engine PUBLIC PkgConfig::TURBOJPEG)
# The blending loops are written for the vectoriser; let it work on them.
set_source_files_properties(
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics/blend.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/graphics/effects_fade.cpp
  PROPERTIES COMPILE_OPTIONS "-O3")
