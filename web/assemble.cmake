# Writes the page: index.html with style.css, the page's own script, the
# sample data file and every program's script inlined, so that the one file
# carries all.
#   cmake -DOUT=zolt.html -DWEB=<web folder> -DSAMPLE=<ZOLT.DAT>
#         -DPROGRAMS="zolt;zolt-draw;zolt-gcode" -DSCRIPTS="<zolt.js>;..."
#         -DPAGE_SCRIPTS="runner.js;options.js;..."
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
# Emscripten writes a program's WebAssembly into its script as a data: URI
# (SINGLE_FILE). The page compiles each program once and makes a fresh
# instance of it for every run, so the WebAssembly is taken out of the script
# and put beside it, in a data block <script type="application/wasm"
# id="NAME.wasm">, that the page reads once; the script keeps an empty name in
# its place, since the page always hands it an instance of its own.
#
# The page's Content-Security-Policy runs no inline script but those it names
# by their SHA-256: index.html holds {{SCRIPT_HASHES}} where the list goes,
# one hash for the text of each <script> written here.

cmake_minimum_required(VERSION 3.25)

# What the text of a program's WebAssembly starts with in its script: the
# data: URI of the bytes "\0asm" and on, in base64.
set(WASM_URI_START "\"data:application/octet-stream;base64,AGFzbQ")
set(WASM_URI_HEAD "\"data:application/octet-stream;base64,")
set(BASE64 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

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
# Nor may it hold a placeholder of index.html, which would be filled in
# there too after its hash was taken.
function(check_raw name text)
  string(TOLOWER "${text}" lower)
  foreach(bad "</script" "</style" "<!--" "<script" "{{zolt.dat}}" "{{script_hashes}}")
    string(FIND "${lower}" "${bad}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${name} holds \"${bad}\" and cannot be inlined")
    endif()
  endforeach()
endfunction()

# Sets `out` to the CSP source of a script's text: 'sha256-' and the base64
# of its digest, three bytes (six hex digits) at a time.
function(script_hash text out)
  string(SHA256 hex "${text}")
  string(APPEND hex "00")                   # 32 bytes: the last group is one byte short
  set(b64 "")
  foreach(at RANGE 0 63 6)
    string(SUBSTRING "${hex}" ${at} 6 group)
    math(EXPR v "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR k "(${v} >> ${shift}) & 63")
      string(SUBSTRING "${BASE64}" ${k} 1 c)
      string(APPEND b64 "${c}")
    endforeach()
  endforeach()
  string(SUBSTRING "${b64}" 0 43 b64)       # 43 digits carry 256 bits; one '=' pads them
  set(${out} "'sha256-${b64}='" PARENT_SCOPE)
endfunction()

# Takes the WebAssembly out of a program's script: sets `base64` to its
# bytes in base64 and `rest` to the script with an empty name in their place.
function(take_wasm name js base64 rest)
  string(FIND "${js}" "${WASM_URI_START}" at)
  string(FIND "${js}" "${WASM_URI_START}" last REVERSE)
  if(at EQUAL -1 OR NOT at EQUAL last)
    message(FATAL_ERROR "${name}: not one WebAssembly data: URI in the script (built with SINGLE_FILE?)")
  endif()
  string(LENGTH "${WASM_URI_HEAD}" head)
  math(EXPR from "${at} + ${head}")
  string(SUBSTRING "${js}" ${from} -1 tail)
  string(FIND "${tail}" "\"" end)
  string(SUBSTRING "${tail}" 0 ${end} bytes)
  if(NOT bytes MATCHES "^[A-Za-z0-9+/]+=*$")
    message(FATAL_ERROR "${name}: the WebAssembly's data: URI is not base64")
  endif()
  math(EXPR after "${end} + 1")
  string(SUBSTRING "${tail}" ${after} -1 tail)
  string(SUBSTRING "${js}" 0 ${at} before)
  set(${base64} "${bytes}" PARENT_SCOPE)
  set(${rest} "${before}\"\"${tail}" PARENT_SCOPE)
endfunction()

file(READ ${WEB}/index.html page)
file(READ ${WEB}/style.css style)
file(READ ${SAMPLE} sample)
check_raw(style.css "${style}")
put("<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")

set(hashes "")

set(app "\n(function () {\n'use strict';\n")
foreach(name IN LISTS PAGE_SCRIPTS)
  file(READ ${WEB}/${name} js)
  check_raw(${name} "${js}")
  string(APPEND app "\n// ---- ${name} ----\n${js}")
endforeach()
string(APPEND app "})();\n")
script_hash("${app}" h)
list(APPEND hashes "${h}")
put("<script src=\"page.js\"></script>" "<script>${app}</script>")

# the sample goes into the editor as text: & and < are escaped
string(REPLACE "&" "&amp;" sample "${sample}")
string(REPLACE "<" "&lt;" sample "${sample}")
put("{{ZOLT.DAT}}" "${sample}")

foreach(name script IN ZIP_LISTS PROGRAMS SCRIPTS)
  file(READ ${script} js)
  check_raw(${script} "${js}")
  take_wasm(${name} "${js}" wasm js)
  set(js "\n${js}")
  script_hash("${js}" h)
  list(APPEND hashes "${h}")
  put("<script src=\"${name}.js\"></script>"
      "<script type=\"application/wasm\" id=\"${name}.wasm\">${wasm}</script>\n<script>${js}</script>")
endforeach()

list(JOIN hashes " " hashes)
put("{{SCRIPT_HASHES}}" "${hashes}")

# every file the page names is inside it now
foreach(ref "<script src=" "<link rel=")
  string(FIND "${page}" "${ref}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "index.html still names a file of its own: ${ref}")
  endif()
endforeach()

file(WRITE ${OUT}.tmp "${page}")
file(RENAME ${OUT}.tmp ${OUT})
