# The script loop's baseline: the same loop in Lua 5.4 (benchmark-only).
pkg_check_modules(BENCH_LUA REQUIRED IMPORTED_TARGET lua5.4)
target_link_libraries(talemill_bench PRIVATE PkgConfig::BENCH_LUA)

# The paired timer uses <chrono>, whose sources do not build with the engine's Shift-JIS
# execution character set (it names units with non-ASCII characters).
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/paired.cpp PROPERTIES COMPILE_OPTIONS -fexec-charset=UTF-8)
