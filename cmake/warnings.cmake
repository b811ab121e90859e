# Compiler warnings for the project's own targets; CI turns them into errors
# through CMAKE_COMPILE_WARNING_AS_ERROR (see CMakePresets.json).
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
