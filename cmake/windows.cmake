# The program on Windows: a 64-bit console program that needs no DLL beyond
# Windows' own, with a version resource, packed in a zip with its README and
# licenses (target sell_ladder_zip, built by default).

enable_language(RC)
configure_file(windows/sell-ladder.rc.in generated/sell-ladder.rc @ONLY)
target_sources(sell_ladder_exe PRIVATE "${PROJECT_BINARY_DIR}/generated/sell-ladder.rc")
# The C++ runtime, libgcc and the thread library are linked in.
target_link_options(sell_ladder_exe PRIVATE -static)
# The linker stamps the program (PE TimeDateStamp, and so its CheckSum) with
# SOURCE_DATE_EPOCH: the release's date unless the build says otherwise.
set_property(TARGET sell_ladder_exe PROPERTY RULE_LAUNCH_LINK
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SELL_LADDER_SOURCE_DATE_EPOCH}")

include(cmake/release_files.cmake)
sell_ladder_download_name(windows-zip zip_name)
set(SELL_LADDER_ZIP "${PROJECT_BINARY_DIR}/${zip_name}")
set(stage "${PROJECT_BINARY_DIR}/zip")
# Text files with the line ends Windows' own editors expect. configure_file
# ends the template's lines so, not those of a value it puts in.
string(REPLACE "\n" "\r\n" SELL_LADDER_LEAD_CRLF "${SELL_LADDER_LEAD}")
configure_file(windows/README.txt.in "${stage}/README.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE "${stage}/LICENSE" @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE-Unicode "${stage}/LICENSE-Unicode" @ONLY NEWLINE_STYLE CRLF)
# The same bytes from every build of the same commit: fixed entry times (the
# release's date, as UTC), modes and order, and no extra fields with the
# builder's uid and gid (zip -X).
find_program(SELL_LADDER_ZIP_PROGRAM zip REQUIRED)
find_program(SELL_LADDER_TOUCH touch REQUIRED)
set(zip_files sell-ladder.exe README.txt LICENSE LICENSE-Unicode)
add_custom_command(
  OUTPUT "${SELL_LADDER_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:sell_ladder_exe>" sell-ladder.exe
  COMMAND chmod 644 README.txt LICENSE LICENSE-Unicode
  COMMAND chmod 755 sell-ladder.exe
  COMMAND "${SELL_LADDER_TOUCH}" -d "@${SELL_LADDER_SOURCE_DATE_EPOCH}" ${zip_files}
  COMMAND "${CMAKE_COMMAND}" -E rm -f "${SELL_LADDER_ZIP}"
  COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${SELL_LADDER_ZIP_PROGRAM}" -X -D -q -9
          "${SELL_LADDER_ZIP}" ${zip_files}
  WORKING_DIRECTORY "${stage}"
  DEPENDS sell_ladder_exe "${stage}/README.txt" "${stage}/LICENSE" "${stage}/LICENSE-Unicode"
  VERBATIM)
add_custom_target(sell_ladder_zip ALL DEPENDS "${SELL_LADDER_ZIP}")
