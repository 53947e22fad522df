#!/usr/bin/env bash
# The manual pages, with the version filled in as the build installs them, must render without a
# single warning.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset manpage > /dev/null
warnings=$(groff -man -ww -z build-manpage/man/eulersolver.1 build-manpage/man/eulerdraw.1 \
  build-manpage/man/eulercheck.1 2>&1)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
