# The real-window test: the engine in an SDL window on its own Xvfb display, driven by xdotool.
pkg_check_modules(X11_TEST REQUIRED IMPORTED_TARGET x11)
add_executable(x11_close_request ${CMAKE_CURRENT_SOURCE_DIR}/window/x11_close_request.cpp)
target_link_libraries(x11_close_request PRIVATE PkgConfig::X11_TEST talemill_options)
add_test(NAME RealWindow
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/real_window_test.sh $<TARGET_FILE:talemill>
                 $<TARGET_FILE:x11_close_request> ${CMAKE_CURRENT_SOURCE_DIR}/window/game
                 ${PROJECT_BINARY_DIR}/test-output/real_window)
# The script bounds every wait itself; this is the last guard.
set_tests_properties(RealWindow PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
