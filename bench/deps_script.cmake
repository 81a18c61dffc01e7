# The script loop's baseline: the same loop in Lua 5.4 (benchmark-only).
pkg_check_modules(BENCH_LUA REQUIRED IMPORTED_TARGET lua5.4)
target_link_libraries(talemill_bench PRIVATE PkgConfig::BENCH_LUA)
