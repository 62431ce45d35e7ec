#!/bin/sh
# Runs one fuzz target on its seed corpus.
#
#   run_fuzzer.sh [--fresh] FUZZER SEEDS WORK [libFuzzer options...]
#
# New inputs that reach new code go to WORK, never to SEEDS (which the build
# writes); --fresh empties WORK first, so that a short run always starts
# from the seeds alone. The fuzzer runs with a TMPDIR of its own (a new
# folder under TMPDIR, or /tmp), removed afterwards: its files go there,
# and so do those of an input that crashed it before it could clean up.
set -e
fresh=0
if [ "$1" = "--fresh" ]; then
    fresh=1
    shift
fi
fuzzer=$1
seeds=$2
work=$3
shift 3
if [ "$fresh" = 1 ]; then
    rm -rf "$work"
fi
mkdir -p "$work" "$seeds"
private=$(mktemp -d "${TMPDIR:-/tmp}/marl-fuzzrun-XXXXXX")
trap 'rm -rf "$private"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
status=0
TMPDIR=$private "$fuzzer" "$@" "$work" "$seeds" || status=$?
exit "$status"
