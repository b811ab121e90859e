# Compiler warnings for the project's own targets; CI turns them into errors
# through CMAKE_COMPILE_WARNING_AS_ERROR (see CMakePresets.json).
function(sell_ladder_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wconversion
                                             -Wsign-conversion)
  endif()
endfunction()
