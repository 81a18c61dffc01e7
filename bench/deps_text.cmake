# The glyph benchmarks' baseline renders with FreeType directly.
pkg_check_modules(BENCH_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(talemill_bench PRIVATE PkgConfig::BENCH_FREETYPE)
