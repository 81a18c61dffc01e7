# Common compile settings for every target of ours.
add_library(talemill_options INTERFACE)
target_compile_options(talemill_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(talemill_options INTERFACE -Wshadow=local)
endif()
if(TALEMILL_WERROR)
  target_compile_options(talemill_options INTERFACE -Werror)
endif()
# Script text, messages and names are Shift-JIS bytes: plain narrow literals in our sources are
# written in UTF-8 and stored as CP932 by a step before the compiler, the same for GCC and clang
# (scripts/cp932_literals.py, as the compiler launcher); u8"" literals stay UTF-8. It converts
# only files of this project.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CMAKE_CXX_COMPILER_LAUNCHER ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/cp932_literals.py compile
    ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/cp932 --)
target_include_directories(talemill_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
if(TALEMILL_SANITIZE)
  target_compile_options(talemill_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(talemill_options INTERFACE -fsanitize=address,undefined)
endif()
if(TALEMILL_FUZZ)
  target_compile_options(talemill_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(talemill_options INTERFACE -fsanitize=address,undefined)
endif()
