#!/bin/bash
# Times each phase of `make test` as CI runs it: a fresh clone of this
# checkout's HEAD, an empty compiler cache, then the package check, the
# main build, its tests, the checking build and its tests (with the
# fuzzers' short runs), one after another. Prints wall and processor time
# per phase, the total, and the disk the build folders take.
#
#   tests/bench/test_times.sh [WORK_FOLDER]
#
# JOBS (default: the processors available) is passed to make; CPUS, when
# set (for example CPUS=0,1), pins every phase to those processors, so
# that JOBS=2 CPUS=0,1 gives the figures of a two-core machine. The clone
# and its builds stay in WORK_FOLDER (default: a new folder under /tmp)
# for a look at the logs (log-PHASE.txt).
set -u
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-$(mktemp -d /tmp/marl-test-times.XXXXXX)}
jobs=${JOBS:-$(nproc)}
pin=()
if [ -n "${CPUS:-}" ]; then
    pin=(taskset -c "$CPUS")
    jobs=${JOBS:-$(echo "$CPUS" | tr ',' '\n' | wc -l)}
fi

rm -rf "$work/clone" "$work/ccache"
mkdir -p "$work/ccache"
git clone -q "$source_tree" "$work/clone" || exit 1
cd "$work/clone" || exit 1
export CCACHE_DIR="$work/ccache"

status=0
total_wall=0
total_cpu=0
phase() {
    local name=$1
    shift
    local times rc wall cpu
    # Wall time, and the processor time of make and all it ran.
    local TIMEFORMAT='%R %U %S'
    { time "${pin[@]}" make "$@" JOBS="$jobs" > "$work/log-$name.txt" 2>&1; } 2> "$work/time-$name.txt"
    rc=$?
    times=$(tail -n 1 "$work/time-$name.txt")
    wall=$(echo "$times" | awk '{print $1}')
    cpu=$(echo "$times" | awk '{print $2 + $3}')
    printf '%-13s %7.0f s wall %8.0f s cpu  %s\n' "$name" "$wall" "$cpu" \
        "$([ $rc -eq 0 ] && echo ok || echo "FAILED ($rc), see $work/log-$name.txt")"
    total_wall=$(echo "$total_wall + $wall" | bc)
    total_cpu=$(echo "$total_cpu + $cpu" | bc)
    [ $rc -eq 0 ] || status=1
}

echo "make test phases, JOBS=$jobs${CPUS:+, processors $CPUS}, empty compiler cache, $(git log --oneline -1)"
phase deps deps
phase build build
phase test-release test-release
phase build-asan build-asan
phase test-asan test-asan
printf '%-13s %7.0f s wall %8.0f s cpu\n' total "$total_wall" "$total_cpu"
echo "disk: $(du -sh build | cut -f1) build, $(du -sh build-asan | cut -f1) build-asan, $(du -sh "$CCACHE_DIR" | cut -f1) compiler cache"
exit $status
