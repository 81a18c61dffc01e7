# The picture cases' expected frames, checked against values worked out from their pictures.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME picture_frames_follow_the_arithmetic
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/games/tools/check_picture_frames.py)
endif()

# Vector code leaves no 256-bit register half in use behind it (scripts/check_vzeroupper.sh).
# Optimised builds only: without optimisation the compiler clears them nowhere.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_test(NAME Graphics.VectorCodeClearsUpperRegisterHalves
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/check_vzeroupper.sh $<TARGET_FILE:talemill>)
  set_tests_properties(Graphics.VectorCodeClearsUpperRegisterHalves PROPERTIES SKIP_RETURN_CODE 77)
endif()
