# `cmake --install`: the game and what a desktop expects of an installed application, in the
# freedesktop places under the prefix:
#   bin/wickfen                                   the game
#   share/wickfen/                                its data, the rendered sounds, the font
#                                                 (WICKFEN_PACKAGE: Debian's font instead),
#                                                 and screenshots the game takes of itself
#   share/applications/org.wickfen.Wickfen.desktop  the menu entry
#   share/icons/hicolor/NxN/apps/wickfen.png      the icon, 16 to 512, and scalable/ its SVG
#   share/metainfo/org.wickfen.Wickfen.metainfo.xml the AppStream description
#   share/man/man6/wickfen.6                      the manual page
# The installed game finds share/wickfen beside its bin/ folder (platform::findDataDir).
# `make package` builds the Debian package of the same with CPack.
include(GNUInstallDirs)

# Where the screenshots are published, for the AppStream file (it takes web addresses only).
set(WICKFEN_SCREENSHOT_URL "https://wickfen.org/screenshots" CACHE STRING
  "Web address under which share/wickfen/screenshots/*.png are published")
configure_file(${CMAKE_SOURCE_DIR}/packaging/org.wickfen.Wickfen.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/org.wickfen.Wickfen.metainfo.xml @ONLY)

if(TARGET wickfen)
  install(TARGETS wickfen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
set(wf_datadir ${CMAKE_INSTALL_DATADIR}/wickfen)
# The data the game reads; the proof sessions and the icon's source are for the developers.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${wf_datadir}
  PATTERN replays EXCLUDE
  PATTERN icons EXCLUDE)
install(FILES ${wf_sounds} DESTINATION ${wf_datadir}/audio)
if(NOT WICKFEN_PACKAGE)
  install(FILES ${CMAKE_BINARY_DIR}/fonts/Quicksand-Bold.ttf DESTINATION ${wf_datadir}/fonts)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.wickfen.Wickfen.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.wickfen.Wickfen.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${WICKFEN_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/wickfen.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/wickfen.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/wickfen.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The screenshots, taken at install time by the game just built (headless, 1280 x 720, from
# the source data), so they always show the game as it is.
if(TARGET wickfen)
  install(CODE "
    set(shots \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${wf_datadir}/screenshots\")
    file(MAKE_DIRECTORY \"\${shots}\")
    set(saves \"${CMAKE_BINARY_DIR}/screenshot-saves\")
    file(REMOVE_RECURSE \"\${saves}\")
    foreach(shot \"menu;--frames;700\" \"level;--level;0;--frames;200\" \"story;--scene;1;--frames;300\")
      list(POP_FRONT shot name)
      message(STATUS \"Screenshot: \${shots}/\${name}.png\")
      execute_process(
        COMMAND \${CMAKE_COMMAND} -E env WICKFEN_CACHE_DIR=${CMAKE_BINARY_DIR}/screenshot-cache
                SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                $<TARGET_FILE:wickfen> --headless --size 1280x720 --data-dir ${CMAKE_SOURCE_DIR}/data
                --save-dir \${saves} \${shot} --screenshot \${shots}/\${name}.png
        RESULT_VARIABLE failed OUTPUT_QUIET)
      if(failed)
        message(FATAL_ERROR \"the game could not take the screenshot \${name}.png (\${failed})\")
      endif()
    endforeach()
  ")
endif()

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wickfen)
set(CPACK_PACKAGE_VENDOR "The Wickfen team")
set(CPACK_PACKAGE_CONTACT "The Wickfen team <wickfen@wickfen.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-tap arcade platform game among small rotating planets")
set(CPACK_PACKAGE_DESCRIPTION "A girl in a red cape runs around small rotating planets; a tap makes
her jump to the next one. Sixty levels in five chapters, story scenes, mouse, keyboard and
controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' packages from the binary itself (dpkg-shlibdeps); the font by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand")
if(WICKFEN_PACKAGE)
  # The package needs the game, its sounds and icons, not the tests and tools of a full build.
  set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
endif()
include(CPack)
