# The expression shortcut keeps its state in a handful of scalars; GCC's straight-line vectoriser
# would pack them into vector registers and pay moves on every step.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/script/readers_number.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/script/expression_condition.cpp
                              PROPERTIES COMPILE_OPTIONS -fno-tree-slp-vectorize)
endif()
