# Writes the page's service worker (cmake -P, at build time): SITE_FOLDER is
# the page's folder, FILES the files it caches (names in SITE_FOLDER,
# ';'-separated), TEMPLATE web/sw.js.in and PROJECT_VERSION the release. The
# cache's name holds a sha256 of every cached file's name and content, so
# that any change to the page gives a new worker, which replaces the old
# files.
set(content "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE_FOLDER}/${file}" sum)
  string(APPEND content "${file} ${sum}\n")
endforeach()
string(SHA256 hash "${content}")
string(SUBSTRING "${hash}" 0 16 SELL_LADDER_CONTENT_HASH)
# A JSON array of the names, './' (the page's address) first.
set(quoted "[\"./\"")
foreach(file IN LISTS FILES)
  string(APPEND quoted ",\"${file}\"")
endforeach()
set(SELL_LADDER_CACHED_FILES "${quoted}]")
configure_file("${TEMPLATE}" "${SITE_FOLDER}/sw.js" @ONLY)
