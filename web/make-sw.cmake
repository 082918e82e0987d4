# Writes the service worker into the site: the list of the site's files and a version made
# of their contents. Run by the build as
#   cmake -DSITE=<site folder> -DTEMPLATE=<sw.js.in> -DFILES=<file|file|...> -P make-sw.cmake
string(REPLACE "|" ";" files "${FILES}")
set(hashes "")
set(listed "")
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
set(SITE_FILES "'./', ${listed}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
