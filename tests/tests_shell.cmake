# The window back end started with no display falls back to SDL's dummy driver.
add_test(NAME Shell.WindowWithoutDisplayFallsBackToDummy
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shell/no_display_test.sh $<TARGET_FILE:talemill>
                 ${CMAKE_CURRENT_SOURCE_DIR}/shell/no_display_game)
set_tests_properties(Shell.WindowWithoutDisplayFallsBackToDummy PROPERTIES TIMEOUT 90)
