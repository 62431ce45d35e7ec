#!/bin/sh
# Long fuzzing runs: every fuzz target of a fuzz build for a set time, a
# few at once, each keeping what it finds in corpus/<target>/ of the build
# (reused by the next run) and writing every failing input it finds to
# artifacts/ (a finding does not end the run). A target fails when this
# run wrote a finding: files left in artifacts/ by earlier runs do not
# count.
#
#   run_long.sh BUILD_DIR SECONDS JOBS [TARGET...]
#
# Without targets, all of them run. Exits non-zero when any target failed;
# the log of each is artifacts/<target>.log.
set -u
build=$(cd "$1" && pwd)
seconds=$2
jobs=$3
shift 3
fuzz_dir="$build/tests/fuzz"
list="$fuzz_dir/fuzz_targets.txt"
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$list" ]; then
    echo "run_long.sh: $list is missing; build the fuzzers first" >&2
    exit 2
fi
mkdir -p "$fuzz_dir/artifacts"

# One line per target to run: name, program, input limit and its own
# options (dictionary, input length control; "-" for none).
selected=$(mktemp)
trap 'rm -f "$selected"' EXIT
while read -r name program max_len options; do
    wanted=$#
    for target in "$@"; do
        if [ "$target" = "$name" ]; then
            wanted=0
        fi
    done
    if [ "$wanted" -eq 0 ]; then
        echo "$name $program $max_len ${options:--}" >> "$selected"
    fi
done < "$list"

export here fuzz_dir seconds
# shellcheck disable=SC2016
xargs -P "$jobs" -L 1 sh -c '
    name=$0 program=$1 max_len=$2
    shift 3
    if [ "$1" = "-" ]; then
        shift
    fi
    log="$fuzz_dir/artifacts/$name.log"
    # Findings of this run are the artifacts written after this mark (an
    # input found again is written again).
    mark=$(mktemp)
    if SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
        sh "$here/run_fuzzer.sh" "$program" "$fuzz_dir/seeds/$name" "$fuzz_dir/corpus/$name" \
        -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
        -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
        -artifact_prefix="$fuzz_dir/artifacts/$name-" "$@" > "$log" 2>&1; then
        # In fork mode a finding does not stop the run: every one is kept
        # in artifacts/ and counted here.
        found=$(find "$fuzz_dir/artifacts" -type f -newer "$mark" \
            \( -name "$name-crash-*" -o -name "$name-leak-*" -o -name "$name-oom-*" -o -name "$name-timeout-*" \) |
            wc -l)
        rm -f "$mark"
        if [ "$found" -gt 0 ]; then
            echo "$name: FAILED, $found new findings in $fuzz_dir/artifacts, see $log"
            exit 1
        fi
        echo "$name: passed, $(ls "$fuzz_dir/corpus/$name" | wc -l) inputs in its corpus"
    else
        rm -f "$mark"
        echo "$name: FAILED, see $log"
        exit 1
    fi
' < "$selected"
