# The package zek6418-logger, made by the same CPack run as zek6418: each component its own
# .deb. Included from packaging/CMakeLists.txt just before CPack.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL zek6418 logger)
set(CPACK_DEBIAN_ZEK6418_PACKAGE_NAME zek6418)
set(CPACK_DEBIAN_LOGGER_PACKAGE_NAME zek6418-logger)
set(CPACK_COMPONENT_LOGGER_DISPLAY_NAME "zek6418-logger")
set(CPACK_DEBIAN_LOGGER_DESCRIPTION "records of an 8-channel PC thermometer to disk, without a screen
zek6418-logger receives the measurement records of an 8-channel PC
thermometer on a serial port (19200 baud, 8N1) and writes every record to
the session journal, in the measurement file format the zek6418 window
loads. It needs no display and no toolkit, so it suits a small computer
without a desktop. It resumes by itself after the device is unplugged.
.
The package holds the program, a systemd service (installed, not enabled)
running it as the system user zek6418-logger, and an example settings
file.")
# The system user is made with adduser, the Debian way for a package's own user.
set(CPACK_DEBIAN_LOGGER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_LOGGER_PACKAGE_CONTROL_EXTRA "${ZEK_LOGGER_DIR}/conffiles;${ZEK_LOGGER_DIR}/postinst;${ZEK_LOGGER_DIR}/prerm;${ZEK_LOGGER_DIR}/postrm")

# CPack (3.25) puts the one summary line above every package's description: each package
# carries its own summary as its description's first line instead.
set(CPACK_DEBIAN_ZEK6418_DESCRIPTION
  "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
