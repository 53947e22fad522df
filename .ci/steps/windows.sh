#!/usr/bin/env bash
# Cross-builds both programs for 64-bit Windows with mingw-w64, statically, and runs them under
# Wine, headless. Every fixture and example must give its reviewed output byte for byte, and a
# session through a pipe (a UTF-8 file name, a missing file, a directory), graphs of 10^5 edges and
# eulerdraw's DOT (of a graph file and a positions file with UTF-8 names too) the bytes of the
# Linux programs, and so is a session piped or redirected in with Ctrl-Z bytes and CR LF lines; a reader gone, a full disk, a file over the size limit and a read
# failure end with Linux's statuses and messages; the unit tests that can run there pass; the zip
# holds the programs, the examples, README.md and LICENSE, and its program runs.
# Not tested here: running out of memory (status 3). Wine cannot start under an address-space
# limit (ulimit -v), and no other limit reaches the program's memory under it.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

# The binary directories of the presets windows and windows-native.
build="$root/build-windows"
native="$root/build-windows-native"
scratch="$build/scratch"
export WINEDEBUG=-all WINEPREFIX="$build/wineprefix"
unset DISPLAY  # console programs need no X server

echo "-- the native programs, to compare with"
cmake --preset windows-native > /dev/null 2>&1
cmake --build --preset windows-native -j > /dev/null

echo "-- a fresh Wine prefix in $WINEPREFIX"
wineserver -k 2> /dev/null || true  # the server of this prefix, left from an earlier run
rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
wineserver -p 60  # one server for all the runs below, ended a minute after the last
wineboot -i > /dev/null 2>&1

echo "-- the cross build"
mkdir -p "$build"
cmake --preset windows > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
grep -q 'eulerdraw is built for DOT output only' "$build/configure.log" ||
  { echo "error: configuring the Windows build should say that eulerdraw writes DOT only" >&2; exit 1; }
cmake --build --preset windows -j
solver="$build/eulersolver.exe"
draw="$build/draw/eulerdraw.exe"
check="$build/eulercheck.exe"

fail() {
  echo "error: $*" >&2
  exit 1
}

echo "-- linked statically: nothing but Windows' own DLLs"
for program in "$solver" "$draw" "$check"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p' | sort -u | tr '\n' ' ')
  for dll in $dlls; do
    case "$dll" in
      KERNEL32.dll | msvcrt.dll | ADVAPI32.dll | USER32.dll | bcrypt.dll) ;;
      *) fail "$program needs $dll beside it (all: $dlls)" ;;
    esac
  done
done
wine "$draw" --version | grep -q 'built without Graphviz: DOT output only' ||
  fail "eulerdraw.exe does not say that it writes DOT only"

echo "-- the unit tests that run on Windows"
ctest --preset windows -j2

rm -rf "$scratch" && mkdir -p "$scratch"

echo "-- every fixture and example gives its reviewed output"
# tests/data/<case>/ holds the expected outputs of a case beside its graph file <case>.txt, or for
# an example beside none: its graph file is examples/<case>.txt.
graph_of() {
  if [ -f "tests/data/$1/$1.txt" ]; then echo "tests/data/$1/$1.txt"; else echo "examples/$1.txt"; fi
}
prompt='Read a graph from the file:'
checked=0
for expected in tests/data/*/session.out tests/data/*/reading.out; do
  name=$(basename "$(dirname "$expected")")
  graph=$(graph_of "$name")
  (cd "$(dirname "$graph")" && echo "$name.txt" | wine "$solver") > "$scratch/output" ||
    fail "eulersolver.exe ended with status $? on $graph"
  case "$expected" in
    */session.out)  # the whole session
      cmp "$expected" "$scratch/output" || fail "eulersolver.exe on $graph differs from $expected" ;;
    */reading.out)  # the narration of the reading alone: the session starts with the prompt and that
      (cd "$(dirname "$graph")" && echo "$name.txt" | "$native/eulersolver") > "$scratch/output.linux"
      cmp <(printf '%s' "$prompt"; cat "$expected") <(head -c $(($(wc -c < "$expected") + ${#prompt})) "$scratch/output") ||
        fail "eulersolver.exe on $graph does not start with $expected"
      cmp "$scratch/output.linux" "$scratch/output" || fail "eulersolver.exe on $graph differs from Linux's eulersolver" ;;
  esac
  checked=$((checked + 1))
done
[ "$checked" -ge 16 ] || fail "only $checked graph files had a reviewed output"
echo "$checked graph files, each byte for byte"

echo "-- a session through a pipe: a UTF-8 file name, a missing file, a directory, every example"
mkdir -p "$scratch/session"
cp examples/*.txt "$scratch/session/"
cp examples/triangle.txt "$scratch/session/münchen.txt"
session=$'münchen.txt\nmissing.txt\n.\n'
for graph in examples/*.txt; do session+="$(basename "$graph")"$'\n'; done
(cd "$scratch/session" && printf '%s' "$session" | "$native/eulersolver") > "$scratch/session.linux" 2> "$scratch/session.linux.errors"
(cd "$scratch/session" && printf '%s' "$session" | wine "$solver") > "$scratch/session.windows" 2> "$scratch/session.windows.errors"
cmp "$scratch/session.linux" "$scratch/session.windows" || fail "the session differs from Linux's"
cmp "$scratch/session.linux.errors" "$scratch/session.windows.errors" || fail "the session's messages differ from Linux's"
grep -q 'One Euler circuit found in the graph from the file münchen.txt' "$scratch/session.windows" ||
  fail "münchen.txt did not open"
grep -q 'Could not open the file:missing.txt' "$scratch/session.windows" || fail "missing.txt was not reported"
grep -q 'Could not open the file:\.$' "$scratch/session.windows" || fail "the directory was not refused"

echo "-- piped and redirected input with Ctrl-Z (0x1A) and CR LF in it, byte for byte with Linux"
# Only the console ends its input at a Ctrl-Z; in a pipe or a file it is a byte of a name, and a CR
# before a line feed is white space, as Linux's program reads them.
# Each input with the passes that find the triangle's circuit.
inputs=(
  '2 triangle.txt\nx\x1ay\ntriangle.txt\n'                # inside a name, between two passes
  '1 \x1a\ntriangle.txt\n'                                # the first byte, alone on its line
  '2 triangle.txt\r\nmissing.txt\r\n\x1a\r\ntriangle.txt' # CR LF lines, the last one without either
  '1 x\ry\rtriangle.txt\r\x1a'                           # a CR alone after each name, 0x1A last
)
for input in "${inputs[@]}"; do
  printf "${input#* }" > "$scratch/session/input"
  for how in pipe file; do
    for run in linux windows; do
      [ "$run" = linux ] && program=("$native/eulersolver") || program=(wine "$solver")
      status=0
      if [ "$how" = pipe ]; then
        (cd "$scratch/session" && cat input | "${program[@]}") > "$scratch/input.$run" 2>&1 || status=$?
      else
        (cd "$scratch/session" && "${program[@]}" < input) > "$scratch/input.$run" 2>&1 || status=$?
      fi
      echo "status $status" >> "$scratch/input.$run"
    done
    [ "$(grep -c '^One Euler circuit found' "$scratch/input.linux")" = "${input%% *}" ] ||
      fail "Linux's eulersolver on '${input#* }' did not find ${input%% *} circuits"
    cmp "$scratch/input.linux" "$scratch/input.windows" || fail "the input '${input#* }' from a $how differs from Linux's"
  done
done

echo "-- graphs of 10^5 edges, byte for byte with Linux"
for family in random torus oneway; do
  "$native/bench/writegraph" "$family" 100000 > "$scratch/$family.txt" 2> /dev/null
  (cd "$scratch" && echo "$family.txt" | "$native/eulersolver") > "$scratch/$family.linux"
  (cd "$scratch" && echo "$family.txt" | wine "$solver") > "$scratch/$family.windows"
  cmp "$scratch/$family.linux" "$scratch/$family.windows" || fail "the $family graph's narration differs from Linux's"
  echo "$family: $(wc -c < "$scratch/$family.windows") bytes, the same"
done

echo "-- the failure statuses"
# A reader that goes away: status 1 and no message, as on Linux with SIGPIPE ignored.
status=$( (cd "$scratch" && echo torus.txt | wine "$solver" 2> "$scratch/gone.errors" | head -c 100 > /dev/null;
  echo "${PIPESTATUS[1]}") )
[ "$status" = 1 ] && [ ! -s "$scratch/gone.errors" ] ||
  fail "a reader gone: status $status and '$(cat "$scratch/gone.errors")', not 1 and no message"
# A full disk: /dev/full reaches the program as a file whose writes fail with ENOSPC.
for program in "$native/eulersolver" "wine $solver"; do
  (cd examples && echo stitches.txt | $program > /dev/full 2>> "$scratch/full.errors") && fail "$program wrote to a full disk"
  echo "status $?" >> "$scratch/full.errors"
done
[ "$(sort -u "$scratch/full.errors")" = $'eulersolver: cannot write to standard output: No space left on device\nstatus 1' ] ||
  fail "a full disk: $(cat "$scratch/full.errors")"
# A file over the size limit (ulimit -f, with SIGXFSZ ignored, so that the write fails instead of
# ending the program), for both programs: told, with Linux's status, the file holding the bytes up
# to the limit or, written by eulerdraw -o, left as it was. Windows' own ERROR_FILE_TOO_LARGE is
# Linux's "File too large"; Wine hands the failure on as ERROR_GEN_FAILURE, an input/output error.
limited() (
  ulimit -f 1
  trap '' XFSZ
  "$@"
)
mkdir -p "$scratch/limit"
for run in linux windows; do
  [ "$run" = linux ] && programs=("$native/eulersolver" "$native/draw/eulerdraw") || programs=("wine $solver" "wine $draw")
  status=0
  (cd examples && echo stitches.txt | limited ${programs[0]} > "$scratch/limit/$run.out") 2> "$scratch/limit/$run.errors" ||
    status=$?
  echo "status $status" >> "$scratch/limit/$run.errors"
  echo old > "$scratch/limit/picture.dot"
  status=0
  (cd examples && limited ${programs[1]} stitches.txt -o "$scratch/limit/picture.dot") 2>> "$scratch/limit/$run.errors" ||
    status=$?
  echo "status $status" >> "$scratch/limit/$run.errors"
  [ "$(cat "$scratch/limit/picture.dot")" = old ] || fail "$run: eulerdraw -o over the size limit changed the file"
  [ "$(ls -A "$scratch/limit" | grep -c '^\.eulerdraw')" = 0 ] || fail "$run: eulerdraw -o left its temporary file"
done
[ "$(cat "$scratch/limit/linux.errors")" = "eulersolver: cannot write to standard output: File too large
status 1
eulerdraw: cannot write $scratch/limit/picture.dot: File too large
status 1" ] || fail "Linux's programs over the size limit: $(cat "$scratch/limit/linux.errors")"
sed 's|: Input/output error$|: File too large|' "$scratch/limit/windows.errors" | cmp "$scratch/limit/linux.errors" - ||
  fail "over the size limit: $(cat "$scratch/limit/windows.errors")"
[ "$(wc -c < "$scratch/limit/linux.out")" = 1024 ] && cmp "$scratch/limit/linux.out" "$scratch/limit/windows.out" ||
  fail "the output up to the size limit differs from Linux's"
# A read failure: the memory of the process itself cannot be read from its start.
status=0
echo /proc/self/mem | wine "$solver" > "$scratch/read.windows" 2> "$scratch/read.errors" || status=$?
echo /proc/self/mem | "$native/eulersolver" > "$scratch/read.linux" 2> /dev/null || true
[ "$status" = 2 ] && grep -q '^eulersolver: cannot read /proc/self/mem: ' "$scratch/read.errors" ||
  fail "a read failure: status $status and '$(cat "$scratch/read.errors")'"
cmp "$scratch/read.linux" "$scratch/read.windows" || fail "the output before a read failure differs from Linux's"
echo "a reader gone (1), a full disk (1), a file over the size limit (1), a read failure (2): as on Linux"

echo "-- eulerdraw.exe: DOT, reviewed and as on Linux, and -o replacing its file whole"
for expected in tests/data/*/eulerdraw.dot; do
  name=$(basename "$(dirname "$expected")")
  graph=$(graph_of "$name")
  (cd "$(dirname "$graph")" && wine "$draw" "$name.txt") > "$scratch/$name.dot"
  cmp "$expected" "$scratch/$name.dot" || fail "eulerdraw.exe on $graph differs from $expected"
done
for graph in tests/data/*/*.txt; do
  [ "$(basename "$graph")" = positions.txt ] && continue
  (cd "$(dirname "$graph")" && "$native/draw/eulerdraw" "$(basename "$graph")") > "$scratch/linux.dot" 2>&1 || true
  (cd "$(dirname "$graph")" && wine "$draw" "$(basename "$graph")") > "$scratch/windows.dot" 2>&1 || true
  cmp "$scratch/linux.dot" "$scratch/windows.dot" || fail "eulerdraw.exe on $graph differs from Linux's"
done
graph_before=$(cksum < examples/stitches.txt)
mkdir -p "$scratch/out/adir"
echo old > "$scratch/out/picture.dot"
(cd examples && wine "$draw" stitches.txt -o "$scratch/out/picture.dot")
cmp tests/data/stitches/eulerdraw.dot "$scratch/out/picture.dot" || fail "eulerdraw.exe -o did not replace the file"
status=0
(cd examples && wine "$draw" stitches.txt -o "$scratch/out/adir") 2> "$scratch/out.errors" || status=$?
[ "$status" = 1 ] && grep -q "cannot write .*adir: Is a directory" "$scratch/out.errors" ||
  fail "eulerdraw.exe -o onto a directory: status $status, '$(cat "$scratch/out.errors")'"
status=0
(cd examples && wine "$draw" stitches.txt -o ./stitches.txt) 2> "$scratch/out.errors" || status=$?
[ "$status" = 2 ] && grep -q 'is the graph file' "$scratch/out.errors" || fail "eulerdraw.exe -o onto the graph file was not refused"
leftover=$(ls -A "$scratch/out" | grep -v '^adir$\|^picture.dot$' || true)
[ -z "$leftover" ] || fail "eulerdraw.exe left $leftover behind"
[ "$(cksum < examples/stitches.txt)" = "$graph_before" ] || fail "the graph file changed"

echo "-- eulerdraw.exe: a graph file and a positions file with UTF-8 names, as on Linux"
# Both names reach Windows in UTF-16 through the platform layer; the DOT pins the vertices, and -o
# with a UTF-8 name replaces its file.
mkdir -p "$scratch/utf8"
cp tests/data/house/house.txt "$scratch/utf8/Zürich.txt"
cp tests/data/house/positions.txt "$scratch/utf8/Zürich.pos"
(cd "$scratch/utf8" && "$native/draw/eulerdraw" -p Zürich.pos Zürich.txt) > "$scratch/utf8.linux"
(cd "$scratch/utf8" && wine "$draw" -p Zürich.pos Zürich.txt) > "$scratch/utf8.windows" ||
  fail "eulerdraw.exe did not read Zürich.txt with Zürich.pos"
cmp "$scratch/utf8.linux" "$scratch/utf8.windows" || fail "eulerdraw.exe on Zürich.txt with Zürich.pos differs from Linux's"
grep -q 'pos=".*!"' "$scratch/utf8.windows" || fail "eulerdraw.exe pinned no vertex of Zürich.txt"
(cd "$scratch/utf8" && wine "$draw" --positions=Zürich.pos Zürich.txt -o Zürich.dot) ||
  fail "eulerdraw.exe -o Zürich.dot failed"
cmp "$scratch/utf8.linux" "$scratch/utf8/Zürich.dot" || fail "eulerdraw.exe -o Zürich.dot differs from Linux's output"
status=0
(cd "$scratch/utf8" && wine "$draw" -p Zürich.pos Zürich.txt -o Zürich.pos) 2> "$scratch/utf8.errors" || status=$?
[ "$status" = 2 ] && grep -q 'is the positions file Zürich.pos itself' "$scratch/utf8.errors" ||
  fail "eulerdraw.exe -o onto the positions file Zürich.pos: status $status, '$(cat "$scratch/utf8.errors")'"
echo "Zürich.txt and Zürich.pos read, Zürich.dot written"

echo "-- eulercheck.exe: a class's answers, byte for byte with Linux and reviewed, the status too"
answers=$(cd tests/data/swiss && ls answers/*.txt | grep -v stdin.txt | tr '\n' ' ')
for run in linux windows; do
  [ "$run" = linux ] && program=("$native/eulercheck") || program=(wine "$check")
  status=0
  # shellcheck disable=SC2086 # the answers' names hold no blanks
  (cd tests/data/swiss && "${program[@]}" swiss.txt $answers answers/missing.txt - < answers/stdin.txt) \
    > "$scratch/check.$run" 2>&1 || status=$?
  echo "status $status" >> "$scratch/check.$run"
done
cmp "$scratch/check.linux" "$scratch/check.windows" || fail "eulercheck.exe differs from Linux's eulercheck"
grep -q '^answers/right.txt: an Euler circuit$' "$scratch/check.windows" && grep -qx 'status 2' "$scratch/check.windows" ||
  fail "eulercheck.exe did not judge the answers: $(cat "$scratch/check.windows")"
echo "$(grep -c ': ' "$scratch/check.windows") answers judged, as on Linux"

echo "-- the Windows zip"
rm -f "$build"/eulersolver-*.zip
(cd "$build" && cpack -G ZIP > /dev/null)
zip=$(ls "$build"/eulersolver-*.zip)
rm -rf "$scratch/zip" && mkdir -p "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$zip")
top=$(ls "$scratch/zip")
contents=$(cd "$scratch/zip/$top" && find . -type f | sort)
echo "$contents"
for file in ./eulersolver.exe ./eulerdraw.exe ./eulercheck.exe ./README.md ./LICENSE ./examples/stitches.txt; do
  grep -qx "$file" <<< "$contents" || fail "$zip lacks $file"
done
[ "$(grep -c '^./examples/.*\.txt$' <<< "$contents")" = "$(ls examples/*.txt | wc -l)" ] || fail "$zip lacks examples"
(cd "$scratch/zip/$top/examples" && echo stitches.txt | wine ../eulersolver.exe) | cmp tests/data/stitches/session.out - ||
  fail "the zipped eulersolver.exe differs"
echo "$(basename "$zip"): $(du -k "$zip" | cut -f1) KiB; eulersolver.exe $(du -k "$scratch/zip/$top/eulersolver.exe" | cut -f1) KiB"
