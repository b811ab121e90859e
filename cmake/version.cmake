# The release's facts have one reader, tools/release-facts, which every
# build and tool asks: the version and the release date (the newest entry of
# debian/changelog) and the download site's host name (the Homepage of
# debian/control). Every artifact that CMake builds takes them from here:
# the program's project version and banner, the man page's footer, the
# Windows version resource and README.txt, and the web page. dpkg reads the
# Debian packages' own from debian/, where the facts live.
#
# Sets SELL_LADDER_VERSION, SELL_LADDER_RELEASE_DATE (YYYY-MM-DD),
# SELL_LADDER_RELEASE_EPOCH, the entry's time in seconds since 1970 (as
# dpkg-parsechangelog -STimestamp gives it), which SOURCE_DATE_EPOCH defaults
# to in this build, SELL_LADDER_SITE, the host name, SELL_LADDER_COPYRIGHT
# and SELL_LADDER_HOLDER, LICENSE's copyright line and its holder,
# SELL_LADDER_MAINTAINER_ADDRESS, where faults are reported, and
# SELL_LADDER_SUMMARY (and SELL_LADDER_SUMMARY_SENTENCE, capitalized) and
# SELL_LADDER_LEAD, the package's summary and its description's first
# paragraph.

get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source_dir}/debian/changelog"
                                                               "${source_dir}/debian/control" "${source_dir}/LICENSE")
execute_process(
  COMMAND "${source_dir}/tools/release-facts"
  OUTPUT_VARIABLE facts
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tools/release-facts failed (${status})")
endif()
foreach(fact IN ITEMS version date epoch site maintainer copyright holder)
  if(NOT facts MATCHES "(^|\n)${fact}=([^\n]+)")
    message(FATAL_ERROR "tools/release-facts gave no ${fact}: ${facts}")
  endif()
  set(release_${fact} "${CMAKE_MATCH_2}")
endforeach()
set(SELL_LADDER_VERSION "${release_version}")
set(SELL_LADDER_RELEASE_DATE "${release_date}")
set(SELL_LADDER_RELEASE_EPOCH "${release_epoch}")
set(SELL_LADDER_SITE "${release_site}")
set(SELL_LADDER_COPYRIGHT "${release_copyright}")
set(SELL_LADDER_HOLDER "${release_holder}")
# The address that faults are reported to: the maintainer's.
string(REGEX REPLACE "^.*<([^>]+)>$" "\\1" SELL_LADDER_MAINTAINER_ADDRESS "${release_maintainer}")

# The program's summary line and the paragraph that describes it, for the
# man page, the Windows README.txt and the web page.
foreach(fact IN ITEMS summary lead)
  execute_process(
    COMMAND "${source_dir}/tools/release-facts" ${fact}
    OUTPUT_VARIABLE text
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "tools/release-facts ${fact} failed (${status})")
  endif()
  string(TOUPPER "${fact}" name)
  set(SELL_LADDER_${name} "${text}")
endforeach()
# The summary as a sentence begins, for the project and the Windows
# version resource (a man page's NAME line keeps the lower case).
string(SUBSTRING "${SELL_LADDER_SUMMARY}" 0 1 first)
string(SUBSTRING "${SELL_LADDER_SUMMARY}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(SELL_LADDER_SUMMARY_SENTENCE "${first}${rest}")
