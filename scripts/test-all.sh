#!/usr/bin/env bash
# Builds and runs every test: the Linux suite, the same suite under the
# sanitizers and, cross-built for Windows x64, under Wine; then short fuzz and
# benchmark smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}

for preset in default sanitize windows fuzz bench; do
  echo "=== ${preset}"
  cmake --workflow --preset "${preset}" --fresh
done
