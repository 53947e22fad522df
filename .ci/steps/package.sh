#!/usr/bin/env bash
# Builds the Debian package in a build directory of its own and checks it: the three programs, their
# manual pages and the licence (as Debian's copyright file) are where `cmake --install` puts them,
# the package depends on Graphviz's libraries and cairo, the packed programs run, and the manual pages show
# the package's version.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset package > /dev/null
cmake --build --preset package -j
rm -f build-package/eulersolver_*.deb
(cd build-package && cpack -G DEB)
package=$(ls build-package/eulersolver_*.deb)
contents=$(dpkg-deb -c "$package")
echo "$contents"
for file in ./usr/bin/eulersolver ./usr/share/man/man1/eulersolver.1 ./usr/share/doc/eulersolver/copyright \
  ./usr/bin/eulerdraw ./usr/share/man/man1/eulerdraw.1 ./usr/bin/eulercheck ./usr/share/man/man1/eulercheck.1; do
  if ! grep -q " $file\$" <<< "$contents"; then
    echo "error: $package lacks $file" >&2
    exit 1
  fi
done
dpkg-deb -I "$package"
depends=$(dpkg-deb -f "$package" Depends)
for library in libgvc libcgraph libcairo2; do
  if ! grep -q "$library" <<< "$depends"; then
    echo "error: $package does not depend on $library" >&2
    exit 1
  fi
done

# The packed (stripped) program still gives the reviewed output of an example.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"
cmp LICENSE "$unpacked/usr/share/doc/eulersolver/copyright"
(cd examples && printf 'stitches.txt\n' | "$unpacked/usr/bin/eulersolver") | diff tests/data/stitches/session.out -
(cd examples && "$unpacked/usr/bin/eulerdraw" stitches.txt) | diff tests/data/stitches/eulerdraw.dot -
"$unpacked/usr/bin/eulerdraw" -T svg examples/stitches.txt > /dev/null
[ "$(cd tests/data/swiss && "$unpacked/usr/bin/eulercheck" swiss.txt answers/right.txt)" = \
  "answers/right.txt: an Euler circuit" ]
echo "the packed programs run"

# The manual pages name the version of the package; all come from the project's version.
version=$(dpkg-deb -f "$package" Version)
for program in eulersolver eulerdraw eulercheck; do
  if ! grep -q "^\.TH .*\"$program $version\"" "$unpacked/usr/share/man/man1/$program.1"; then
    echo "error: the packed manual page of $program does not name version $version" >&2
    exit 1
  fi
done
