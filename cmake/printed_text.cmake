# The fixed text the program prints around its amounts, from its one
# definition, table/printed_text.json:
# - SELL_LADDER_PRINTED_TEXT_JS, the whole definition as a JavaScript object
#   literal, for the page's printed-text.js (@SELL_LADDER_PRINTED_TEXT_JS@);
# - table/printed_text.hpp in the build folder, each text as a C++
#   std::string_view (target sell_ladder_printed_text, an interface library).

set(printed_text_file "${PROJECT_SOURCE_DIR}/table/printed_text.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${printed_text_file}")
file(READ "${printed_text_file}" SELL_LADDER_PRINTED_TEXT_JS)
string(STRIP "${SELL_LADDER_PRINTED_TEXT_JS}" SELL_LADDER_PRINTED_TEXT_JS)

# TEXT as a C++ string literal's contents.
function(printed_text_literal text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The texts of the JSON object `group` (or the one text `group`), as
# constants of a namespace of that name.
function(printed_text_constants group out)
  string(JSON type TYPE "${SELL_LADDER_PRINTED_TEXT_JS}" "${group}")
  if(type STREQUAL "STRING")
    string(JSON text GET "${SELL_LADDER_PRINTED_TEXT_JS}" "${group}")
    printed_text_literal("${text}" literal)
    set(${out} "inline constexpr std::string_view ${group} = \"${literal}\";\n" PARENT_SCOPE)
    return()
  endif()
  string(JSON count LENGTH "${SELL_LADDER_PRINTED_TEXT_JS}" "${group}")
  math(EXPR last "${count} - 1")
  set(lines "namespace ${group} {\n")
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${SELL_LADDER_PRINTED_TEXT_JS}" "${group}" ${i})
    string(JSON text GET "${SELL_LADDER_PRINTED_TEXT_JS}" "${group}" "${name}")
    printed_text_literal("${text}" literal)
    string(APPEND lines "inline constexpr std::string_view ${name} = \"${literal}\";\n")
  endforeach()
  string(APPEND lines "}  // namespace ${group}\n")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

printed_text_constants(banner banner)
printed_text_constants(summary summary)
printed_text_constants(row row)
set(header "${PROJECT_BINARY_DIR}/generated/table/printed_text.hpp")
file(
  CONFIGURE
  OUTPUT "${header}"
  CONTENT
    "// Made by CMake (cmake/printed_text.cmake) from table/printed_text.json:
// the fixed text the program prints around its amounts. Do not edit.
#pragma once

#include <string_view>

namespace sell_ladder::table::printed {

${banner}
${summary}
${row}
}  // namespace sell_ladder::table::printed
")
add_library(sell_ladder_printed_text INTERFACE)
add_library(sell_ladder::printed_text ALIAS sell_ladder_printed_text)
target_include_directories(sell_ladder_printed_text INTERFACE "${PROJECT_BINARY_DIR}/generated")
