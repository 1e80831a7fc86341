#!/usr/bin/env bash
# The layers point one way and each library keeps its private headers to itself. Every
# project include in src/ names either a file beside the including source ("x.h") or a
# public header of a library it may use ("lib/x.h", which lies in src/lib/include/lib/);
# the Qt-free libraries include no Qt header at all; every folder of src/ is in the table
# below, so that a new one is checked from its first file on.
# Usage: bash layering.sh BIN_DIR SRC_DIR (checks SRC_DIR/src; BIN_DIR is not used)
set -u
SRC=$2/src

# Library: the libraries whose headers it may include (itself first).
declare -A allowed=(
  [core]="core"
  [cli]="cli"
  [editor]="editor core"
  [files]="files core"
  [render]="render core"
  [ui]="ui render editor evolve_app evolve course files core"
  [evolve]="evolve files core"
  [evolve_app]="evolve_app cli task course evolve files core"
  [sim]="sim cli render evolve files core"
  [course]="course core"
  [course_app]="course_app cli course files core"
  [task]="task course evolve files core"
  [task_app]="task_app task course evolve files core"
  [app]="app ui render editor files core"
)
qt_free="core cli editor files evolve evolve_app sim course course_app task task_app"

faults=0
checked=0
fault() {
  echo "FAIL: $1"
  faults=$((faults + 1))
}

# May library $1 include the headers of library $2?
may_include() {
  local a
  for a in ${allowed[$1]}; do [ "$a" = "$2" ] && return 0; done
  return 1
}

# One include of file $1 (in library $2): its path $3, written in quotes ($4 = '"') or
# in angle brackets ($4 = '<'). Angle brackets name system and other outside headers,
# checked only when they name a library of the table.
check_include() {
  local f=$1 lib=$2 inc=$3 quote=$4
  local name=${f#"$SRC"/} top=${inc%%/*} shown="\"$3\""
  [ "$quote" = '<' ] && shown="<$inc>"
  if [[ "/$inc/" == */../* || "/$inc/" == */./* ]]; then
    fault "$name includes $shown: a project include names no . or .. folder"
  elif [ "$top" = "$inc" ]; then
    if [ "$quote" = '"' ] && [ ! -f "$(dirname "$f")/$inc" ]; then
      fault "$name includes $shown, which is not beside it"
    fi
  elif [ -z "${allowed[$top]+set}" ]; then
    if [ "$quote" = '"' ]; then
      fault "$name includes $shown, which is no library's public header"
    fi
  elif ! may_include "$lib" "$top"; then
    fault "$name includes $shown: $lib may include only ${allowed[$lib]}"
  elif [ ! -f "$SRC/$top/include/$inc" ]; then
    fault "$name includes $shown, which is not a public header of $top (none in src/$top/include/$top/)"
  fi
}

for dir in "$SRC"/*/; do
  [ -d "$dir" ] || continue
  lib=$(basename "$dir")
  [ -n "${allowed[$lib]+set}" ] || fault "src/$lib is not in the layering table"
done

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^">]*)[">]'
for lib in "${!allowed[@]}"; do
  [ -d "$SRC/$lib" ] || continue
  while IFS= read -r -d '' f; do
    checked=$((checked + 1))
    while IFS= read -r line; do
      [[ "$line" =~ $include_line ]] && check_include "$f" "$lib" "${BASH_REMATCH[2]}" "${BASH_REMATCH[1]}"
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$f")
    if [[ " $qt_free " == *" $lib "* ]] &&
      grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|qt)' "$f"; then
      fault "${f#"$SRC"/} includes a Qt header: $lib is free of Qt"
    fi
  done < <(find "$SRC/$lib" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -print0)
done

if [ "$checked" -lt 10 ]; then
  fault "only $checked sources found under $SRC"
fi
echo "$checked sources checked, $faults faults"
[ "$faults" -eq 0 ]
