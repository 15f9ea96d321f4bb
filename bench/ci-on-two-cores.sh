#!/usr/bin/env bash
# Times what CI runs, from a clean clone of this checkout's HEAD, pinned to two processors, and says
# where the build's processor time went. The packages are installed first, outside the timing.
#
#   bench/ci-on-two-cores.sh [processors]     (default 0,1)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
processors=${1:-0,1}
work=$(mktemp -d)
trap 'echo "kept: $work"' EXIT

git clone -q "$repo" "$work/mirelune"
cd "$work/mirelune"
bash scripts/setup >/dev/null

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
status=0
taskset -c "$processors" bash .ci/run >"$work/ci.log" 2>&1 || status=$?
end=$(date +%s)
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo "commit $(git rev-parse --short HEAD), processors $processors, exit status $status"
printf 'whole run: %d min %02d s\n' $(((end - start) / 60)) $(((end - start) % 60))
grep -E '^Total Test time|tests passed' "$work/ci.log" || true
python3 "$repo/bench/ci_build_profile.py" build/ci
