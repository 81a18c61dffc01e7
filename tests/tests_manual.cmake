# The manual's tutorial game plays to its end, saves and loads (tests/manual/).
add_test(NAME Manual.TutorialGamePlaysSavesAndLoads
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/manual/tutorial_game_test.sh $<TARGET_FILE:talemill>
                 ${PROJECT_SOURCE_DIR}/docs/manual/tutorial-game ${CMAKE_CURRENT_SOURCE_DIR}/manual)
set_tests_properties(Manual.TutorialGamePlaysSavesAndLoads PROPERTIES TIMEOUT 120)
