# The program on Windows: a 64-bit console program that needs no DLL beyond
# Windows' own, with a version resource, packed in a zip with its README and
# license (target sell_ladder_zip, built by default).

enable_language(RC)
configure_file(windows/sell-ladder.rc.in generated/sell-ladder.rc @ONLY)
target_sources(sell_ladder_exe PRIVATE "${PROJECT_BINARY_DIR}/generated/sell-ladder.rc")
# The C++ runtime, libgcc and the thread library are linked in.
target_link_options(sell_ladder_exe PRIVATE -static)

set(SELL_LADDER_ZIP "${PROJECT_BINARY_DIR}/sell-ladder-${PROJECT_VERSION}-windows-x64.zip")
set(stage "${PROJECT_BINARY_DIR}/zip")
# Text files with the line ends Windows' own editors expect.
configure_file(windows/README.txt.in "${stage}/README.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE "${stage}/LICENSE" @ONLY NEWLINE_STYLE CRLF)
add_custom_command(
  OUTPUT "${SELL_LADDER_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:sell_ladder_exe>" sell-ladder.exe
  COMMAND "${CMAKE_COMMAND}" -E rm -f "${SELL_LADDER_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${SELL_LADDER_ZIP}" --format=zip sell-ladder.exe
          README.txt LICENSE
  WORKING_DIRECTORY "${stage}"
  DEPENDS sell_ladder_exe "${stage}/README.txt" "${stage}/LICENSE"
  VERBATIM)
add_custom_target(sell_ladder_zip ALL DEPENDS "${SELL_LADDER_ZIP}")
