# The one way a build makes a .tar.gz that is the same bytes from every
# build of the same commit: entries sorted by name, dated by
# SOURCE_DATE_EPOCH (the release's date unless the build says otherwise),
# owned by 0:0 with no names, no group or other write permission, and
# gzipped without a name or a time.
#   sell_ladder_reproducible_archive(OUTPUT NAME.tar.gz FOLDER DIR TOP TOPNAME
#                                    DEPENDS FILE...)
# packs DIR (relative to the build folder) as TOPNAME/ into OUTPUT, once the
# files it DEPENDS on are built.
find_program(SELL_LADDER_TAR tar REQUIRED)
find_program(SELL_LADDER_GZIP gzip REQUIRED)

function(sell_ladder_reproducible_archive)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;FOLDER;TOP" "DEPENDS")
  string(REGEX REPLACE "\\.gz$" "" tar_file "${arg_OUTPUT}")
  get_filename_component(base "${arg_FOLDER}" DIRECTORY)
  get_filename_component(folder "${arg_FOLDER}" NAME)
  if(base STREQUAL "")
    set(base ".")
  endif()
  add_custom_command(
    OUTPUT "${arg_OUTPUT}"
    COMMAND "${SELL_LADDER_TAR}" --sort=name "--mtime=@${SELL_LADDER_SOURCE_DATE_EPOCH}" --owner=0
            --group=0 --numeric-owner --mode=go-w --format=gnu
            "--transform=s,^${folder},${arg_TOP}," -cf "${tar_file}" -C "${base}" "${folder}"
    COMMAND "${SELL_LADDER_GZIP}" -9nf "${tar_file}"
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
    DEPENDS ${arg_DEPENDS}
    VERBATIM)
endfunction()
