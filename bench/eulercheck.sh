#!/usr/bin/env bash
# Runs the real eulercheck on generated graphs of about 10^6 edges and the circuit that eulersolver
# finds in each, a name a line, and prints per graph the best wall time of a few runs and the peak
# memory: of eulercheck judging the circuit, of eulercheck judging an empty answer (its reading of
# the graph and counting of the edges alone), and of eulersolver with its narration to /dev/null.
# Each run is on one core.
#
# Usage: bench/eulercheck.sh [BUILD_DIR]   (default build; build it first)
# Environment: FAMILIES, EDGES (default 1000000), RUNS (default 3), CORE (default 0).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
# /usr/bin/time is Debian's package time; the rest come from building.
for tool in "$build/eulercheck" "$build/eulersolver" "$build/bench/writegraph" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing $tool (cmake --build $build makes the programs)" >&2; exit 1; }
done
families="${FAMILIES:-cycle random torus hub}"
edges="${EDGES:-1000000}"
runs="${RUNS:-3}"
core="${CORE:-0}"
work="$(mktemp -d /tmp/eulercheck-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The best wall time in seconds of $runs runs of "$@", and the peak memory in MiB of the last.
measure() {
  local best=""
  for ((run = 0; run < runs; run++)); do
    /usr/bin/time -f '%e %M' -o time.txt taskset -c "$core" "$@" > /dev/null < "${input:-/dev/null}" || true
    read -r seconds kib < <(tail -1 time.txt)
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$seconds"; fi
  done
  printf '%8s %8s' "$best" "$((kib / 1024))"
}

printf '%-7s %8s %9s | %-17s | %-17s | %-17s\n' family edges names "check circuit s MiB" "check empty s MiB" "eulersolver s MiB"
for family in $families; do
  "$build/bench/writegraph" "$family" "$edges" > graph.txt 2> graph.info
  # The circuit is what eulersolver prints after its report's title and an empty line, up to the
  # next empty line.
  echo graph.txt | "$build/eulersolver" |
    awk 'found == 2 && NF == 0 { exit } found == 2 { print }
         found == 1 && /^\*+$/ { found = 2; getline }
         /^One Euler circuit found/ { found = 1 }' > circuit.txt
  : > empty.txt
  [ "$("$build/eulercheck" graph.txt circuit.txt)" = "circuit.txt: an Euler circuit" ] ||
    { echo "eulercheck does not accept the circuit of the $family graph" >&2; exit 1; }
  printf '%-7s %8s %9s | ' "$family" "$(awk '{ print $1 }' graph.info)" "$(wc -l < circuit.txt)"
  measure "$build/eulercheck" graph.txt circuit.txt
  printf ' | '
  measure "$build/eulercheck" graph.txt empty.txt
  printf ' | '
  echo graph.txt > name.txt
  input=name.txt measure "$build/eulersolver"
  printf '\n'
done
