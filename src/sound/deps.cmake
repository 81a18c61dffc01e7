# The mixer's inner loops run 53 times per output sample: let the compiler vectorise them.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/sound/mixer.cpp PROPERTIES COMPILE_OPTIONS "-O3")
