# Writes the site's index.html with the style sheet inside it, so that the page paints after
# one round trip rather than two (on a slow line each costs half a second and more). Run by
# the build as
#   cmake -DPAGE=<index.html> -DSTYLE=<style.css> -DOUT=<site>/index.html -P make-page.cmake
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
set(link "<link rel=\"stylesheet\" href=\"style.css\">")
string(FIND "${page}" "${link}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${link}")
endif()
string(REPLACE "${link}" "<style>\n${style}</style>" page "${page}")
file(WRITE "${OUT}" "${page}")
