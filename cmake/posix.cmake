# The program on Linux and other POSIX systems: how it links, and what
# `cmake --install` puts where (the program and its man page, compressed as
# Debian wants).

# The fully static program links every library in already: GCC 12 given
# -static-libstdc++ beside -static-pie makes a program that crashes at start.
if(SELL_LADDER_STATIC_RUNTIME AND NOT SELL_LADDER_LINUX_TARBALL AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Most runs print a dozen rows, so start-up is what a user waits for.
  # Loading libstdc++.so is most of it: the dynamic loader binds well over
  # a thousand of its symbols before main. Linked in, only the few parts the
  # program uses come along (make bench gives the start-up of both).
  target_link_options(sell_ladder_exe PRIVATE -static-libstdc++ -static-libgcc)
endif()

include(GNUInstallDirs)
install(TARGETS sell_ladder_exe RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(
  OUTPUT "${PROJECT_BINARY_DIR}/man/sell-ladder.1.gz"
  COMMAND "${GZIP_EXECUTABLE}" -9nkf "${PROJECT_BINARY_DIR}/man/sell-ladder.1"
  DEPENDS "${PROJECT_BINARY_DIR}/man/sell-ladder.1"
  VERBATIM)
add_custom_target(sell_ladder_man ALL DEPENDS "${PROJECT_BINARY_DIR}/man/sell-ladder.1.gz")
install(FILES "${PROJECT_BINARY_DIR}/man/sell-ladder.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

if(SELL_LADDER_LINUX_TARBALL)
  include(cmake/linux_tarball.cmake)
endif()
