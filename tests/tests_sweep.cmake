# Every command with hostile arguments, each a headless run. It looks for undefined behaviour, so
# it runs in the sanitizer build (make test-sanitize, and so in CI).
if(TALEMILL_SANITIZE)
  add_executable(talemill_sweep_tests ${CMAKE_CURRENT_SOURCE_DIR}/sweep/command_sweep_test.cpp)
  target_link_libraries(talemill_sweep_tests PRIVATE talemill_test_support GTest::gtest_main)
  add_dependencies(talemill_sweep_tests talemill)
  gtest_discover_tests(talemill_sweep_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900)
endif()
