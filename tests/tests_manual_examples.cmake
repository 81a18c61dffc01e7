# The examples of the graphics, sound, archive and plug-in reference pages play (tests/manual/).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME Manual.ReferenceExamplesPlay
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/manual/reference_examples.py
                   $<TARGET_FILE:talemill> ${PROJECT_SOURCE_DIR} $<TARGET_FILE:talemill_sample_command>
                   $<TARGET_FILE:talemill_sample_layer> $<TARGET_FILE:talemill_sample_effect>
                   $<TARGET_FILE:talemill_sample_expand>)
  set_tests_properties(Manual.ReferenceExamplesPlay PROPERTIES TIMEOUT 300)
endif()
