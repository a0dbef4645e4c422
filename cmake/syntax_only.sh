#!/bin/sh
# Compiler launcher of the include check (check_includes.cmake): runs the compile command, which
# only checks the file (-fsyntax-only), and leaves the object file it names as an empty mark, so
# that the file is checked again only when it or a file it includes changes.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" || exit $?
[ -n "$out" ] && : > "$out"
