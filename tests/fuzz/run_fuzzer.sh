#!/bin/sh
# Runs one fuzz target on its seed corpus.
#
#   run_fuzzer.sh [--fresh] FUZZER SEEDS WORK [libFuzzer options...]
#
# New inputs that reach new code go to WORK, never to SEEDS (which the build
# writes); --fresh empties WORK first, so that a short run always starts
# from the seeds alone.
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
exec "$fuzzer" "$@" "$work" "$seeds"
