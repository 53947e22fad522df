#!/usr/bin/env bash
# Builds the Debian package in a build directory of its own and checks it: the program, its manual
# page and the licence (as Debian's copyright file) are where `cmake --install` puts them, the packed
# program runs, and the manual page shows the package's version.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake -S . -B build-package -DBUILD_TESTING=OFF -DEULERSOLVER_BENCHMARKS=OFF > /dev/null
cmake --build build-package -j
rm -f build-package/eulersolver_*.deb
(cd build-package && cpack -G DEB)
package=$(ls build-package/eulersolver_*.deb)
contents=$(dpkg-deb -c "$package")
echo "$contents"
for file in ./usr/bin/eulersolver ./usr/share/man/man1/eulersolver.1 ./usr/share/doc/eulersolver/copyright; do
  if ! grep -q " $file\$" <<< "$contents"; then
    echo "error: $package lacks $file" >&2
    exit 1
  fi
done
dpkg-deb -I "$package"

# The packed (stripped) program still gives the reviewed output of an example.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
cmp LICENSE "$unpacked/usr/share/doc/eulersolver/copyright"
(cd examples && printf 'stitches.txt\n' | "$unpacked/usr/bin/eulersolver") | diff tests/data/examples/stitches.out -
echo "the packed program runs"

# The manual page names the version of the package; both come from the project's version.
version=$(dpkg-deb -f "$package" Version)
if ! grep -q "^\.TH .*\"eulersolver $version\"" "$unpacked/usr/share/man/man1/eulersolver.1"; then
  echo "error: the packed manual page does not name version $version" >&2
  exit 1
fi
