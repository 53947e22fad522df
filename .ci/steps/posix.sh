#!/usr/bin/env bash
# The program's sources compile against the POSIX API alone, as they must on macOS, which CI cannot
# run: every src/*.cpp but the Windows layer, with clang++ and glibc's declarations cut down to
# POSIX.1-2008 (no GNU or Linux extensions), warnings as errors. src/platform_posix.cpp is compiled
# twice more with its Linux calls left out (EULERSOLVER_WITHOUT_LINUX_CALLS), strict and with the C
# library's full set of declarations, so that the branches other systems take compile too. What
# this cannot show is a call that glibc has and macOS lacks within POSIX. And nothing in src/ but
# the platform layer includes a header of the operating system.
set -euo pipefail
cd "$(dirname "$0")/../.."

strict=(-std=c++17 -D_POSIX_C_SOURCE=200809L -U_GNU_SOURCE -Wall -Wextra -Wpedantic -Werror -Isrc)
compile() {
  echo "clang++ $*"
  clang++ "$@" -c -o /dev/null
}

for source in src/*.cpp; do
  [ "$source" = src/platform_windows.cpp ] && continue
  compile "${strict[@]}" "$source"
done
compile "${strict[@]}" -DEULERSOLVER_WITHOUT_LINUX_CALLS src/platform_posix.cpp
compile -std=c++17 -Wall -Wextra -Wpedantic -Werror -Isrc -DEULERSOLVER_WITHOUT_LINUX_CALLS src/platform_posix.cpp

# The headers of the C++ library and the compiler's SSE2 intrinsics are all that the rest includes.
others=$(grep -n '^#include <' src/*.cpp src/*.h | grep -v '^src/platform_[a-z]*\.cpp:' |
  grep '\.h>' | grep -v '<emmintrin\.h>' || true)
if [ -n "$others" ]; then
  echo "error: only the platform layer may include the operating system's headers:" >&2
  echo "$others" >&2
  exit 1
fi
echo "src/ compiles against POSIX alone; only src/platform_*.cpp include system headers"
