#!/usr/bin/env bash
# Builds the program with GoogleTest and Google Benchmark hidden from CMake, as on a machine with a
# compiler and CMake alone. Configuring must say in one line each what it leaves out and which
# package to install, the program must run on an example through a pipe, and ctest must fail and
# name GoogleTest's package instead of passing with no tests.
set -euo pipefail
cd "$(dirname "$0")/../.."

rm -rf build-standalone
notices=$(cmake --preset standalone 2>&1 > /dev/null)
echo "$notices"
if [ "$(grep -c 'install the Debian package' <<< "$notices")" -ne 2 ] ||
   ! grep -q 'libgtest-dev' <<< "$notices" || ! grep -q 'libbenchmark-dev' <<< "$notices"; then
  echo "error: configuring should print one line for each library left out, naming its package" >&2
  exit 1
fi
cmake --build --preset standalone -j
(cd examples && printf 'stitches.txt\n' | ../build-standalone/eulersolver) | diff tests/data/stitches/session.out -
echo "the program built without GoogleTest and Google Benchmark runs"

if ctest --preset standalone > build-standalone/ctest.log 2>&1; then
  echo "error: ctest passes in a build without GoogleTest" >&2
  exit 1
fi
grep 'libgtest-dev' build-standalone/ctest.log
