#!/usr/bin/env bash
# The layers point one way: every project include of a library's sources names that
# library or one below it, and the Qt-free libraries include no Qt header at all.
# Usage: bash layering.sh BIN_DIR SRC_DIR
set -u
SRC=$2/src

# Library: the libraries whose headers it may include (itself first).
declare -A allowed=(
  [core]="core"
  [cli]="cli"
  [editor]="editor core"
  [files]="files core"
  [render]="render core"
  [ui]="ui render editor evolve_app evolve files core"
  [evolve]="evolve files core"
  [evolve_app]="evolve_app cli evolve files core"
  [sim]="sim cli render evolve files core"
  [app]="app ui render editor files core"
)
qt_free="core cli editor files evolve evolve_app sim"

faults=0
checked=0
for lib in "${!allowed[@]}"; do
  while IFS= read -r -d '' f; do
    checked=$((checked + 1))
    while IFS= read -r line; do
      inc=${line#*\"}
      inc=${inc%%\"*}
      top=${inc%%/*}
      [ "$top" = "$inc" ] && continue  # a header beside the source
      ok=0
      for a in ${allowed[$lib]}; do [ "$a" = "$top" ] && ok=1; done
      if [ $ok -eq 0 ]; then
        echo "FAIL: ${f#"$SRC"/} includes \"$inc\": $lib may include only ${allowed[$lib]}"
        faults=$((faults + 1))
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f")
    if [[ " $qt_free " == *" $lib "* ]] &&
      grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|qt)' "$f"; then
      echo "FAIL: ${f#"$SRC"/} includes a Qt header: $lib is free of Qt"
      faults=$((faults + 1))
    fi
  done < <(find "$SRC/$lib" \( -name '*.cpp' -o -name '*.h' \) -print0)
done

if [ "$checked" -lt 10 ]; then
  echo "FAIL: only $checked sources found under $SRC"
  faults=$((faults + 1))
fi
echo "$checked sources checked, $faults faults"
[ "$faults" -eq 0 ]
