# Archive benchmarks: zlib is the baseline, the pack tool's encoders make the streams.
target_link_libraries(talemill_bench PRIVATE PkgConfig::ZLIB talemill_packlib)
