# The sample command plug-in (built from include/talemill/plugin.h alone, by tests/CMakeLists.txt
# with the other samples of tests/plugin) run from a game folder.
add_test(NAME Plugin.CommandPluginRunsFromTheGameFolder
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/plugin/command_test.sh $<TARGET_FILE:talemill>
                 ${CMAKE_CURRENT_SOURCE_DIR}/plugin/command_game $<TARGET_FILE:talemill_sample_command>
                 $<TARGET_FILE:talemill_sample_nomain>)
set_tests_properties(Plugin.CommandPluginRunsFromTheGameFolder PROPERTIES TIMEOUT 60)

# The sample layer and effect plug-ins, built from the kit's header alone.
add_library(talemill_sample_layer MODULE ${CMAKE_CURRENT_SOURCE_DIR}/plugin/sample_layer.c)
target_include_directories(talemill_sample_layer PRIVATE ${PROJECT_SOURCE_DIR}/include)
add_library(talemill_sample_effect MODULE ${CMAKE_CURRENT_SOURCE_DIR}/plugin/sample_effect.c)
target_include_directories(talemill_sample_effect PRIVATE ${PROJECT_SOURCE_DIR}/include)
