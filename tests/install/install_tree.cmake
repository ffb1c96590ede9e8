# Installs the build into a temporary prefix of its own and checks what is
# there: the program without its debug information, the desktop entry with
# its icon, the manual page, the user unit, and the metrics timer with its
# service and the script that it runs, which writes the metrics of the
# installed program; no other file.
# The prefix is removed, also on failure.
#
#   cmake -DBUILD_DIR=build -P tests/install/install_tree.cmake
string(RANDOM LENGTH 10 suffix)
set(prefix "${BUILD_DIR}/install-test-${suffix}")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE installed OUTPUT_QUIET ERROR_VARIABLE errors)

set(problems "")
macro(problem text)
  string(APPEND problems "  ${text}\n")
endmacro()

if(NOT installed EQUAL 0)
  problem("cmake --install failed: ${errors}")
endif()

file(GLOB_RECURSE found RELATIVE ${prefix} ${prefix}/*)
list(SORT found)
set(expected
    bin/wenlox
    lib/systemd/user/wenlox-metrics@.service
    lib/systemd/user/wenlox-metrics@.timer
    lib/systemd/user/wenlox.service
    lib/wenlox/write-metrics
    share/applications/wenlox.desktop
    share/icons/hicolor/32x32/apps/wenlox.png
    share/man/man1/wenlox.1)
if(NOT found STREQUAL expected)
  problem("installed: ${found}; expected: ${expected}")
endif()

if(EXISTS ${prefix}/bin/wenlox)
  execute_process(COMMAND ${prefix}/bin/wenlox --version OUTPUT_VARIABLE version RESULT_VARIABLE ran)
  if(NOT ran EQUAL 0 OR NOT version MATCHES "^wenlox [0-9]")
    problem("the installed wenlox --version said \"${version}\" (${ran})")
  endif()
endif()

# Installed without its debug information: no .debug_ section is left.
find_program(READELF readelf REQUIRED)
if(EXISTS ${prefix}/bin/wenlox)
  execute_process(COMMAND ${READELF} --section-headers --wide ${prefix}/bin/wenlox
                  OUTPUT_VARIABLE sections RESULT_VARIABLE read)
  string(REGEX MATCHALL "\\.debug_[a-z_]+" debug_sections "${sections}")
  if(NOT read EQUAL 0 OR debug_sections)
    problem("the installed wenlox has debug sections (${read}): ${debug_sections}")
  endif()
endif()

function(expect_lines file)
  if(NOT EXISTS ${prefix}/${file})
    return()
  endif()
  file(READ ${prefix}/${file} content)
  foreach(line IN LISTS ARGN)
    string(FIND "${content}" "${line}" at)
    if(at LESS 0)
      string(APPEND problems "  ${file} has no line \"${line}\"\n")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()
expect_lines(share/applications/wenlox.desktop "Exec=wenlox\n" "Icon=wenlox\n" "Type=Application\n"
             "StartupNotify=true\n")
expect_lines(lib/systemd/user/wenlox.service "ExecStart=${prefix}/bin/wenlox\n"
             "KillSignal=SIGTERM\n" "WantedBy=default.target\n")
expect_lines(lib/systemd/user/wenlox-metrics@.service "Type=oneshot\n"
             "ExecStart=:\"${prefix}/lib/wenlox/write-metrics\" \"${prefix}/bin/wenlox\" \"%f\"\n")
expect_lines(lib/systemd/user/wenlox-metrics@.timer "OnUnitActiveSec=1min\n"
             "WantedBy=timers.target\n")
expect_lines(share/man/man1/wenlox.1 ".TH \"wenlox\" \"1\"" "--status" "--history" "--metrics"
             "WENLOX_ZOOM")

# The service's command, as its ExecStart runs it, in a home of its own
# inside the prefix: the installed script writes the installed program's
# metrics into the folder, and leaves nothing else there.
if(EXISTS ${prefix}/lib/wenlox/write-metrics AND EXISTS ${prefix}/bin/wenlox)
  set(home ${prefix}/home)
  file(MAKE_DIRECTORY ${home}/runtime ${prefix}/textfile)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${home} XDG_RUNTIME_DIR=${home}/runtime
            --unset=XDG_CONFIG_HOME --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME
            ${prefix}/lib/wenlox/write-metrics ${prefix}/bin/wenlox ${prefix}/textfile
    RESULT_VARIABLE wrote ERROR_VARIABLE errors)
  file(GLOB written RELATIVE ${prefix}/textfile ${prefix}/textfile/* ${prefix}/textfile/.*)
  if(NOT wrote EQUAL 0 OR NOT written STREQUAL "wenlox.prom")
    problem("lib/wenlox/write-metrics gave ${wrote} and left \"${written}\": ${errors}")
  else()
    file(READ ${prefix}/textfile/wenlox.prom metrics)
    if(NOT metrics MATCHES "\nwenlox_info{version=\"[0-9.]+\",target=\"\"} 1\n$")
      problem("lib/wenlox/write-metrics wrote: ${metrics}")
    endif()
  endif()
endif()

# The icon: a PNG of 32 x 32 pixels with an alpha channel (colour type 6).
if(EXISTS ${prefix}/share/icons/hicolor/32x32/apps/wenlox.png)
  file(READ ${prefix}/share/icons/hicolor/32x32/apps/wenlox.png header LIMIT 26 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000020000000200806$")
    problem("the icon is no 32 x 32 RGBA PNG: ${header}")
  endif()
endif()

file(REMOVE_RECURSE ${prefix})
if(problems)
  message(FATAL_ERROR "The install tree is not as it should be:\n${problems}")
endif()
message(STATUS "1 passed, 0 failed")
