# The sample command plug-in (built from include/talemill/plugin.h alone, by tests/CMakeLists.txt
# with the other samples of tests/plugin) run from a game folder.
add_test(NAME Plugin.CommandPluginRunsFromTheGameFolder
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/plugin/command_test.sh $<TARGET_FILE:talemill>
                 ${CMAKE_CURRENT_SOURCE_DIR}/plugin/command_game $<TARGET_FILE:talemill_sample_command>
                 $<TARGET_FILE:talemill_sample_nomain>)
set_tests_properties(Plugin.CommandPluginRunsFromTheGameFolder PROPERTIES TIMEOUT 60)

