#!/usr/bin/env bash
# Runs every fuzz target under the address and undefined-behaviour sanitizers for about a minute,
# starting from its saved corpus in fuzz/corpus/<target>/. Any finding fails the step; its input
# is left in build-fuzz/findings/ and belongs, once fixed, in a fixture and a regression test.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j
targets=(tokenizer graphfile console answer)

# Absolute paths: the console target works in a directory of its own.
build="$(pwd)/build-fuzz"
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus, so that the saved one changes only by hand.
  scratch="$build/corpus-$target"
  rm -rf "$scratch" && mkdir -p "$scratch"
  echo "-- $target: ${seconds} s"
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "$scratch" "$(pwd)/fuzz/corpus/$target" \
    2> "$build/$target.log" || { tail -n 60 "$build/$target.log"; exit 1; }
  grep -E '^Done' "$build/$target.log" || true
done
