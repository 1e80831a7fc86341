# Shared by the package test: a program's --help and its manual page read into the same
# plain lines, so that the two can be compared line by line.

# The option lines of --help (on standard input) as "OPTION ARG: TEXT", one an option,
# its continuation lines joined and runs of spaces squeezed.
help_options() {
  awk '
    /^  --/ { if (line != "") print line
              sub(/^  /, ""); name = $0; sub(/  +.*/, "", name)
              text = substr($0, length(name) + 1); sub(/^ +/, "", text)
              line = name ": " text; next }
    line != "" && /^      +[^ ]/ { sub(/^ +/, ""); line = line " " $0; next }
    line != "" { print line; line = "" }
    END { if (line != "") print line }' | tr -s ' '
}

# The paragraph of --help (on standard input) under its synopsis, on one line.
help_description() {
  awk 'started && /^$/ { exit } started { printf "%s ", $0 } /^$/ { started = 1 }' |
    tr -s ' ' | sed 's/ $//'
}

# The text after "Exit status: " in --help (on standard input), its lines joined: it ends
# the help.
help_exit_status() {
  sed -n '/^Exit status: /,$p' | tr '\n' ' ' | sed -e 's/^Exit status: //' -e 's/ *$//'
}

# The page FILE's source without its font escapes and with "\-" as "-".
man_plain() {
  sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$1"
}

# The OPTIONS section of the manual page FILE in the form of help_options: each .TP item
# as its tag line, ": " and its text.
man_options() {
  man_plain "$1" | awk '
    /^\.SH / { if (line != "") print line; line = ""; inopts = ($0 ~ /^\.SH OPTIONS/); next }
    !inopts { next }
    /^\.TP/ { if (line != "") print line; line = ""; tag = 1; next }
    tag { line = $0 ":"; tag = 0; next }
    line != "" { line = line " " $0 }
    END { if (line != "") print line }' | tr -s ' '
}

# The text of the section NAME of the manual page FILE on one line (its request lines
# left out).
man_section() {
  man_plain "$1" | awk -v name=".SH $2" '
    /^\.SH / { inside = ($0 == name); next }
    inside && !/^\./ { printf "%s ", $0 }' | tr -s ' ' | sed 's/ $//'
}

# The options that the SYNOPSIS section of the manual page FILE names, one a line, sorted.
man_synopsis_options() {
  man_plain "$1" | awk '/^\.SH / { inside = ($0 == ".SH SYNOPSIS"); next } inside' |
    grep -Eo -- '--[a-z-]+' | sort -u
}
