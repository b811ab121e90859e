# Cross build for another Debian architecture with Debian 12's cross
# compiler for it (package g++-TRIPLE, its libraries in /usr/TRIPLE). The
# toolchain files in cmake/cross/ set SELL_LADDER_TRIPLE, CMAKE_SYSTEM_PROCESSOR
# and SELL_LADDER_QEMU, then include this one. Programs built here run on
# this machine under qemu-user-static with the cross libraries (no binfmt
# needed), which tests and gtest discovery use as the emulator.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${SELL_LADDER_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SELL_LADDER_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${SELL_LADDER_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SELL_LADDER_QEMU_PROGRAM qemu-${SELL_LADDER_QEMU}-static NO_CMAKE_FIND_ROOT_PATH)
if(SELL_LADDER_QEMU_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${SELL_LADDER_QEMU_PROGRAM};-L;/usr/${SELL_LADDER_TRIPLE}")
endif()
