# Debian's arm64 architecture: see cmake/linux-cross.cmake.
set(SELL_LADDER_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SELL_LADDER_QEMU aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/../linux-cross.cmake")
