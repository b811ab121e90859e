# Debian's armhf architecture: see cmake/linux-cross.cmake.
set(SELL_LADDER_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(SELL_LADDER_QEMU arm)
include("${CMAKE_CURRENT_LIST_DIR}/../linux-cross.cmake")
