# Cross build for another Debian architecture, SELL_LADDER_ARCH (a Debian
# name from tools/architectures, whose row gives the triple, the processor
# and the qemu-user program), with Debian 12's cross compiler for it
# (package g++-TRIPLE, its libraries in /usr/TRIPLE). Programs built here run
# on this machine under qemu-user-static with the cross libraries (no binfmt
# needed), which tests and gtest discovery use as the emulator.
if(NOT SELL_LADDER_ARCH)
  message(FATAL_ERROR "set SELL_LADDER_ARCH to a Debian architecture of tools/architectures")
endif()
# try_compile projects read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SELL_LADDER_ARCH)

# The row, from the table's one reader (tools/architecture).
execute_process(
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/../tools/architecture" fields triple processor qemu
          --where "name=${SELL_LADDER_ARCH}"
  OUTPUT_VARIABLE row OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT row)
  message(FATAL_ERROR "tools/architectures has no row for ${SELL_LADDER_ARCH}")
endif()
string(REPLACE "\t" ";" row "${row}")
list(GET row 0 triple)
list(GET row 1 processor)
list(GET row 2 qemu_cpu)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})

set(CMAKE_C_COMPILER ${triple}-gcc)
set(CMAKE_CXX_COMPILER ${triple}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SELL_LADDER_QEMU_PROGRAM qemu-${qemu_cpu}-static NO_CMAKE_FIND_ROOT_PATH)
if(SELL_LADDER_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${SELL_LADDER_QEMU_PROGRAM};-L;/usr/${triple}")
endif()
