# The demo's plug-ins: the sample layer, effect and command plug-ins (tests/plugin, built by
# tests/CMakeLists.txt) copied beside the demo's scripts under the names demo/70.txt and
# demo/71.txt use; git ignores them. Every build copies them, so the demo (and `talemill check`
# of it) finds them whichever build came first.
add_custom_target(talemill_demo_plugins ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:talemill_sample_layer> ${PROJECT_SOURCE_DIR}/demo/slide.dll
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:talemill_sample_effect> ${PROJECT_SOURCE_DIR}/demo/bands.dll
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:talemill_sample_command> ${PROJECT_SOURCE_DIR}/demo/stamp.dll
  VERBATIM)
add_dependencies(talemill_demo_plugins talemill_sample_layer talemill_sample_effect talemill_sample_command)
