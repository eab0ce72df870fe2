#!/usr/bin/env bash
# Installs what the build lacks, builds the command-line host and the add-in
# (default preset), and runs the host on the example drawing: the menu, the
# prompts and the selection buffer of two runs of "TEST", the first with no
# numbers given (extrude features, their type-6 geometry items), the second
# with 1238 and 0 (form features, whole). Arguments go to the host, e.g.
#   bash scripts/run-example.sh --json
# On a terminal, run the host itself to answer the prompts by hand:
#   build/default/host/tkhost/tkhost examples/bracket.json
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tkhost featcollect
build/default/host/tkhost/tkhost --picks 2 "$@" examples/bracket.json < examples/answers.txt
