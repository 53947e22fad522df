#!/usr/bin/env bash
# The manual page must render without a single warning.
set -euo pipefail
cd "$(dirname "$0")/../.."

warnings=$(groff -man -ww -z man/eulersolver.1 2>&1)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
