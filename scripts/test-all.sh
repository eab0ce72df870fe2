#!/usr/bin/env bash
# Builds and runs every test: the Linux suite, the same suite under the
# sanitizers, the Windows x64 build with its suite under Wine (also under
# UBSan), short fuzz runs of the readers, a benchmark smoke run, and the
# main job on the example drawing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}

for preset in default sanitize windows windows-ubsan fuzz; do
  echo "=== ${preset}"
  cmake --workflow --preset "${preset}" --fresh
done

echo "=== bench (smoke run)"
cmake --preset bench --fresh
cmake --build --preset bench
cmake --build build/bench --target bench_smoke

echo "=== main job"
bash scripts/run-example.sh
