# Debian's ppc64el architecture: see cmake/linux-cross.cmake.
set(SELL_LADDER_TRIPLE powerpc64le-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(SELL_LADDER_QEMU ppc64le)
include("${CMAKE_CURRENT_LIST_DIR}/../linux-cross.cmake")
