# Movies: FFmpeg's readers and decoders (deps_picture.cmake links those), its scaler for the
# frames and its resampler for the sound (platform layer only).
pkg_check_modules(SWSCALE REQUIRED IMPORTED_TARGET libswscale)
pkg_check_modules(SWRESAMPLE REQUIRED IMPORTED_TARGET libswresample)
target_link_libraries(talemill_platform PRIVATE PkgConfig::SWSCALE PkgConfig::SWRESAMPLE)
