# The numbers the program in WebAssembly and its JavaScript hosts exchange,
# from their one definition, console/host_protocol.json:
# - SELL_LADDER_HOST_PROTOCOL_JS, the whole definition as a JavaScript
#   object literal, for the templates of the hosts (@SELL_LADDER_HOST_PROTOCOL_JS@);
# - console/host_protocol.hpp in the build folder, its enumerations for C++
#   (target sell_ladder_host_protocol, an interface library).

set(protocol_file "${PROJECT_SOURCE_DIR}/console/host_protocol.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${protocol_file}")
file(READ "${protocol_file}" SELL_LADDER_HOST_PROTOCOL_JS)
string(STRIP "${SELL_LADDER_HOST_PROTOCOL_JS}" SELL_LADDER_HOST_PROTOCOL_JS)

# One C++ enumeration of the members of the JSON object `group`.
function(host_protocol_enum group enum_name out)
  string(JSON count LENGTH "${SELL_LADDER_HOST_PROTOCOL_JS}" "${group}")
  math(EXPR last "${count} - 1")
  set(lines "enum class ${enum_name} : int {\n")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${SELL_LADDER_HOST_PROTOCOL_JS}" "${group}" ${i})
    string(JSON value GET "${SELL_LADDER_HOST_PROTOCOL_JS}" "${group}" "${name}")
    if(NOT value MATCHES "^-?[0-9]+$")
      message(FATAL_ERROR "${protocol_file}: ${group}.${name} is ${value}, not a whole number")
    endif()
    string(APPEND lines "  ${name} = ${value},\n")
  endforeach()
  string(APPEND lines "};\n")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

host_protocol_enum(readKinds ReadKind read_kinds)
host_protocol_enum(errors HostError errors)
host_protocol_enum(writeResults WriteResult write_results)
set(header "${PROJECT_BINARY_DIR}/generated/console/host_protocol.hpp")
file(
  CONFIGURE
  OUTPUT "${header}"
  CONTENT
    "// Made by CMake (cmake/host_protocol.cmake) from console/host_protocol.json:
// what the program and its JavaScript host tell each other. Do not edit.
#pragma once

namespace sell_ladder::console::host {

// What a read gave: bytes, typed text (UTF-16), the end of the input, or
// an error (its count is then one of HostError).
${read_kinds}
// Why the host could not read or write.
${errors}
// What the host's write says, when it is not an error.
${write_results}
}  // namespace sell_ladder::console::host
")
add_library(sell_ladder_host_protocol INTERFACE)
add_library(sell_ladder::host_protocol ALIAS sell_ladder_host_protocol)
target_include_directories(sell_ladder_host_protocol INTERFACE "${PROJECT_BINARY_DIR}/generated")
