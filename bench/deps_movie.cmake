# The movie benchmark's baseline: libavcodec decoding alone (and its encoder making the stream).
pkg_check_modules(BENCH_AVCODEC REQUIRED IMPORTED_TARGET libavcodec)
pkg_check_modules(BENCH_AVUTIL REQUIRED IMPORTED_TARGET libavutil)
target_link_libraries(talemill_bench PRIVATE PkgConfig::BENCH_AVCODEC PkgConfig::BENCH_AVUTIL)
