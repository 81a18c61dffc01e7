# The shipped build (GCC) and the fuzz build (clang) store every message of src/ as the same
# CP932 bytes (both compile through scripts/cp932_literals.py).
find_program(TALEMILL_GXX NAMES g++)
find_program(TALEMILL_CLANGXX NAMES clang++)
if(TALEMILL_GXX AND TALEMILL_CLANGXX)
  add_test(NAME Charset.ShippedAndFuzzBuildsStoreTheSameMessageBytes
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/charset/same_message_bytes.py ${PROJECT_SOURCE_DIR}
                   ${PROJECT_BINARY_DIR}/test-output/charset ${TALEMILL_GXX} ${TALEMILL_CLANGXX})
  set_tests_properties(Charset.ShippedAndFuzzBuildsStoreTheSameMessageBytes PROPERTIES TIMEOUT 120)
endif()
