# Common compile settings for every target of ours.
add_library(talemill_options INTERFACE)
target_compile_options(talemill_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(talemill_options INTERFACE -Wshadow=local)
endif()
if(TALEMILL_WERROR)
  target_compile_options(talemill_options INTERFACE -Werror)
endif()
# Script text, messages and names are Shift-JIS bytes: narrow literals in engine sources are
# written in UTF-8 and stored as CP932 by the compiler. u8"" literals stay UTF-8. The platform
# layer is built without it (it converts at the edges, and <chrono> cannot be compiled to CP932:
# engine code reads time through the platform clock anyway).
add_library(talemill_sjis INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(talemill_sjis INTERFACE -fexec-charset=CP932)
endif()
target_include_directories(talemill_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(TALEMILL_SANITIZE)
  target_compile_options(talemill_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(talemill_options INTERFACE -fsanitize=address,undefined)
endif()
if(TALEMILL_FUZZ)
  target_compile_options(talemill_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(talemill_options INTERFACE -fsanitize=address,undefined)
endif()
