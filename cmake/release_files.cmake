# The names of the release's downloads that CMake builds, from their one
# home, tools/release-files, through its one reader (tools/release-file).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/release-files")

# Sets VARIABLE to the file name (no folder) of the download whose row in
# tools/release-files is ID, for this version: for windows-zip, the zip's
# name with the version in it, as the row's file gives it. Fails the
# configuration for an ID that has no row.
function(sell_ladder_download_name id variable)
  execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/tools/release-file" "${id}"
    OUTPUT_VARIABLE path
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE error
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tools/release-file ${id} failed (${status}): ${error}")
  endif()
  get_filename_component(name "${path}" NAME)
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()
