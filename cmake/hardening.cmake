# The hardening of every program that ships: the one list of its flags,
# read by every build of the program (the .deb's, whose debian/rules keeps
# dpkg's hardening=+all as well, the static programs of the tarballs, RPMs
# and PKGBUILD, the cross builds and the Windows .exe) and held by
# tools/release/check-hardening on every program of a release. What each
# flag gives, as Debian's hardening=+all gives it a package:
#   -fstack-protector-strong   a canary in every function with an array or
#                              a local whose address is taken
#   -D_FORTIFY_SOURCE=2        glibc's (and MinGW-w64's) checked copies of
#                              the string and memory calls whose sizes the
#                              compiler knows
#   -fstack-clash-protection   a large frame is probed a page at a time, so
#                              it cannot jump over the stack's guard page
#   -fcf-protection            x86's control-flow enforcement (CET): endbr64
#                              at every indirect-branch target, and a
#                              shadow-stack-compatible program
#   PIE, -z relro, -z now      a position-independent program (its image
#                              placed at random), its relocated data made
#                              read-only, every symbol bound at start
# What a target cannot take, and why:
#   - WebAssembly (Emscripten) takes none: its call stack, return addresses
#     included, is outside the linear memory a write can reach, its code
#     cannot be written or jumped into at an address, and indirect calls are
#     checked against their type.
#   - -fcf-protection is x86's alone. arm64's counterpart,
#     -mbranch-protection, is not part of Debian 12's hardening=+all, and a
#     static program would get no BTI from it: Debian 12's static glibc is
#     built without.
#   - Windows takes no -fstack-clash-protection: MinGW's code probes every
#     page of a large frame already (___chkstk_ms), and GCC 12 for MinGW
#     fails with an internal error on it. Nor -fcf-protection: Debian 12's
#     MinGW linker cannot mark a program CET-compatible, so Windows would
#     ignore it. ASLR, high-entropy addresses and NX are the linker's
#     defaults there (DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT).
#   - _FORTIFY_SOURCE needs the optimizer (glibc refuses it at -O0): builds
#     of type Debug, which only tests use, go without it.
#   - The sanitizer and fuzzer builds (SELL_LADDER_HARDEN=OFF) go without:
#     they check memory far more closely themselves.
# The static program is linked -static-pie (cmake/linux_tarball.cmake), the
# rest -pie.
option(SELL_LADDER_HARDEN "Build with the hardening flags of cmake/hardening.cmake" ON)

# Every target of the project from here on takes them: the libraries, the
# programs and the tests alike, so that what is tested is what ships.
macro(sell_ladder_hardening)
  if(SELL_LADDER_HARDEN AND NOT EMSCRIPTEN AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-fstack-protector-strong
                        "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    if(WIN32)
      # MinGW-w64's stack protector and checked calls are libssp's, which
      # the compiler links in when the link is told of the protector.
      add_link_options(-fstack-protector-strong)
    else()
      add_compile_options(-fstack-clash-protection -fPIE)
      if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|i686|AMD64)$")
        add_compile_options(-fcf-protection)
      endif()
      add_link_options(-Wl,-z,relro -Wl,-z,now)
      if(NOT SELL_LADDER_LINUX_TARBALL)
        add_link_options(-pie)
      endif()
    endif()
  endif()
endmacro()
