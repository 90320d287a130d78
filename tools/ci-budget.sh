#!/usr/bin/env bash
# Runs .ci/run and reports its wall-clock and CPU time, to compare with CI's
# budget (35 minutes of wall-clock time on two cores:
# `taskset -c 0,1 tools/ci-budget.sh`). The CPU time counts every process
# that .ci/run waited for: compilers, linkers, tests and fuzz targets.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
TIMEFORMAT=$'\nci-budget: %R s wall, %U s user + %S s system CPU'
status=0
time { bash "$root/.ci/run" || status=$?; }
echo "ci-budget: .ci/run exited with $status on $(nproc) core(s)"
exit "$status"
