# Every amount is a double and every sum, difference and product is rounded
# to a double on its own, in the order the code states: the printed cents
# and the number of rows depend on it, so they must not depend on how a
# compiler or a processor evaluates floating point. sell_ladder_floating_point
# pins that for a target and everything that links it:
#
# - -ffp-contract=off: without it GCC (and clang within a statement) may
#   fuse a*b+c into one multiply-add with a single rounding on arm64,
#   ppc64el and s390x, and the same source prints other cents there.
# - On x87 (Debian's i386, whose baseline has no SSE2), where the compiler
#   says FLT_EVAL_METHOD is 2: -mpc64 links GCC's crtprec64.o, which sets the
#   x87 to round every significand to 53 bits at start, before main, and
#   -ffloat-store rounds each variable to a double when it is assigned. Both
#   are needed: the 80-bit registers round significands to 64 bits first
#   (a sum rounded twice can miss the double nearest it), and keep an
#   exponent range past a double's (a price that overflows to inf in memory
#   stays finite in a register, and one that stops changing keeps changing).
#   GCC 12 has no -fexcess-precision=standard for C++; with both options each
#   operation gives what IEEE double arithmetic gives (a product that falls
#   among the subnormals, below 2^-1022, may round twice, which no money
#   text shows: it is 0.00 or -0.00 either way).
#   Another compiler for x87 is refused rather than built inexact.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles(
  [=[
  #include <cfloat>
  #if FLT_EVAL_METHOD != 2
  #error not x87
  #endif
  int main() {}
  ]=]
  SELL_LADDER_X87)
if(SELL_LADDER_X87 AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(FATAL_ERROR "This compiler evaluates doubles in x87 extended precision, and only "
                      "GCC's -mpc64 -ffloat-store is known to make that exact here: build "
                      "with GCC, or with SSE2 arithmetic (-msse2 -mfpmath=sse).")
endif()

function(sell_ladder_floating_point target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PUBLIC -ffp-contract=off)
  endif()
  if(SELL_LADDER_X87)
    target_compile_options(${target} PUBLIC -ffloat-store)
    target_link_options(${target} PUBLIC -mpc64)
  endif()
endfunction()
