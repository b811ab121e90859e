# Compiler warnings for the project's own targets. Every preset that builds
# the tests, locally as in CI, turns them into errors (the hidden `tests`
# preset of CMakePresets.json sets CMAKE_COMPILE_WARNING_AS_ERROR); the
# shipped builds leave them warnings, so that a newer compiler's new
# warning cannot break a user's build.
function(sell_ladder_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(
      ${target}
      PRIVATE -Wall
              -Wextra
              -Wpedantic
              -Wconversion
              -Wsign-conversion
              -Wshadow
              -Wcast-qual
              -Wold-style-cast
              -Wformat=2
              -Wundef
              -Wnull-dereference)
  endif()
endfunction()
