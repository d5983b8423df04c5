#!/usr/bin/env bash
# check.sh CHECK ARGS...: the programs as a user gets them. Each check works
# in a scratch folder of its own, removed at the end, and ends 0 when it
# holds, 1 when it does not, 77 (skipped) when a tool it needs is missing.
#
#   sample ZOLT DRAW GCODE SOLID SOURCE  the programs on the shipped sample
#   fresh-run SOURCE               scripts/run in a fresh copy of SOURCE, then
#                                  cmake --install: the files, and the sample
#   changelog SOURCE VERSION       packaging/changelog's latest entry is VERSION
#   deb-contents DEB SOURCE        the package's files, its dependencies, and
#                                  apt-get's install of it, simulated
#   deb-sample DEB SOURCE          the programs unpacked from it, on the sample
#   lintian DEB                    no error, no program left unhardened
#   bare DRAW SOLID SOURCE         a zolt-draw built without cairo draws, and
#                                  says it writes no PDF; a zolt-solid built
#                                  without OpenCASCADE says it makes no solid
set -euo pipefail
check=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# needs TOOL...: skipped unless every TOOL is on the PATH
needs() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is missing (scripts/setup test installs it)"
      exit 77
    fi
  done
}

# expect_files SOURCE PREFIX FOUND WHAT: the files listed in FOUND are
# exactly those of packaging/installed-files, each under PREFIX
expect_files() {
  local source=$1 prefix=$2 found=$3 what=$4
  grep -v '^#' "$source/packaging/installed-files" | sed "s|^|$prefix/|" | LC_ALL=C sort >"$scratch/expected"
  if ! LC_ALL=C sort "$found" | diff -u "$scratch/expected" -; then
    echo "$what: files differ from packaging/installed-files (-: expected, +: found)" >&2
    exit 1
  fi
}

# run_sample ZOLT DRAW GCODE SOLID SOURCE: zolt on the sample, answers on
# standard input, must do what the golden case sample_defaults says;
# zolt-draw then draws its report and its cut file, zolt-solid makes the
# solid (or says that its build has no OpenCASCADE) and zolt-gcode writes
# the program that drills it
run_sample() {
  local zolt=$1 draw=$2 gcode=$3 solid=$4 case=$5/tests/golden/sample_defaults work status
  work=$(mktemp -d "$scratch/run.XXXX")
  cp "$case/before/ZOLT.DAT" "$work/"
  (cd "$work" && "$zolt" <"$case/answers.txt" >console.txt)
  diff -u "$case/console.txt" "$work/console.txt"
  diff -u "$case/after/ZOLT.OUT" "$work/ZOLT.OUT"
  (cd "$work" && "$draw" ZOLT.OUT && "$draw" ZOLT.OUT -o part.dxf)
  grep -q '<svg' "$work/ZOLT.SVG"
  grep -q '^EOF' "$work/part.dxf"
  (cd "$work" && "$draw" ZOLT.OUT --cut --units in -o cut.dxf)
  grep -q '^CUT$' "$work/cut.dxf"
  status=0
  (cd "$work" && "$solid" --units in --thickness 0.5 -o part.step 2>solid.txt) || status=$?
  if [ "$status" -eq 0 ]; then
    head -n 1 "$work/part.step" | grep -qx 'ISO-10303-21;'
  elif [ "$(cat "$work/solid.txt")" != "zolt-solid: cannot write STEP: this zolt-solid was built without OpenCASCADE" ]; then
    echo "zolt-solid on the sample ended $status, saying: $(cat "$work/solid.txt")" >&2
    exit 1
  fi
  (cd "$work" && "$gcode" --units in --depth 0.3 --feed 4 --spindle 2500 --coolant flood)
  tail -n 2 "$work/ZOLT.NGC" | tr '\n' ' ' | grep -qx 'M30 % '
}

case $check in
sample)
  run_sample "$1" "$2" "$3" "$4" "$5"
  ;;
fresh-run)
  # a copy as a clone has it: no .git, no build folders
  source=$1
  mkdir "$scratch/src"
  (cd "$source" && tar --exclude=./.git --exclude='./build*' --exclude=./out -cf - .) | tar -xf - -C "$scratch/src"
  # scripts/run configures that build itself: warnings become errors through
  # CXXFLAGS, which CMake reads when it first configures a build
  printf '0.125\n1.75\n' | CXXFLAGS=-Werror bash "$scratch/src/scripts/run" >/dev/null
  cmake --install "$scratch/src/build" --prefix "$scratch/prefix" >/dev/null
  (cd "$scratch/prefix" && find . ! -type d) >"$scratch/found"
  expect_files "$source" . "$scratch/found" "cmake --install"
  run_sample "$scratch/prefix/bin/zolt" "$scratch/prefix/bin/zolt-draw" "$scratch/prefix/bin/zolt-gcode" \
    "$scratch/prefix/bin/zolt-solid" "$source"
  ;;
bare)
  # the build without cairo still draws SVG, DXF and CSV, and says it
  # writes no PDF
  draw=$1
  solid=$2
  source=$3
  work=$(mktemp -d "$scratch/bare.XXXX")
  cp "$source/tests/golden/sample_defaults/after/ZOLT.OUT" "$work/"
  (cd "$work" && "$draw" && "$draw" -o holes.csv)
  grep -q '<svg' "$work/ZOLT.SVG"
  status=0
  (cd "$work" && "$draw" -o part.pdf 2>err.txt) || status=$?
  if [ "$status" -ne 1 ] || [ "$(cat "$work/err.txt")" != "zolt-draw: cannot write PDF: this zolt-draw was built without cairo" ] \
    || [ -e "$work/part.pdf" ]; then
    echo "the build without cairo: zolt-draw -o part.pdf ended $status, saying: $(cat "$work/err.txt")" >&2
    exit 1
  fi
  status=0
  (cd "$work" && "$solid" -o part.step --units in --thickness 0.5 2>err.txt) || status=$?
  if [ "$status" -ne 1 ] \
    || [ "$(cat "$work/err.txt")" != "zolt-solid: cannot write STEP: this zolt-solid was built without OpenCASCADE" ] \
    || [ -e "$work/part.step" ]; then
    echo "the build without OpenCASCADE: zolt-solid -o part.step ended $status, saying: $(cat "$work/err.txt")" >&2
    exit 1
  fi
  ;;
changelog)
  needs dpkg-parsechangelog
  latest=$(dpkg-parsechangelog -l "$1/packaging/changelog" -S Version)
  if [ "$latest" != "$2" ]; then
    echo "packaging/changelog: the latest entry is for $latest, not for version $2" >&2
    exit 1
  fi
  ;;
deb-contents)
  needs dpkg-deb apt-get readelf
  deb=$1
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' >"$scratch/found"
  expect_files "$2" usr "$scratch/found" "dpkg-deb -c $deb"
  # dpkg-shlibdeps found the libraries
  if ! dpkg-deb -f "$deb" Depends | grep -q 'libc6'; then
    echo "$deb: no libc6 among its dependencies" >&2
    exit 1
  fi
  # a zolt-solid built with OpenCASCADE depends on its libraries' packages
  dpkg-deb -x "$deb" "$scratch/root"
  if readelf -d "$scratch/root/usr/bin/zolt-solid" | grep -q 'libTKernel' \
    && ! dpkg-deb -f "$deb" Depends | grep -q 'libocct-foundation'; then
    echo "$deb: zolt-solid links OpenCASCADE, but libocct-foundation is not among its dependencies" >&2
    exit 1
  fi
  apt-get install -s -qq "$deb" >/dev/null     # the README's install, simulated
  ;;
deb-sample)
  needs dpkg-deb
  dpkg-deb -x "$1" "$scratch/root"
  bin=$scratch/root/usr/bin
  run_sample "$bin/zolt" "$bin/zolt-draw" "$bin/zolt-gcode" "$bin/zolt-solid" "$2"
  ;;
lintian)
  needs lintian
  status=0
  lintian --display-info "$1" >"$scratch/lintian" 2>&1 || status=$?
  grep -v '^running with root privileges' "$scratch/lintian" || true
  if [ "$status" -ne 0 ] || grep -q 'hardening-' "$scratch/lintian"; then
    echo "lintian: errors, or a program not hardened, in $1" >&2
    exit 1
  fi
  ;;
*)
  echo "check.sh: no check '$check'" >&2
  exit 2
  ;;
esac
