# The picture benchmarks' baselines: pixman composites the same layers, turbojpeg decodes alone.
pkg_check_modules(BENCH_PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(BENCH_TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
target_link_libraries(talemill_bench PRIVATE PkgConfig::BENCH_PIXMAN PkgConfig::BENCH_TURBOJPEG)
