# The program for Linux systems beyond Debian: one fully static program
# (glibc linked in; the program reads no locale, user or host names and uses
# no network, the parts of glibc that a static link cannot serve), with its
# man page, README and licenses, as the release's download linux-CPU
# (tools/release-files names it; target sell_ladder_linux_tarball, built by
# default), the same bytes from
# every build of the same commit (cmake/reproducible_archive.cmake). It is
# static-pie, hardened as cmake/hardening.cmake says. The build folder keeps
# the program as linked, with its symbols, which
# tools/release/check-hardening reads; the tarball's copy is stripped.
target_link_options(sell_ladder_exe PRIVATE -static-pie)
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "no strip program was found for the static program")
endif()

include(cmake/release_files.cmake)
sell_ladder_download_name("linux-${CMAKE_SYSTEM_PROCESSOR}" tarball_name)
string(REGEX REPLACE "\\.tar\\.gz$" "" name "${tarball_name}")
set(SELL_LADDER_LINUX_TARBALL_FILE "${PROJECT_BINARY_DIR}/${name}.tar.gz")
set(stage "${PROJECT_BINARY_DIR}/tarball/${name}")
set(staged "${PROJECT_BINARY_DIR}/tarball/staged")
add_custom_command(
  OUTPUT "${staged}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${stage}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${stage}"
  COMMAND "${CMAKE_STRIP}" --strip-all -o "${stage}/sell-ladder" "$<TARGET_FILE:sell_ladder_exe>"
  COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_BINARY_DIR}/man/sell-ladder.1"
          "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
          "${PROJECT_SOURCE_DIR}/LICENSE-Unicode" "${stage}/"
  COMMAND chmod 755 "${stage}/sell-ladder"
  COMMAND chmod 644 "${stage}/sell-ladder.1" "${stage}/README.md" "${stage}/LICENSE" "${stage}/LICENSE-Unicode"
  COMMAND "${CMAKE_COMMAND}" -E touch "${staged}"
  DEPENDS sell_ladder_exe "${PROJECT_BINARY_DIR}/man/sell-ladder.1" "${PROJECT_SOURCE_DIR}/README.md"
          "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/LICENSE-Unicode"
  VERBATIM)
include(cmake/reproducible_archive.cmake)
sell_ladder_reproducible_archive(OUTPUT "${SELL_LADDER_LINUX_TARBALL_FILE}" FOLDER "tarball/${name}"
                                 TOP "${name}" DEPENDS "${staged}")
add_custom_target(sell_ladder_linux_tarball ALL DEPENDS "${SELL_LADDER_LINUX_TARBALL_FILE}")
