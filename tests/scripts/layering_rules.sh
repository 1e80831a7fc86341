#!/usr/bin/env bash
# The layering test itself, on small source trees in a scratch folder: it passes a tree
# that keeps every rule, and fails each tree with one fault of a kind (an unqualified
# include of a header not beside the source, another library's private header, a layer
# included against the direction, a Qt header in a Qt-free library, ...) with one line
# that names the file at fault.
# Usage: bash layering_rules.sh BIN_DIR SRC_DIR
set -u
LAYERING=$(dirname "$0")/layering.sh
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"

# put ROOT PATH LINE...: a file of the tree under ROOT/src, one include (or line) a line.
put() {
  local file=$1/src/$2
  shift 2
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}

# A tree that keeps the rules: public headers in include/LIB/, a private header and a
# .inc beside core's sources, headers that include one beside them, libraries that use
# those below them, and a program (sim) with its own header beside its source.
good_tree() {
  local r=$1
  put "$r" core/include/core/model.h '#pragma once' '#include <vector>'
  put "$r" core/include/core/tables.h '#pragma once' '#include "model.h"'
  put "$r" core/kernel.h '#pragma once'
  put "$r" core/kernel.inc '#include "kernel.h"'
  put "$r" core/model.cpp '#include "core/model.h"' '#include "kernel.h"' '#include "kernel.inc"'
  put "$r" files/include/files/reader.h '#pragma once' '#include "core/tables.h"'
  put "$r" files/reader.cpp '#include "files/reader.h"' '#include <cstdio>' '#include <sys/stat.h>'
  put "$r" cli/include/cli/options.h '#pragma once' '#include <string>'
  put "$r" cli/options.cpp '#include "cli/options.h"'
  put "$r" sim/sim_options.h '#pragma once' '#include "cli/options.h"'
  put "$r" sim/main.cpp '#include "sim_options.h"' '#include "files/reader.h"' '#include <core/model.h>'
  put "$r" render/include/render/picture.h '#pragma once' '#include <QImage>'
}

# The layering test's outcome on ROOT: its exit status and its FAIL lines.
run_layering() {
  bash "$LAYERING" unused "$1" >"$WORK/out" 2>&1
  echo $? >"$WORK/status"
}
passes() {
  run_layering "$1"
  [ "$(cat "$WORK/status")" -eq 0 ] && ! grep -q '^FAIL' "$WORK/out"
}
# fails_naming ROOT FILE WORDS: exit status 1 and one FAIL line, which names FILE and
# says WORDS.
fails_naming() {
  run_layering "$1"
  if [ "$(cat "$WORK/status")" -ne 0 ] && [ "$(grep -c '^FAIL' "$WORK/out")" -eq 1 ] &&
    grep -q "^FAIL: .*$2.*$3" "$WORK/out"; then
    return 0
  fi
  sed "s/^/    layering.sh: /" "$WORK/out"
  return 1
}

good_tree "$WORK/good"
check "a tree that keeps the rules passes" passes "$WORK/good"

# Each case: a name, the file at fault, words of its message, and the line added to it
# (a file that does not exist yet is made with just that line).
cases=(
  "unqualified include of another library's header|sim/main.cpp|not beside it|#include \"model.h\""
  "unqualified include of a missing header|core/kernel.inc|not beside it|#include \"nothere.h\""
  "another library's private header|sim/main.cpp|not a public header of core|#include \"core/kernel.h\""
  "a private header in angle brackets|files/reader.cpp|not a public header of core|#include <core/kernel.h>"
  "its own private header by its path|core/model.cpp|not a public header of core|#include \"core/kernel.h\""
  "a header of a program|sim/main.cpp|not a public header of sim|#include \"sim/sim_options.h\""
  "a path through ..|sim/main.cpp|no . or .. folder|#include \"core/../../core/kernel.h\""
  "a quoted header of no library|sim/main.cpp|no library's public header|#include \"gtest/gtest.h\""
  "against the direction of the layers|core/model.cpp|core may include only core|#include \"files/reader.h\""
  "against the direction, from a public header|core/include/core/model.h|core may include only core|#include \"cli/options.h\""
  "against the direction, in angle brackets|cli/options.cpp|cli may include only cli|#include <core/model.h>"
  "a Qt header in a Qt-free library|files/reader.cpp|free of Qt|#include <QString>"
  "a Qt header in a Qt-free program|sim/sim_options.h|free of Qt|#include <QtCore/QString>"
  "a folder not in the table|src/extra|not in the layering table|#include <vector>"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name file words line <<<"$c"
  root="$WORK/case"
  rm -rf "$root"
  good_tree "$root"
  if [ "$file" = src/extra ]; then
    put "$root" extra/extra.cpp "$line"
  else
    printf '%s\n' "$line" >>"$root/src/$file"
  fi
  check "$name fails, naming $file" fails_naming "$root" "$file" "$words"
done

# Too few sources is a fault too (a wrong folder would otherwise pass).
mkdir -p "$WORK/small/src/core"
put "$WORK/small" core/model.cpp '#include <vector>'
check "a tree of one source fails" fails_naming "$WORK/small" "only 1 sources" ""

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
