# The manual's tutorial game plays to its end, saves and loads (tests/manual/).
add_test(NAME Manual.TutorialGamePlaysSavesAndLoads
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/manual/tutorial_game_test.sh $<TARGET_FILE:talemill>
                 ${PROJECT_SOURCE_DIR}/docs/manual/tutorial-game ${CMAKE_CURRENT_SOURCE_DIR}/manual)
set_tests_properties(Manual.TutorialGamePlaysSavesAndLoads PROPERTIES TIMEOUT 120)
# The documents render to HTML without a warning or a dead link (when pandoc is installed).
find_program(TALEMILL_PANDOC pandoc)
if(TALEMILL_PANDOC)
  add_test(NAME Docs.RenderWithoutWarningsOrDeadLinks
           COMMAND ${CMAKE_COMMAND} -E env DOCS_STRICT=1
                   ${PROJECT_SOURCE_DIR}/scripts/make_docs.sh ${PROJECT_BINARY_DIR}/test-output/docs)
  set_tests_properties(Docs.RenderWithoutWarningsOrDeadLinks PROPERTIES TIMEOUT 120)
endif()
