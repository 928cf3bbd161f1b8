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
