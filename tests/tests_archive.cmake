# The archive tests use the pack tool's encoders to make their streams and archives.
target_link_libraries(talemill_unit_tests PRIVATE talemill_packlib)
