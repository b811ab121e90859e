# Debian's i386 architecture: see cmake/linux-cross.cmake.
set(SELL_LADDER_TRIPLE i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SELL_LADDER_QEMU i386)
include("${CMAKE_CURRENT_LIST_DIR}/../linux-cross.cmake")
