# The program in WebAssembly, built with Emscripten: sell-ladder.js (the
# glue) and sell-ladder.wasm, the web page around them in site/ (target
# sell_ladder_site, built by default), and sell-ladder-node, which runs the
# same .wasm with the process's own streams.
#
# Reading waits for a typed line, so main is suspended and resumed around
# the host's Promises (Asyncify). Only direct calls are instrumented
# (ASYNCIFY_IGNORE_INDIRECT): main must reach the console's reads and writes
# through direct calls alone, which console/system.hpp states.

set(SELL_LADDER_XTERM_DIR "${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm"
    CACHE PATH "The @xterm/xterm package the page serves (npm ci installs it)")
if(NOT EXISTS "${SELL_LADDER_XTERM_DIR}/lib/xterm.js")
  message(FATAL_ERROR "xterm.js not found in ${SELL_LADDER_XTERM_DIR}: run `npm ci` first")
endif()

# What every program of this build links with, the unit tests included.
set(SELL_LADDER_WEB_LINK_OPTIONS
    -sASYNCIFY
    -sASYNCIFY_IGNORE_INDIRECT
    # Memory grows as long answers need it; when it cannot, operator new
    # reaches the new handler (a diagnostic, status 1) instead of aborting.
    -sALLOW_MEMORY_GROWTH
    -sABORTING_MALLOC=0)

target_link_options(
  sell_ladder_exe
  PRIVATE
  ${SELL_LADDER_WEB_LINK_OPTIONS}
  # One glue file for the page and for node; the host calls main itself.
  -sMODULARIZE
  -sEXPORT_NAME=createSellLadder
  -sENVIRONMENT=web,node
  -sFILESYSTEM=0
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sEXPORTED_FUNCTIONS=_main
  "-sINCOMING_MODULE_JS_API=[noInitialRun,wasmBinary,instantiateWasm,locateFile,quit,print,printErr,sellLadderHost]"
)

set(site "${PROJECT_BINARY_DIR}/site")
# The xterm.js addons the page loads, each a classic script of its own npm
# package (npm ci installs them): fit (the terminal's size from its frame)
# and unicode11 (emoji and other wide characters two cells wide).
set(xterm_addons fit unicode11)
set(addon_files "")
set(addon_sources "")
foreach(addon IN LISTS xterm_addons)
  set(source "${SELL_LADDER_XTERM_DIR}/../addon-${addon}/lib/addon-${addon}.js")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "addon-${addon}.js not found beside ${SELL_LADDER_XTERM_DIR}: run `npm ci` first")
  endif()
  list(APPEND addon_files "addon-${addon}.js")
  list(APPEND addon_sources "${source}")
endforeach()
# The page's modules, page.js first: they are the page's one list, from
# which index.html's preloads are made, and web/README.md names each.
set(page_modules page.js colour-scheme.js output-actions.js ladder-table.js run.js line-mode.js line-editor.js host.js
                 ladder.js program.js)
set(generated_modules host-protocol.js printed-text.js)
# The classic scripts, in the order they run: xterm.js, its addons, the
# program's glue.
set(classic_scripts xterm.js ${addon_files} sell-ladder.js)
set(page_scripts ${page_modules} load-check.js)
# Every file of the page but its service worker, which caches them all.
set(cached_files index.html ${page_scripts} ${generated_modules} page.css sell-ladder.wasm ${classic_scripts}
                 xterm.css manifest.webmanifest icon.svg icon-192.png icon-512.png xterm-LICENSE)
# index.html's preloads and scripts, from the lists above (program.js,
# which the page loads early on its own, and page.js, its one module
# script, have lines of their own there).
set(SELL_LADDER_PRELOADS "")
foreach(script IN LISTS classic_scripts)
  string(APPEND SELL_LADDER_PRELOADS "<link rel=\"preload\" href=\"${script}\" as=\"script\">\n")
endforeach()
foreach(module IN LISTS page_modules generated_modules)
  if(NOT module STREQUAL "program.js")
    string(APPEND SELL_LADDER_PRELOADS "<link rel=\"modulepreload\" href=\"${module}\">\n")
  endif()
endforeach()
set(SELL_LADDER_CLASSIC_SCRIPTS "")
foreach(script IN LISTS classic_scripts)
  string(APPEND SELL_LADDER_CLASSIC_SCRIPTS "<script src=\"${script}\"></script>\n")
endforeach()
list(TRANSFORM cached_files PREPEND "${site}/" OUTPUT_VARIABLE cached_paths)
list(TRANSFORM page_scripts PREPEND "${site}/" OUTPUT_VARIABLE page_script_paths)
list(TRANSFORM addon_files PREPEND "${site}/" OUTPUT_VARIABLE addon_paths)
list(TRANSFORM page_scripts PREPEND "${PROJECT_SOURCE_DIR}/web/" OUTPUT_VARIABLE page_script_sources)
# The licenses of the program, which holds tables derived from Unicode's
# data: served beside the page for its footer's links, and not cached by
# the worker (the page works without them).
set(license_paths "${site}/LICENSE.txt" "${site}/LICENSE-Unicode.txt")
set(site_files ${cached_paths} "${site}/sw.js" ${license_paths})
configure_file(LICENSE "${site}/LICENSE.txt" COPYONLY)
configure_file(LICENSE-Unicode "${site}/LICENSE-Unicode.txt" COPYONLY)
configure_file(web/index.html.in "${site}/index.html" @ONLY)
configure_file(web/manifest.webmanifest.in "${site}/manifest.webmanifest" @ONLY)
# The numbers the program and its hosts exchange (console/host_protocol.json).
configure_file(web/host-protocol.js.in "${site}/host-protocol.js" @ONLY)
# The fixed text the program prints around its amounts (dialogue/ and table/printed_text.json).
configure_file(web/printed-text.js.in "${site}/printed-text.js" @ONLY)

# The icons for a phone's home screen, drawn from the SVG one.
find_program(SELL_LADDER_RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(
  OUTPUT "${site}/icon-192.png" "${site}/icon-512.png"
  COMMAND "${SELL_LADDER_RSVG_CONVERT}" -w 192 -h 192 -o "${site}/icon-192.png"
          "${PROJECT_SOURCE_DIR}/web/icon.svg"
  COMMAND "${SELL_LADDER_RSVG_CONVERT}" -w 512 -h 512 -o "${site}/icon-512.png"
          "${PROJECT_SOURCE_DIR}/web/icon.svg"
  DEPENDS "${PROJECT_SOURCE_DIR}/web/icon.svg"
  VERBATIM)

# The service worker, named after the release and the content of the files
# it caches (cmake/service_worker.cmake).
add_custom_command(
  OUTPUT "${site}/sw.js"
  COMMAND "${CMAKE_COMMAND}" "-DSITE_FOLDER=${site}" "-DFILES=${cached_files}"
          "-DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js.in" "-DPROJECT_VERSION=${PROJECT_VERSION}" -P
          "${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake"
  DEPENDS ${cached_paths} "${PROJECT_SOURCE_DIR}/web/sw.js.in"
          "${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake"
  VERBATIM)
configure_file(web/sell-ladder-node.js.in "${PROJECT_BINARY_DIR}/sell-ladder-node" @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
add_custom_command(
  OUTPUT "${site}/sell-ladder.js" "${site}/sell-ladder.wasm" ${page_script_paths}
         "${site}/xterm.js" "${site}/xterm.css" "${site}/xterm-LICENSE" ${addon_paths}
         "${site}/page.css" "${site}/icon.svg"
  COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:sell_ladder_exe>"
          "$<TARGET_FILE_DIR:sell_ladder_exe>/sell-ladder.wasm" "${site}"
  COMMAND "${CMAKE_COMMAND}" -E copy ${page_script_sources} "${PROJECT_SOURCE_DIR}/web/page.css"
          "${PROJECT_SOURCE_DIR}/web/icon.svg" "${site}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${SELL_LADDER_XTERM_DIR}/lib/xterm.js"
          "${SELL_LADDER_XTERM_DIR}/css/xterm.css" "${site}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${SELL_LADDER_XTERM_DIR}/LICENSE" "${site}/xterm-LICENSE"
  COMMAND "${CMAKE_COMMAND}" -E copy ${addon_sources} "${site}"
  DEPENDS sell_ladder_exe ${page_script_sources} "${PROJECT_SOURCE_DIR}/web/page.css"
          "${PROJECT_SOURCE_DIR}/web/icon.svg"
          "${SELL_LADDER_XTERM_DIR}/lib/xterm.js" "${SELL_LADDER_XTERM_DIR}/css/xterm.css" ${addon_sources}
  VERBATIM)
add_custom_target(sell_ladder_site ALL DEPENDS ${site_files})

# The page's files as one download, the same bytes from every build of the
# same commit (cmake/reproducible_archive.cmake). They are packed from a
# folder of their own, made anew, so that a file an earlier build left in
# site/ (one since renamed) never ships.
include(cmake/release_files.cmake)
sell_ladder_download_name(web bundle_name)
string(REGEX REPLACE "\\.tar\\.gz$" "" bundle_top "${bundle_name}")
set(SELL_LADDER_WEB_BUNDLE "${PROJECT_BINARY_DIR}/${bundle_name}")
set(bundle "${PROJECT_BINARY_DIR}/bundle/site")
add_custom_command(
  OUTPUT "${PROJECT_BINARY_DIR}/bundle/staged"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${bundle}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${bundle}"
  COMMAND "${CMAKE_COMMAND}" -E copy ${site_files} "${bundle}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${PROJECT_BINARY_DIR}/bundle/staged"
  DEPENDS ${site_files}
  VERBATIM)
include(cmake/reproducible_archive.cmake)
sell_ladder_reproducible_archive(OUTPUT "${SELL_LADDER_WEB_BUNDLE}" FOLDER bundle/site
                                 TOP "${bundle_top}"
                                 DEPENDS "${PROJECT_BINARY_DIR}/bundle/staged")
add_custom_target(sell_ladder_web_bundle ALL DEPENDS "${SELL_LADDER_WEB_BUNDLE}")
