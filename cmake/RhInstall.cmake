# Installing the game: the program, its content, the menu entry with its icons,
# the metainfo, the manual page; and the Debian package built from the same rules.
#
#   cmake --install <build> --prefix P     a tree that runs from P/bin/rubberhook
#   scripts/package.sh                     the .deb (CPack, in build/package)

include(GNUInstallDirs)

set(RH_APP_ID "io.github.rubberhook.Rubberhook" CACHE STRING "The desktop and metainfo id")
set(RH_HOMEPAGE_URL "https://github.com/rubberhook/rubberhook" CACHE STRING "The game's home page")
set(RH_SCREENSHOT_URL "https://raw.githubusercontent.com/rubberhook/rubberhook/main/packaging/screenshots"
  CACHE STRING "Where the metainfo's screenshots (packaging/screenshots/) are served from")
set(RH_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence, as an SPDX expression")
set(RH_PACKAGE_CONTACT "The Rubberhook developers <rubberhook@users.noreply.github.com>"
  CACHE STRING "The package's maintainer")

set(rh_pkg "${CMAKE_SOURCE_DIR}/packaging")
set(rh_out "${CMAKE_BINARY_DIR}/packaging")

# The newest release the metainfo lists is the one being built.
file(READ "${rh_pkg}/${RH_APP_ID}.metainfo.xml.in" rh_metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" rh_release "${rh_metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/${RH_APP_ID}.metainfo.xml.in: its newest release is "
    "\"${CMAKE_MATCH_1}\" but the project is ${PROJECT_VERSION}; add a <release> entry for it")
endif()
configure_file("${rh_pkg}/${RH_APP_ID}.metainfo.xml.in" "${rh_out}/${RH_APP_ID}.metainfo.xml" @ONLY)

# The icon theme's sizes, drawn from the window's vector icon by the game's own rasteriser.
set(rh_icon_sizes 32 64 128 256 512)
set(rh_icon_drawing "${CMAKE_SOURCE_DIR}/content/Image/UI/AppIcon.json")
set(rh_icons "${rh_out}/hicolor/scalable/apps/${RH_APP_ID}.svg")
foreach(size IN LISTS rh_icon_sizes)
  list(APPEND rh_icons "${rh_out}/hicolor/${size}x${size}/apps/${RH_APP_ID}.png")
endforeach()
list(JOIN rh_icon_sizes "," rh_icon_size_list)
add_custom_command(OUTPUT ${rh_icons}
  COMMAND rh_app_icon "${rh_icon_drawing}" --out-dir "${rh_out}/hicolor" --name "${RH_APP_ID}"
          --sizes "${rh_icon_size_list}" --svg "${rh_out}/hicolor/scalable/apps/${RH_APP_ID}.svg"
  DEPENDS rh_app_icon "${rh_icon_drawing}"
  COMMENT "Drawing the app icon at ${rh_icon_size_list} pixels"
  VERBATIM)

# The manual page, from --help and --version, so it never disagrees with them.
find_program(RH_HELP2MAN help2man)
find_program(RH_GZIP gzip)
set(rh_man "${rh_out}/rubberhook.6.gz")
if(RH_HELP2MAN AND RH_GZIP)
  add_custom_command(OUTPUT "${rh_man}"
    COMMAND "${RH_HELP2MAN}" --no-info --section=6 "--name=${PROJECT_DESCRIPTION}"
            --output=${rh_out}/rubberhook.6 $<TARGET_FILE:rubberhook>
    COMMAND "${RH_GZIP}" -9nf "${rh_out}/rubberhook.6"
    DEPENDS rubberhook
    COMMENT "Writing the manual page"
    VERBATIM)
else()
  message(WARNING "help2man or gzip is missing (scripts/setup.sh installs them): no manual page is installed")
  set(rh_man "")
endif()
add_custom_target(rh_desktop_files ALL DEPENDS ${rh_icons} ${rh_man})

install(TARGETS rubberhook RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/" DESTINATION "${CMAKE_INSTALL_DATADIR}/rubberhook"
  PATTERN "README.md" EXCLUDE)
install(FILES "${rh_pkg}/${RH_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${rh_out}/${RH_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${rh_out}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
if(rh_man)
  install(FILES "${rh_man}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endif()

# The Debian package. Its library dependencies come from dpkg-shlibdeps over
# the binary; the fonts it draws with are data, named here.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "rubberhook")
set(CPACK_PACKAGE_VENDOR "The Rubberhook developers")
set(CPACK_PACKAGE_CONTACT "${RH_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics action-puzzle game: launch your fist, steer it, knock enemies out")
set(CPACK_PACKAGE_DESCRIPTION
  "Drag the joystick to launch your character's fist, steer it in flight while a\n"
  "stretching arm follows behind it, and knock out every enemy of the stage\n"
  "without hurting the bystanders. Gold from the stages buys characters, punches\n"
  "and objects for a base room where visitors come to stay.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "${RH_HOMEPAGE_URL}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries opened on demand are not read off the binary by dpkg-shlibdeps: named here.
get_property(rh_on_demand_packages GLOBAL PROPERTY RH_ON_DEMAND_PACKAGES)
set(rh_depends "fonts-quicksand, fonts-dejavu-core")
foreach(package IN LISTS rh_on_demand_packages)
  string(APPEND rh_depends ", ${package}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${rh_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/dist")
include(CPack)

# The suite installs into a scratch prefix and plays from it.
if(RH_BUILD_TESTS)
  add_test(NAME Install.RunsFromAPrefixWithTheBuildOutOfReach
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/install-check.sh" "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}" "${RH_APP_ID}"
    "${CMAKE_INSTALL_FULL_DATADIR}/rubberhook" "${CMAKE_SOURCE_DIR}")
  set_tests_properties(Install.RunsFromAPrefixWithTheBuildOutOfReach PROPERTIES TIMEOUT 120
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
