# The window back end started with no display falls back to SDL's dummy driver.
add_test(NAME Shell.WindowWithoutDisplayFallsBackToDummy
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shell/no_display_test.sh $<TARGET_FILE:talemill>
                 ${CMAKE_CURRENT_SOURCE_DIR}/shell/no_display_game)
set_tests_properties(Shell.WindowWithoutDisplayFallsBackToDummy PROPERTIES TIMEOUT 90)
# What the terminal says (no script, script errors in UTF-8) and SIGTERM ending a run cleanly.
add_test(NAME Shell.TerminalReportsAndTermination
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shell/terminal_report_test.sh $<TARGET_FILE:talemill>
                 ${CMAKE_CURRENT_SOURCE_DIR}/games/shell/error_excerpt_cut_on_character/game
                 ${CMAKE_CURRENT_SOURCE_DIR}/shell/endless_game)
set_tests_properties(Shell.TerminalReportsAndTermination PROPERTIES TIMEOUT 60)
# `talemill check`: the broken folder's exact report, a clean folder, the demo checks clean.
add_test(NAME Shell.CheckReportsBrokenGameAndDemoIsClean
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check/check_test.sh $<TARGET_FILE:talemill> ${PROJECT_SOURCE_DIR}/demo)
set_tests_properties(Shell.CheckReportsBrokenGameAndDemoIsClean PROPERTIES TIMEOUT 60)
# --version, --help, and a bare start with and without a script in the working folder.
add_test(NAME Shell.CommandLineVersionAndBareStart
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shell/command_line_test.sh $<TARGET_FILE:talemill>
                 $<TARGET_FILE:talemill-pack> ${PROJECT_VERSION})
set_tests_properties(Shell.CommandLineVersionAndBareStart PROPERTIES TIMEOUT 60)
# The demo played through headless: both endings, then the extras' list of endings seen.
add_test(NAME Shell.DemoPlaysThroughBothEndings
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check/demo_playthrough_test.sh $<TARGET_FILE:talemill>
                 ${PROJECT_SOURCE_DIR}/demo ${PROJECT_SOURCE_DIR})
set_tests_properties(Shell.DemoPlaysThroughBothEndings PROPERTIES TIMEOUT 300)
