# The files of the package zek6418-logger: its service unit, the example settings (a conffile),
# its man page and the package's documents, in the component "logger" (the logger itself is
# installed by src/logger). Included from packaging/CMakeLists.txt before the man pages are
# compressed; logger_package.cmake makes the package.
set(ZEK_LOGGER_DIR "${CMAKE_CURRENT_LIST_DIR}")

configure_file("${ZEK_LOGGER_DIR}/zek6418-logger.1.in" zek6418-logger.1 @ONLY)
# Compressed with the window's man page and changelog.
set(ZEK_LOGGER_DOCS zek6418-logger.1)

install(FILES "${ZEK_LOGGER_DIR}/zek6418-logger.service"
  DESTINATION "lib/systemd/system" COMPONENT logger)
# The settings belong in /etc for the package (prefix /usr, as GNUInstallDirs has it) and below
# the prefix for any other install, so an install into a test folder never reaches /etc.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(zek_settings_dir /etc/zek6418)
  else()
    set(zek_settings_dir \"\${CMAKE_INSTALL_PREFIX}/etc/zek6418\")
  endif()
  file(INSTALL DESTINATION \"\${zek_settings_dir}\" TYPE FILE
       FILES \"${ZEK_LOGGER_DIR}/logger.conf\")
" COMPONENT logger)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/zek6418-logger.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT logger)
install(FILES copyright "${CMAKE_CURRENT_BINARY_DIR}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/zek6418-logger" COMPONENT logger)

