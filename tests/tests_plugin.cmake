# The sample command plug-in compiled from include/talemill/plugin.h alone, as docs/plugins.md
# shows, and run from a game folder. (CMake builds every tests/plugin/*.c the same way for the
# game cases: tests/CMakeLists.txt.)
add_test(NAME Plugin.CommandPluginRunsFromTheGameFolder
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/plugin/command_test.sh $<TARGET_FILE:talemill>
                 ${CMAKE_CURRENT_SOURCE_DIR}/plugin/command_game ${CMAKE_C_COMPILER} ${PROJECT_SOURCE_DIR}/include
                 ${CMAKE_CURRENT_SOURCE_DIR}/plugin/sample_command.c $<TARGET_FILE:talemill_sample_nomain>)
set_tests_properties(Plugin.CommandPluginRunsFromTheGameFolder PROPERTIES TIMEOUT 60)

