# The Debian package (`make package`, CPack's DEB generator): the game at /usr/games/ufocat, its
# desktop entry, icons drawn by the game itself, AppStream metadata, and the man page made from
# --help and the README. Every file the package adds beyond the program is made in the build, so
# none of them can fall behind the program or the README.
set(UFOCAT_APP_ID "com.example.ufocat" CACHE STRING "Desktop and AppStream id (reverse domain of the maker's site)")
set(UFOCAT_MAINTAINER "ufocat developers <ufocat@example.com>" CACHE STRING "Maintainer of the package")
set(UFOCAT_DEVELOPER "ufocat developers" CACHE STRING "The game's developer, as app stores name it")
set(UFOCAT_COPYRIGHT "2022 ufocat developers" CACHE STRING "Copyright line of the package")
set(UFOCAT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX name of the game's licence")
set(UFOCAT_LICENSE_TEXT "All rights reserved." CACHE STRING "Text of the game's licence")
# The site keeps the README's pictures at the README's own paths (docs/menu.png, ...).
set(UFOCAT_SCREENSHOT_SITE "${UFOCAT_LINK_WEB}" CACHE STRING "Web folder that holds the README's pictures")

string(REGEX REPLACE "^v" "" UFOCAT_PACKAGE_VERSION "${UFOCAT_VERSION_STRING}")
set(UFOCAT_DESKTOP_EXEC /usr/games/ufocat)
set(_pkg ${CMAKE_BINARY_DIR}/package-files)
set(_src ${CMAKE_SOURCE_DIR}/packaging)
set(_readme ${CMAKE_SOURCE_DIR}/README.md)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GZIP gzip REQUIRED)

# Dates of the last commit, so a rebuild of the same source makes the same files.
execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE _epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _git)
if(NOT _git EQUAL 0 OR _epoch STREQUAL "")
  string(TIMESTAMP _epoch "%s" UTC)
endif()
set(_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${_epoch})
string(TIMESTAMP DATE "%Y-%m-%d" UTC)
string(TIMESTAMP DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${_saved_epoch}")
set(VERSION ${UFOCAT_PACKAGE_VERSION})

configure_file(${_src}/ufocat.desktop.in ${_pkg}/${UFOCAT_APP_ID}.desktop @ONLY)
configure_file(${_src}/copyright.in ${_pkg}/copyright @ONLY)
configure_file(${_src}/changelog.in ${_pkg}/changelog @ONLY)

# The man page: --help as the program prints it, the README's scripts and trace.
add_custom_command(OUTPUT ${_pkg}/ufocat.6.gz
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/manpage.py $<TARGET_FILE:ufocat> ${_readme}
          ${UFOCAT_VERSION_STRING} ${_pkg}/ufocat.6
  COMMAND ${GZIP} -9nkf ${_pkg}/ufocat.6
  DEPENDS ufocat ${_readme} ${CMAKE_SOURCE_DIR}/scripts/manpage.py
  COMMENT "Man page ufocat.6 from --help and the README" VERBATIM)

add_custom_command(OUTPUT ${_pkg}/changelog.gz
  COMMAND ${GZIP} -9nkf ${_pkg}/changelog
  DEPENDS ${_pkg}/changelog VERBATIM)

add_custom_command(OUTPUT ${_pkg}/${UFOCAT_APP_ID}.metainfo.xml
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/metainfo.py ${_src}/metainfo.xml.in ${_readme}
          ${UFOCAT_SCREENSHOT_SITE} ${_pkg}/${UFOCAT_APP_ID}.metainfo.xml
          UFOCAT_APP_ID=${UFOCAT_APP_ID} UFOCAT_LICENSE=${UFOCAT_LICENSE} UFOCAT_DEVELOPER=${UFOCAT_DEVELOPER}
          UFOCAT_LINK_WEB=${UFOCAT_LINK_WEB} VERSION=${VERSION} DATE=${DATE}
  DEPENDS ${_src}/metainfo.xml.in ${_readme} ${CMAKE_SOURCE_DIR}/scripts/metainfo.py
  COMMENT "AppStream metadata with the README's pictures" VERBATIM)

# The icons, drawn by the game (no display needed).
set(UFOCAT_ICON_SIZES 48 128 256 512)
set(_icons)
foreach(_size ${UFOCAT_ICON_SIZES})
  set(_icon ${_pkg}/icons/${_size}x${_size}/${UFOCAT_APP_ID}.png)
  add_custom_command(OUTPUT ${_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_pkg}/icons/${_size}x${_size}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:ufocat> --render-icon ${_size} ${_icon}
    DEPENDS ufocat
    COMMENT "Icon ${_size}x${_size}" VERBATIM)
  list(APPEND _icons ${_icon})
  install(FILES ${_icon} DESTINATION share/icons/hicolor/${_size}x${_size}/apps)
endforeach()

add_custom_target(package_files ALL DEPENDS ${_pkg}/ufocat.6.gz ${_pkg}/changelog.gz
  ${_pkg}/${UFOCAT_APP_ID}.metainfo.xml ${_icons})

install(TARGETS ufocat RUNTIME DESTINATION games)
install(FILES ${_pkg}/${UFOCAT_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${_pkg}/${UFOCAT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/ufocat.6.gz DESTINATION share/man/man6)
install(FILES ${_pkg}/copyright ${_pkg}/changelog.gz DESTINATION share/doc/ufocat)
install(FILES ${_src}/lintian-overrides DESTINATION share/lintian/overrides RENAME ufocat)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ufocat)
set(CPACK_PACKAGE_VERSION ${UFOCAT_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "${UFOCAT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cat flying a UFO through the stars, an arcade game")
set(CPACK_PACKAGE_DESCRIPTION "A cat flies a UFO through the stars. Drag the ship to dodge the falling
meteors and to catch weeners, the game's currency, and spend them on new
UFO models in the shop. Three difficulties, best results kept, effects
and ambience volumes in the settings.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${UFOCAT_LINK_WEB}")
# The libraries it links are found by dpkg-shlibdeps; GL and EGL are opened at run time, and the
# texts are drawn in DejaVu Sans found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
