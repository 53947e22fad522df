#!/usr/bin/env bash
# The programs' sources compile against the POSIX API alone, as they must on macOS, which CI cannot
# run: every src/*.cpp but the Windows layer, and every draw/*.cpp (with Graphviz's and cairo's
# headers where pkg-config finds them, and Boost.Graph's where they are), with clang++ and glibc's declarations cut down to POSIX.1-2008 (no GNU or
# Linux extensions), warnings as errors. The POSIX platform sources that use Linux's own calls are
# compiled twice more with them left out (EULERSOLVER_WITHOUT_LINUX_CALLS), strict and with the C
# library's full set of declarations, so that the branches other systems take compile too. What
# this cannot show is a call that glibc has and macOS lacks within POSIX. And nothing in src/ or
# draw/ but the platform layer (src/platform_*) includes a header of the operating system.
set -euo pipefail
cd "$(dirname "$0")/../.."

strict=(-std=c++17 -D_POSIX_C_SOURCE=200809L -U_GNU_SOURCE -Wall -Wextra -Wpedantic -Werror -Isrc)
compile() {
  echo "clang++ $*"
  clang++ "$@" -c -o /dev/null
}

for source in src/*.cpp; do
  [ "$source" = src/platform_windows.cpp ] && continue
  compile "${strict[@]}" -DEULERCHECK_VERSION='"posix"' "$source"
done
for source in src/platform_posix.cpp src/platform_child_posix.cpp; do
  compile "${strict[@]}" -DEULERSOLVER_WITHOUT_LINUX_CALLS "$source"
  compile -std=c++17 -Wall -Wextra -Wpedantic -Werror -Isrc -DEULERSOLVER_WITHOUT_LINUX_CALLS "$source"
done
graphviz=()
if pkg-config --exists libgvc libcgraph cairo 2> /dev/null; then
  graphviz=(-DEULERDRAW_GRAPHVIZ -DEULERDRAW_WORKSHEET $(pkg-config --cflags libgvc libcgraph cairo))
fi
shapes=()
if [ -f /usr/include/boost/graph/boyer_myrvold_planar_test.hpp ]; then
  shapes=(-DEULERDRAW_SHAPES)
fi
for source in draw/*.cpp; do
  compile "${strict[@]}" -Idraw "${graphviz[@]}" "${shapes[@]}" -DEULERDRAW_VERSION='"posix"' "$source"
done

# The headers of the C++ library, the compiler's SSE2 intrinsics, Graphviz's and cairo's are all
# that the rest includes.
others=$(grep -n '^#include <' src/*.cpp src/*.h draw/*.cpp draw/*.h | grep -v '^src/platform_[a-z_]*\.\(cpp\|h\):' |
  grep '\.h>' | grep -v '<emmintrin\.h>\|<graphviz/[a-z_]*\.h>\|<cairo[a-z-]*\.h>' || true)
if [ -n "$others" ]; then
  echo "error: only the platform layer may include the operating system's headers:" >&2
  echo "$others" >&2
  exit 1
fi
echo "src/ and draw/ compile against POSIX alone; only src/platform_* include system headers"
