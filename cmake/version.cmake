# The version and the release date have one source: the newest entry of
# debian/changelog. Every artifact takes them from here: the program's
# project version, the man page's footer, the Windows version resource and
# README.txt, the web page, and the Debian packages themselves.
#
# Sets SELL_LADDER_VERSION (1.1.0), SELL_LADDER_RELEASE_DATE (2026-12-16)
# and SELL_LADDER_RELEASE_EPOCH, the entry's time in seconds since 1970 (as
# dpkg-parsechangelog -STimestamp gives it), which SOURCE_DATE_EPOCH defaults
# to in this build.

set(changelog "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${changelog}")
file(STRINGS "${changelog}" heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^sell-ladder \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog: no version in its first line: ${heading}")
endif()
set(SELL_LADDER_VERSION "${CMAKE_MATCH_1}")

file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES
   ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "debian/changelog: no date in the newest entry's trailer: ${trailer}")
endif()
set(day ${CMAKE_MATCH_1})
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
set(year ${CMAKE_MATCH_3})
math(EXPR offset "(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60) * (${CMAKE_MATCH_7}1)")
math(EXPR clock "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
# Days from 1970-01-01 to the date (the civil-calendar formula, years
# counted from March so that the leap day comes last).
set(y ${year})
if(month LESS_EQUAL 2)
  math(EXPR y "${year} - 1")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR mp "(${month} + 9) % 12")
math(EXPR doy "(153 * ${mp} + 2) / 5 + ${day} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR days "${era} * 146097 + ${doe} - 719468")
math(EXPR SELL_LADDER_RELEASE_EPOCH "${days} * 86400 + ${clock} - ${offset}")
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
  set(day "0${day}")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(SELL_LADDER_RELEASE_DATE "${year}-${month}-${day}")
