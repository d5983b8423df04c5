# Writes the page: index.html with style.css, the page's own script, the
# sample data file and every program's script inlined, so that the one file
# carries all.
#   cmake -DOUT=zolt.html -DWEB=<web folder> -DSAMPLE=<ZOLT.DAT>
#         -DPROGRAMS="zolt;zolt-draw;zolt-gcode" -DSCRIPTS="<zolt.js>;..."
#         -DPAGE_SCRIPTS="runner.js;view.js;state.js;inputs.js"
#         -P assemble.cmake
#
# index.html names the page's own script as <script src="page.js"></script>:
# the files of PAGE_SCRIPTS, from the web folder, joined in that order inside
# one function, so that they share their names with each other and with
# nothing else on the page.
#
# index.html names each program's script as <script src="NAME.js"></script>;
# every program of PROGRAMS must have its tag, and no tag may be left over,
# since the page is opened from disk and may load nothing beside itself.

cmake_minimum_required(VERSION 3.25)

# Replaces the one occurrence of `tag` in `page` with `text`; fails when the
# tag is missing, so that a renamed tag cannot leave the page half built.
function(put tag text)
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no ${tag}")
  endif()
  string(REPLACE "${tag}" "${text}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()

# Text inside <script> or <style> ends at the first "</script" or "</style"
# whatever the script means by it, and "<!--" changes how the rest is read.
function(check_raw name text)
  string(TOLOWER "${text}" lower)
  foreach(bad "</script" "</style" "<!--" "<script")
    string(FIND "${lower}" "${bad}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name} holds \"${bad}\" and cannot be inlined")
    endif()
  endforeach()
endfunction()

file(READ ${WEB}/index.html page)
file(READ ${WEB}/style.css style)
file(READ ${SAMPLE} sample)
check_raw(style.css "${style}")
put("<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")

set(app "(function () {\n'use strict';\n")
foreach(name IN LISTS PAGE_SCRIPTS)
  file(READ ${WEB}/${name} js)
  check_raw(${name} "${js}")
  string(APPEND app "\n// ---- ${name} ----\n${js}")
endforeach()
string(APPEND app "})();\n")
put("<script src=\"page.js\"></script>" "<script>\n${app}</script>")

# the sample goes into the editor as text: & and < are escaped
string(REPLACE "&" "&amp;" sample "${sample}")
string(REPLACE "<" "&lt;" sample "${sample}")
put("{{ZOLT.DAT}}" "${sample}")

foreach(name script IN ZIP_LISTS PROGRAMS SCRIPTS)
  file(READ ${script} js)
  check_raw(${script} "${js}")
  put("<script src=\"${name}.js\"></script>" "<script>\n${js}</script>")
endforeach()

# every file the page names is inside it now
foreach(ref "<script src=" "<link rel=")
  string(FIND "${page}" "${ref}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "index.html still names a file of its own: ${ref}")
  endif()
endforeach()

file(WRITE ${OUT}.tmp "${page}")
file(RENAME ${OUT}.tmp ${OUT})
