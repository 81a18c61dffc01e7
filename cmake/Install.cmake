# cmake --install: the programs, the plug-in header, the manual pages, the desktop entry, the
# icon and the documentation, in the standard places under the prefix. The installed engine needs
# nothing from the source tree at run time (fonts and sound fonts come from the system).
include(GNUInstallDirs)

install(TARGETS talemill talemill-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/talemill/plugin.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/talemill)

# The manual pages carry the project's version.
set(VERSION ${PROJECT_VERSION})
foreach(page talemill.1 talemill-pack.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/share/talemill.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn by our own script at build time.
set(TALEMILL_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(TALEMILL_ICON_SIZES 48 128 256)
set(TALEMILL_ICON_FILES ${TALEMILL_ICON_DIR}/talemill.svg)
foreach(size IN LISTS TALEMILL_ICON_SIZES)
  list(APPEND TALEMILL_ICON_FILES ${TALEMILL_ICON_DIR}/talemill-${size}.png)
endforeach()
add_custom_command(OUTPUT ${TALEMILL_ICON_FILES}
                   COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/share/make_icon.py ${TALEMILL_ICON_DIR}
                   DEPENDS ${PROJECT_SOURCE_DIR}/share/make_icon.py
                   COMMENT "Drawing the icon")
add_custom_target(talemill_icon ALL DEPENDS ${TALEMILL_ICON_FILES})
install(FILES ${TALEMILL_ICON_DIR}/talemill.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS TALEMILL_ICON_SIZES)
  install(FILES ${TALEMILL_ICON_DIR}/talemill-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME talemill.png)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.md" PATTERN "man" EXCLUDE)
# The manual's pictures and the tutorial's finished game, so the installed tutorial's links and
# its "copy the pictures" step work.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/images ${PROJECT_SOURCE_DIR}/docs/manual/tutorial-game
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual)
