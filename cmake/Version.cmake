# talemill_version.h: the project's version for the programs' --version.
configure_file(${PROJECT_SOURCE_DIR}/cmake/talemill_version.h.in ${PROJECT_BINARY_DIR}/generated/talemill_version.h @ONLY)
target_include_directories(talemill_options INTERFACE ${PROJECT_BINARY_DIR}/generated)
