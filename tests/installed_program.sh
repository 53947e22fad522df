#!/bin/sh
# Installs the build into a temporary prefix and runs the installed program on an example through a
# pipe, as a user would after `cmake --install`; the manual page and the licence must be installed
# beside it, and eulerdraw and eulercheck with their own manual pages.
# Arguments: the cmake program, the build directory, the source directory.
set -eu
cmake_program=$1
build_directory=$2
source_directory=$3

prefix=$(mktemp -d "${TMPDIR:-/tmp}/eulersolver-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

if ! "$cmake_program" --install "$build_directory" --prefix "$prefix" > "$prefix/install.log" 2>&1; then
  cat "$prefix/install.log" >&2
  exit 1
fi

cmp "$build_directory/man/eulersolver.1" "$prefix/share/man/man1/eulersolver.1"
cmp "$source_directory/LICENSE" "$prefix/share/doc/eulersolver/copyright"

status=0
(cd "$source_directory/examples" && printf 'stitches.txt\n' | "$prefix/bin/eulersolver" > "$prefix/output") || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installed program exited with status $status" >&2
  exit 1
fi
diff "$source_directory/tests/data/stitches/session.out" "$prefix/output"

cmp "$build_directory/man/eulerdraw.1" "$prefix/share/man/man1/eulerdraw.1"
(cd "$source_directory/examples" && "$prefix/bin/eulerdraw" stitches.txt) | diff "$source_directory/tests/data/stitches/eulerdraw.dot" -

cmp "$build_directory/man/eulercheck.1" "$prefix/share/man/man1/eulercheck.1"
(cd "$source_directory/tests/data/swiss" && "$prefix/bin/eulercheck" --trail swiss.txt answers/open.txt answers/right.txt > "$prefix/verdicts") ||
  status=$?
[ "$status" -eq 1 ] || { echo "the installed eulercheck exited with status $status, not 1" >&2; exit 1; }
diff "$source_directory/tests/data/swiss/trail.out" "$prefix/verdicts"
