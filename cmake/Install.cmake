# Installing on a Linux desktop: `make install` (PREFIX, DESTDIR) and `make package` (a Debian package).
# The program goes to bin/, or to games/ when the prefix is /usr as Debian places games; the assets
# to share/teselas/assets, which an installed copy finds from its own folder; a menu entry, icons,
# AppStream metadata and the manual page beside them.
set(TESELAS_APP_ID "com.zorvanta.teselas")
set(TESELAS_RELEASE_DATE "2026-12-25")
set(TESELAS_RELEASE_DATE_RFC2822 "Fri, 25 Dec 2026 12:00:00 +0000")
set(TESELAS_HOMEPAGE "https://zorvanta.com/teselas" CACHE STRING "The game's web page, named in the package and its metadata")
set(TESELAS_SCREENSHOTS "${TESELAS_HOMEPAGE}/docs" CACHE STRING "Web folder where docs/menu.png and docs/game.png are published")
set(TESELAS_PACKAGE_MAINTAINER "zorvanta <teselas@zorvanta.com>" CACHE STRING "Maintainer of the Debian package")
# The game's own code has no licence granted yet; the art and fonts it ships carry theirs (assets/CREDITS.md).
set(TESELAS_LICENSE "LicenseRef-proprietary AND CC-BY-4.0 AND OFL-1.1" CACHE STRING "SPDX licence expression of the game")

find_program(TESELAS_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TESELAS_GZIP gzip REQUIRED)
set(TESELAS_DESKTOP_DIR "${CMAKE_BINARY_DIR}/desktop")

# Chosen when installing, not configuring, so `cmake --install --prefix /usr` and CPack place it alike.
install(CODE "set(teselas_strip \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(teselas_bindir "${CMAKE_INSTALL_PREFIX}/games")
  else()
    set(teselas_bindir "${CMAKE_INSTALL_PREFIX}/bin")
  endif()
  file(INSTALL DESTINATION "${teselas_bindir}" TYPE EXECUTABLE FILES "$<TARGET_FILE:teselas>")
  if(CMAKE_INSTALL_DO_STRIP AND teselas_strip)
    # As Debian strips: symbols, and the compiler notes nothing reads.
    execute_process(COMMAND "${teselas_strip}" --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${teselas_bindir}/teselas" COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])
install(DIRECTORY assets/ DESTINATION share/teselas/assets)

# The icon, from the game's own icon art: as drawn, and as PNG at the sizes launchers ask for.
set(TESELAS_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(TESELAS_ICON_FILES)
foreach(size ${TESELAS_ICON_SIZES})
  set(png "${TESELAS_DESKTOP_DIR}/icons/${size}x${size}/${TESELAS_APP_ID}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${TESELAS_DESKTOP_DIR}/icons/${size}x${size}"
    COMMAND "${TESELAS_RSVG_CONVERT}" --width ${size} --height ${size} --output "${png}"
            "${CMAKE_SOURCE_DIR}/assets/images/spr_Icono.svg"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/images/spr_Icono.svg"
    VERBATIM)
  list(APPEND TESELAS_ICON_FILES "${png}")
  install(FILES "${png}" DESTINATION "share/icons/hicolor/${size}x${size}/apps")
endforeach()
install(FILES assets/images/spr_Icono.svg DESTINATION share/icons/hicolor/scalable/apps RENAME "${TESELAS_APP_ID}.svg")

# The manual page, from the program's own --help text.
add_executable(teselas_manpage tools/manpage.cpp app/Options.cpp)
target_include_directories(teselas_manpage PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(teselas_manpage PRIVATE TESELAS_VERSION="${PROJECT_VERSION}")
add_custom_command(OUTPUT "${TESELAS_DESKTOP_DIR}/teselas.6" "${TESELAS_DESKTOP_DIR}/teselas.6.gz"
  COMMAND teselas_manpage "${TESELAS_RELEASE_DATE}" > "${TESELAS_DESKTOP_DIR}/teselas.6"
  COMMAND "${TESELAS_GZIP}" -9nf --keep "${TESELAS_DESKTOP_DIR}/teselas.6"
  DEPENDS teselas_manpage
  VERBATIM)
install(FILES "${TESELAS_DESKTOP_DIR}/teselas.6.gz" DESTINATION share/man/man6)

# The menu entry and the metadata software centres show.
configure_file(linux/${TESELAS_APP_ID}.metainfo.xml.in "${TESELAS_DESKTOP_DIR}/${TESELAS_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${TESELAS_DESKTOP_DIR}/${TESELAS_APP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES linux/${TESELAS_APP_ID}.desktop DESTINATION share/applications)

# What a Debian package keeps in its documentation folder.
configure_file(linux/changelog.in "${TESELAS_DESKTOP_DIR}/changelog" @ONLY)
add_custom_command(OUTPUT "${TESELAS_DESKTOP_DIR}/changelog.gz"
  COMMAND "${TESELAS_GZIP}" -9nf --keep "${TESELAS_DESKTOP_DIR}/changelog"
  DEPENDS "${TESELAS_DESKTOP_DIR}/changelog"
  VERBATIM)
install(FILES linux/copyright "${TESELAS_DESKTOP_DIR}/changelog.gz" DESTINATION share/doc/teselas)

add_custom_target(teselas_desktop ALL
  DEPENDS ${TESELAS_ICON_FILES} "${TESELAS_DESKTOP_DIR}/teselas.6.gz" "${TESELAS_DESKTOP_DIR}/changelog.gz")

# `make package`: a .deb of what is installed above, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teselas)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR zorvanta)
set(CPACK_PACKAGE_CONTACT "${TESELAS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install code above reads the prefix itself, so the package's staging folder goes in DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESELAS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TESELAS_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-and-letters puzzle game of Bible people, in Spanish")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each level of Teselas shows a picture of a person from the Bible (Noah
with his ark, David with his sling, Jonah and the great fish ...) and twelve
letter tiles: tap the tiles, or type, to spell the person's name. A right
answer pays coins and opens the next level; a hint card gives the book and
chapter of the story.
.
The game and its texts are in Spanish.")
# CPack's packaging step would otherwise build every target, tests and benchmarks too, first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# The installed files checked as a desktop and a software centre read them, and an installed copy
# run from a temporary prefix, away from the build tree.
enable_testing()
find_program(TESELAS_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(TESELAS_APPSTREAMCLI appstreamcli)
add_test(NAME install.desktop
  COMMAND ${CMAKE_SOURCE_DIR}/tests/install/installed.sh "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
set_tests_properties(install.desktop PROPERTIES TIMEOUT 120 LABELS install
  ENVIRONMENT "TESELAS_CMAKE=${CMAKE_COMMAND};TESELAS_DESKTOP_FILE_VALIDATE=${TESELAS_DESKTOP_FILE_VALIDATE};TESELAS_APPSTREAMCLI=${TESELAS_APPSTREAMCLI}")
