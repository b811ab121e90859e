# The static program for the CPU SELL_LADDER_CPU (the CPU of a row
# linux-CPU of tools/release-files, as `uname -m` names it): built by the
# machine's own compiler for the machine's CPU, or else cross-built for the
# Debian architecture of tools/architectures whose processor it is
# (cmake/linux-cross.cmake).
if(NOT SELL_LADDER_CPU)
  message(FATAL_ERROR "set SELL_LADDER_CPU to the CPU of a row linux-CPU of tools/release-files")
endif()
# try_compile projects read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SELL_LADDER_CPU)
cmake_host_system_information(RESULT host_cpu QUERY OS_PLATFORM)
if(NOT SELL_LADDER_CPU STREQUAL host_cpu)
  execute_process(
    COMMAND "${CMAKE_CURRENT_LIST_DIR}/../tools/architecture" fields name
            --where "processor=${SELL_LADDER_CPU}"
    OUTPUT_VARIABLE SELL_LADDER_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT SELL_LADDER_ARCH)
    message(FATAL_ERROR "no row of tools/architectures has the processor ${SELL_LADDER_CPU}")
  endif()
  include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
endif()
