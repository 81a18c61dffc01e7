# Unit tests that load the built sample plug-ins (build/plugins, tests/CMakeLists.txt).
target_compile_definitions(talemill_unit_tests PRIVATE TALEMILL_SAMPLE_PLUGIN_DIR="${PROJECT_BINARY_DIR}/plugins")
add_dependencies(talemill_unit_tests talemill_sample_layer talemill_sample_effect)
