# Writes the page: index.html with style.css, the page's own script, the
# sample data file and every program's script inlined, so that the one file
# carries all.
#   cmake -DOUT=zolt.html -DWEB=<web folder> -DSAMPLE=<ZOLT.DAT>
#         -DPROGRAMS="zolt;zolt-draw;zolt-gcode" -DSCRIPTS="<zolt.js>;..."
#         -DPAGE_SCRIPTS="console.js;dom.js;..."
#         -P assemble.cmake
#
# index.html names the page's own script as <script src="page.js"></script>:
# the ES modules of PAGE_SCRIPTS, from the web folder, joined into one
# classic script, since a page opened from disk may load no module beside
# itself. Each module becomes a function of its own, called once, in the
# order of their imports: what it imports comes in as its parameters, what
# it exports goes out as the object it returns, and every other name stays
# its own, as in a module. A module's imports are read from its
# `import { a, b } from './file.js';` statements, its exports from `export`
# before a function, a class or a const; any other import or export, a name
# that its file does not export, a circle of imports, or a module that
# nothing imports but the one that starts the page, stops the assembly
# (the linter, tests/web/lint, says the same of the sources).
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

# A JavaScript name, as the page's modules import and export them.
set(JS_NAME "[A-Za-z_$][A-Za-z0-9_$]*")
set(IMPORT_STATEMENT "\nimport {([^}]*)} from '\\./([a-z_]+\\.js)'")

# Reads the module `name` of the web folder: sets <name>_IMPORTS to the
# files it imports, <name>_NAMES_FROM_<file> to the names it takes from
# each, <name>_EXPORTS to the names it exports, and <name>_BODY to its text
# with its imports taken out and `export ` gone; all in the caller's scope.
function(read_module name)
  file(READ ${WEB}/${name} js)
  check_raw(${name} "${js}")
  set(text "\n${js}")
  set(files "")
  # the matches leave out each statement's ';', which would cut the list
  string(REGEX MATCHALL "${IMPORT_STATEMENT}" statements "${text}")
  foreach(statement IN LISTS statements)
    string(REGEX REPLACE "^${IMPORT_STATEMENT}$" "\\1" names "${statement}")
    string(REGEX REPLACE "^${IMPORT_STATEMENT}$" "\\2" from "${statement}")
    string(REPLACE "," ";" words "${names}")
    set(names "")
    foreach(n IN LISTS words)
      string(STRIP "${n}" n)
      if(NOT n MATCHES "^${JS_NAME}$")
        message(FATAL_ERROR "${name}: cannot import \"${n}\" from ${from}: import plain names")
      endif()
      list(APPEND names ${n})
    endforeach()
    if(from IN_LIST files)
      message(FATAL_ERROR "${name} imports from ${from} twice")
    endif()
    list(APPEND files ${from})
    set(${name}_NAMES_FROM_${from} "${names}" PARENT_SCOPE)
    string(REPLACE "${statement};" "\n" text "${text}")
  endforeach()
  if(text MATCHES "\nimport[ {*'\"]")
    message(FATAL_ERROR "${name}: an import the page's assembly cannot join")
  endif()
  string(REGEX MATCHALL "\nexport" all "${text}")
  string(REGEX MATCHALL "\nexport (async function|function|class|const) ${JS_NAME}" forms "${text}")
  list(LENGTH all n_all)
  list(LENGTH forms n_forms)
  if(NOT n_all EQUAL n_forms)
    message(FATAL_ERROR "${name}: an export the page's assembly cannot join")
  endif()
  set(exports "")
  foreach(form IN LISTS forms)
    string(REGEX REPLACE ".* (${JS_NAME})$" "\\1" n "${form}")
    list(APPEND exports ${n})
  endforeach()
  string(REPLACE "\nexport " "\n" text "${text}")
  set(${name}_IMPORTS "${files}" PARENT_SCOPE)
  set(${name}_EXPORTS "${exports}" PARENT_SCOPE)
  set(${name}_BODY "${text}" PARENT_SCOPE)
endfunction()

# Sets `out` to the modules of `names` joined into one script (see above):
# each after every module it imports, the one that nothing imports last.
function(join_modules names out)
  foreach(name IN LISTS names)
    read_module(${name})
  endforeach()
  # every import names a module of the list, and a name it exports
  set(imported "")
  foreach(name IN LISTS names)
    foreach(from IN LISTS ${name}_IMPORTS)
      if(NOT from IN_LIST names)
        message(FATAL_ERROR "${name} imports ${from}, which is not a script of the page")
      endif()
      foreach(n IN LISTS ${name}_NAMES_FROM_${from})
        if(NOT n IN_LIST ${from}_EXPORTS)
          message(FATAL_ERROR "${name} imports ${n} from ${from}, which does not export it")
        endif()
      endforeach()
      list(APPEND imported ${from})
    endforeach()
  endforeach()
  set(entry "")
  foreach(name IN LISTS names)
    if(NOT name IN_LIST imported)
      list(APPEND entry ${name})
    endif()
  endforeach()
  list(LENGTH entry n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "the page must have one script that nothing imports, which starts it: ${entry}")
  endif()
  # each module once all it imports is placed; none placed in a pass is a circle
  set(placed "")
  set(app "\n(function () {\n'use strict';\nconst modules = {};\n")
  list(LENGTH names left)
  while(left GREATER 0)
    set(progress FALSE)
    foreach(name IN LISTS names)
      if(name IN_LIST placed)
        continue()
      endif()
      set(ready TRUE)
      set(params "")
      set(args "")
      foreach(from IN LISTS ${name}_IMPORTS)
        if(NOT from IN_LIST placed)
          set(ready FALSE)
        endif()
        string(REPLACE ";" ", " list "${${name}_NAMES_FROM_${from}}")
        list(APPEND params "{ ${list} }")
        list(APPEND args "modules['${from}']")
      endforeach()
      if(NOT ready)
        continue()
      endif()
      list(JOIN params ", " params)
      list(JOIN args ", " args)
      string(REPLACE ";" ", " exports "${${name}_EXPORTS}")
      if(NOT exports STREQUAL "")
        set(exports " ${exports} ")
      endif()
      string(APPEND app "\n// ---- ${name} ----\nmodules['${name}'] = (function (${params}) {"
                        "${${name}_BODY}\nreturn {${exports}};\n})(${args});\n")
      list(APPEND placed ${name})
      math(EXPR left "${left} - 1")
      set(progress TRUE)
    endforeach()
    if(NOT progress)
      message(FATAL_ERROR "the page's scripts import each other in a circle")
    endif()
  endwhile()
  string(APPEND app "})();\n")
  set(${out} "${app}" PARENT_SCOPE)
endfunction()

file(READ ${WEB}/index.html page)
file(READ ${WEB}/style.css style)
file(READ ${SAMPLE} sample)
check_raw(style.css "${style}")
put("<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${style}</style>")

set(hashes "")

join_modules("${PAGE_SCRIPTS}" app)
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
