# The picture cases' expected frames, checked against values worked out from their pictures.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME picture_frames_follow_the_arithmetic
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/games/tools/check_picture_frames.py)
endif()
