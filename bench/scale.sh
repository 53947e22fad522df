#!/usr/bin/env bash
# Runs the real program on generated graphs with its output to /dev/null and prints, per graph,
# the best wall time of a few runs, the peak memory, and the floor under the same output: its
# bytes written with one write() per line, as the program's flush after every line does.
#
# Usage: bench/scale.sh [BUILD_DIR]   (default build-bench; build it first)
# Environment: FAMILIES, SIZES (edges), RUNS (default 3), WORK (scratch directory, default a
# fresh one under /tmp, removed at the end).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-bench}" && pwd)"
program="$build/eulersolver"
writegraph="$build/bench/writegraph"
linefloor="$build/bench/linefloor"
for tool in "$program" "$writegraph" "$linefloor"; do
  [ -x "$tool" ] || { echo "missing $tool: build with cmake --build $build" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 1; }

families="${FAMILIES:-cycle hub random torus oneway}"
sizes="${SIZES:-1000 10000 100000 300000 500000 600000 1000000}"
runs="${RUNS:-3}"
work="${WORK:-}"
if [ -z "$work" ]; then
  work="$(mktemp -d /tmp/eulersolver-scale-XXXXXX)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
cd "$work"  # the program is given the graph's short name, as a user would type it

# Runs "$@" with its standard output to the file $1 and prints its wall time in seconds, from
# /usr/bin/time -v, leaving its peak memory in KiB in the file peak.kib.
timed() {
  local sink="$1"
  shift
  /usr/bin/time -v -o time.txt "$@" > "$sink"
  awk -F': ' '/Elapsed/ { n = split($2, part, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + part[i]; print s }' time.txt
  awk -F': ' '/Maximum resident/ { print $2 }' time.txt > peak.kib
}

best() { sort -g | head -1; }

printf '%-7s %8s %10s %9s %9s %6s %9s %8s\n' family edges lines time_s floor_s ratio peak_MiB B/edge
for family in $families; do
  for size in $sizes; do
    graph="$family-$size.txt"
    "$writegraph" "$family" "$size" > "$graph" 2> graph.info
    edges="$(awk '{ print $1 }' graph.info)"
    echo "$graph" | "$program" > output.txt
    lines="$(wc -l < output.txt)"
    programTimes=() floorTimes=() peak=0
    for ((run = 0; run < runs; run++)); do
      programTimes+=("$(echo "$graph" | timed /dev/null "$program")")
      peak="$(cat peak.kib)"
      floorTimes+=("$(timed /dev/null "$linefloor" output.txt)")
    done
    programTime="$(printf '%s\n' "${programTimes[@]}" | best)"
    floorTime="$(printf '%s\n' "${floorTimes[@]}" | best)"
    awk -v f="$family" -v e="$edges" -v l="$lines" -v t="$programTime" -v fl="$floorTime" -v p="$peak" 'BEGIN {
      ratio = fl > 0 ? sprintf("%6.2f", t / fl) : "     -"
      printf "%-7s %8d %10d %9.2f %9.2f %s %9.1f %8.1f\n", f, e, l, t, fl, ratio, p / 1024, p * 1024 / e }'
    rm -f "$graph" output.txt
  done
done
