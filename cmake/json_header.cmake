# The one generator of what C++ and JavaScript take from a JSON file of
# their own:
#
#   sell_ladder_json_header(TARGET target FILE json HEADER path NAMESPACE ns
#                           JS_VARIABLE var [STRINGS member...] [ENUMS member=Enum...])
#
# reads FILE (relative to the source folder; CMake runs again when it
# changes), sets JS_VARIABLE in the caller's scope to the object less its
# "about" as a JavaScript object literal (for a template's @VAR@), and writes
# generated/HEADER in the build folder. In namespace NAMESPACE the header
# holds, for each member in STRINGS, its text as a std::string_view
# constant of the member's name, or for an object its texts in a namespace
# of that name; and for each member=Enum in ENUMS, `enum class Enum : int`
# of the object's whole numbers. TARGET is an interface library that puts
# generated/ on the include path.

# TEXT as a C++ string literal's contents.
function(sell_ladder_json_literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The names of the members of the object `member` of JSON, in CMake's order.
function(sell_ladder_json_names json member out)
  string(JSON count LENGTH "${json}" "${member}")
  math(EXPR last "${count} - 1")
  set(names "")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${json}" "${member}" ${i})
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(sell_ladder_json_header)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;FILE;HEADER;NAMESPACE;JS_VARIABLE"
                        "STRINGS;ENUMS")
  set(file "${PROJECT_SOURCE_DIR}/${arg_FILE}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(READ "${file}" json)
  string(STRIP "${json}" json)
  # The page's bytes: its copy leaves out the note to the file's readers.
  string(JSON js REMOVE "${json}" about)
  set(${arg_JS_VARIABLE} "${js}" PARENT_SCOPE)

  set(body "")
  foreach(member IN LISTS arg_STRINGS)
    string(JSON type TYPE "${json}" "${member}")
    if(type STREQUAL "STRING")
      string(JSON text GET "${json}" "${member}")
      sell_ladder_json_literal("${text}" literal)
      string(APPEND body "inline constexpr std::string_view ${member} = \"${literal}\";\n\n")
      continue()
    endif()
    sell_ladder_json_names("${json}" "${member}" names)
    string(APPEND body "namespace ${member} {\n")
    foreach(name IN LISTS names)
      string(JSON text GET "${json}" "${member}" "${name}")
      sell_ladder_json_literal("${text}" literal)
      string(APPEND body "inline constexpr std::string_view ${name} = \"${literal}\";\n")
    endforeach()
    string(APPEND body "}  // namespace ${member}\n\n")
  endforeach()
  foreach(pair IN LISTS arg_ENUMS)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 member)
    list(GET pair 1 enum_name)
    sell_ladder_json_names("${json}" "${member}" names)
    string(APPEND body "enum class ${enum_name} : int {\n")
    foreach(name IN LISTS names)
      string(JSON value GET "${json}" "${member}" "${name}")
      if(NOT value MATCHES "^-?[0-9]+$")
        message(FATAL_ERROR "${arg_FILE}: ${member}.${name} is ${value}, not a whole number")
      endif()
      string(APPEND body "  ${name} = ${value},\n")
    endforeach()
    string(APPEND body "};\n\n")
  endforeach()

  set(includes "")
  if(arg_STRINGS)
    set(includes "\n#include <string_view>\n")
  endif()
  string(JSON about GET "${json}" "about")
  file(
    CONFIGURE
    OUTPUT "${PROJECT_BINARY_DIR}/generated/${arg_HEADER}"
    CONTENT
      "// Made by CMake (cmake/json_header.cmake) from ${arg_FILE}. Do not edit.
// ${about}
#pragma once
${includes}
namespace ${arg_NAMESPACE} {

${body}}  // namespace ${arg_NAMESPACE}
")
  add_library(${arg_TARGET} INTERFACE)
  target_include_directories(${arg_TARGET} INTERFACE "${PROJECT_BINARY_DIR}/generated")
endfunction()
