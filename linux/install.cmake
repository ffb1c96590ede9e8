# What `cmake --install` puts on a Linux desktop: the program, its desktop
# entry with the icon, the manual page, a systemd user unit for the
# headless mode, and a user timer with its service that write the metrics
# for node_exporter through lib/wenlox/write-metrics.
include(GNUInstallDirs)

find_program(SCDOC scdoc REQUIRED)
set(WENLOX_MAN_PAGE ${CMAKE_BINARY_DIR}/linux/wenlox.1)
add_custom_command(
  OUTPUT ${WENLOX_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/linux
  COMMAND ${SCDOC} < ${CMAKE_SOURCE_DIR}/linux/wenlox.1.scd > ${WENLOX_MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/linux/wenlox.1.scd
  COMMENT "Writing the manual page wenlox(1)")

# The icon of the resources as a PNG, drawn by the host's own icon code.
add_executable(icon_png tools/icon_png.cpp)
target_link_libraries(icon_png PRIVATE wenlox_resources wenlox_host)
set(WENLOX_ICON_PNG ${CMAKE_BINARY_DIR}/linux/wenlox.png)
add_custom_command(
  OUTPUT ${WENLOX_ICON_PNG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/linux
  COMMAND icon_png ${WENLOX_ICON_PNG}
  DEPENDS icon_png
  COMMENT "Writing the icon as a PNG")
add_custom_target(wenlox_desktop_files ALL DEPENDS ${WENLOX_MAN_PAGE} ${WENLOX_ICON_PNG})

install(TARGETS wenlox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The build keeps its debug information (18 of its 20 MB) for debugging and
# the tests; the installed program goes without it, as with --strip.
install(CODE "
  set(wenlox_binary \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/wenlox\")
  execute_process(COMMAND ${CMAKE_STRIP} \"\${wenlox_binary}\" RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR \"cannot strip \${wenlox_binary}\")
  endif()")
install(FILES linux/wenlox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WENLOX_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${WENLOX_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(PROGRAMS linux/write-metrics DESTINATION lib/wenlox)
# The units name the program and the script where this installation puts
# them, which is known only when installing (cmake --install --prefix).
install(CODE "
  set(WENLOX_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/wenlox\")
  set(WENLOX_WRITE_METRICS \"\${CMAKE_INSTALL_PREFIX}/lib/wenlox/write-metrics\")
  configure_file(${CMAKE_SOURCE_DIR}/linux/wenlox.service.in
                 ${CMAKE_BINARY_DIR}/linux/wenlox.service @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/linux/wenlox-metrics@.service.in
                 ${CMAKE_BINARY_DIR}/linux/wenlox-metrics@.service @ONLY)")
install(FILES ${CMAKE_BINARY_DIR}/linux/wenlox.service ${CMAKE_BINARY_DIR}/linux/wenlox-metrics@.service
              linux/wenlox-metrics@.timer
        DESTINATION lib/systemd/user)
