# What `cmake --install build --prefix P` installs, and the Debian package that
# `cpack -G DEB` makes of the same files. The manual pages are installed by
# doc/CMakeLists.txt, because they exist only when scdoc is found.
include(GNUInstallDirs)
set(ROBOT_TOOLS_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/robot-tools)

set(robot_tools_programs pelorin varlink ctrlsim toolmenu)
if(TARGET pelorin-lsp)
  list(APPEND robot_tools_programs pelorin-lsp)
endif()
install(TARGETS ${robot_tools_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES README.md doc/language.md examples/pallet.src menu/sample/MSGMENU.TXT
        DESTINATION ${ROBOT_TOOLS_DOCDIR})

# The Debian package: `cpack -G DEB` in the build tree gives
# robot-tools_VERSION_ARCH.deb, with its dependencies computed from the
# libraries the programs link (dpkg-shlibdeps).
set(ROBOT_TOOLS_MAINTAINER "Robot tools developers <robot-tools@example.org>")
set(CPACK_PACKAGE_NAME robot-tools)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Robot tools developers")
set(CPACK_PACKAGE_CONTACT ${ROBOT_TOOLS_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tools for programming an industrial robot arm")
set(CPACK_PACKAGE_DESCRIPTION [=[
Command-line tools for programming a robot arm with a gripper and digital
I/O ports from a POSIX workstation. pelorin translates robot programs
written in a structured source language into the robot controller's own
language, with Italian messages, and pelorin-lsp offers the same checks to
editors. varlink fetches robot variable values from the controller over a
serial line or a network serial server, and ctrlsim plays the controller
to try it. toolmenu is the full-screen menu that starts the DOS tools of
the programming environment on an emulated PC in the terminal.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ROBOT_TOOLS_MAINTAINER})
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The copyright file in the machine-readable format, its licence text taken
# from the notice at the end of LICENSE (the GPL version 2).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "    This program is free software" notice_start)
string(FIND "${licence}" "Also add information on how to contact you" notice_end)
if(notice_start LESS 0 OR notice_end LESS notice_start)
  message(FATAL_ERROR "LICENSE does not hold the GPL's notice")
endif()
math(EXPR notice_length "${notice_end} - ${notice_start}")
string(SUBSTRING "${licence}" ${notice_start} ${notice_length} LICENSE_NOTICE)
string(STRIP "${LICENSE_NOTICE}" LICENSE_NOTICE)
string(REGEX REPLACE "\n[ ]*\n" "\n.\n" LICENSE_NOTICE "${LICENSE_NOTICE}")
string(REGEX REPLACE "\n[ ]*" "\n " LICENSE_NOTICE " ${LICENSE_NOTICE}")
configure_file(doc/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/debian/copyright DESTINATION ${ROBOT_TOOLS_DOCDIR})

# The changelog, compressed as Debian wants it (no name or time stamp inside).
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND sh -c "\"$0\" -n -9 -c < \"$1\" > \"$2\"" ${GZIP}
          ${PROJECT_SOURCE_DIR}/doc/debian/changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/doc/debian/changelog
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${ROBOT_TOOLS_DOCDIR})

include(CPack)
