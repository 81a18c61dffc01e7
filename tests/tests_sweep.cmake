# Every command with hostile arguments, each a headless run (under the sanitizer build too).
add_executable(talemill_sweep_tests ${CMAKE_CURRENT_SOURCE_DIR}/sweep/command_sweep_test.cpp)
target_link_libraries(talemill_sweep_tests PRIVATE talemill_test_support GTest::gtest_main)
add_dependencies(talemill_sweep_tests talemill)
gtest_discover_tests(talemill_sweep_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
