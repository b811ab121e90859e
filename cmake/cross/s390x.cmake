# Debian's s390x architecture: see cmake/linux-cross.cmake.
set(SELL_LADDER_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SELL_LADDER_QEMU s390x)
include("${CMAKE_CURRENT_LIST_DIR}/../linux-cross.cmake")
