# cmake --install into a temporary prefix, and the installed engine run headless on a small game.
add_test(NAME Install.FreshPrefixPlaysAGame
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(Install.FreshPrefixPlaysAGame PROPERTIES TIMEOUT 120)
