# The release's facts have one reader, tools/release-facts, which every
# build and tool asks: the version and the release date (the newest entry of
# debian/changelog) and the download site's host name (the Homepage of
# debian/control). Every artifact takes them from here: the program's
# project version and banner, the man page's footer, the Windows version
# resource and README.txt, the web page, and the Debian packages themselves.
#
# Sets SELL_LADDER_VERSION, SELL_LADDER_RELEASE_DATE (YYYY-MM-DD),
# SELL_LADDER_RELEASE_EPOCH, the entry's time in seconds since 1970 (as
# dpkg-parsechangelog -STimestamp gives it), which SOURCE_DATE_EPOCH defaults
# to in this build, and SELL_LADDER_SITE, the host name.

set(source_dir "${CMAKE_CURRENT_LIST_DIR}/..")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source_dir}/debian/changelog"
                                                               "${source_dir}/debian/control")
execute_process(
  COMMAND "${source_dir}/tools/release-facts"
  OUTPUT_VARIABLE facts
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tools/release-facts failed (${status})")
endif()
foreach(fact IN ITEMS version date epoch site)
  if(NOT facts MATCHES "(^|\n)${fact}=([^\n]+)")
    message(FATAL_ERROR "tools/release-facts gave no ${fact}: ${facts}")
  endif()
  set(release_${fact} "${CMAKE_MATCH_2}")
endforeach()
set(SELL_LADDER_VERSION "${release_version}")
set(SELL_LADDER_RELEASE_DATE "${release_date}")
set(SELL_LADDER_RELEASE_EPOCH "${release_epoch}")
set(SELL_LADDER_SITE "${release_site}")
