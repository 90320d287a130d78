#!/usr/bin/env python3
"""Runs a build tree's CTest tests and reports each one's wall-clock and CPU time.

    tools/test-cpu.py run <build dir> [-j N] [--out FILE] [ctest selection...]
    tools/test-cpu.py compare <quiet FILE> <loaded FILE> [--top N]

`run` takes the tests CTest would run (`ctest --show-only=json-v1` with the
selection given: -R, -E, -L, -LE, ...) and runs them itself, N at a time,
as CTest does: the costliest first, a fixture's set-up before the tests
that need it and its clean-up after them, a test after those it depends
on, a test that runs serially alone, a locked resource held by one test at
a time, a test's own environment, folder, time-out, skip code and failure
patterns. Each test runs in a session of its own, and every process of the
session counts towards its CPU time, those that outlive it included (the
runner takes them in as their sub-reaper and ends them at the end). It prints a line a test and writes a
table (tab-separated: name, status, wall, user, system seconds) to FILE.

`compare` puts two such tables side by side, largest CPU difference first:
a test whose CPU time grows with the machine's load waits by spinning or
polls on the wall clock, as a test that only waits for others should not.
"""
import argparse
import ctypes
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time

PR_SET_CHILD_SUBREAPER = 36


def load_tests(build, selection):
    out = subprocess.run(["ctest", "--show-only=json-v1", *selection], cwd=build, check=True,
                         capture_output=True, text=True).stdout
    tests = []
    for t in json.loads(out)["tests"]:
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        if "command" not in t or props.get("DISABLED"):
            continue
        tests.append({
            "name": t["name"],
            "command": t["command"],
            "cwd": props.get("WORKING_DIRECTORY", build),
            "env": props.get("ENVIRONMENT", []),
            "timeout": float(props.get("TIMEOUT", 1500)),
            "serial": bool(props.get("RUN_SERIAL", False)),
            "locks": set(props.get("RESOURCE_LOCK", [])),
            "setup": set(props.get("FIXTURES_SETUP", [])),
            "cleanup": set(props.get("FIXTURES_CLEANUP", [])),
            "required": set(props.get("FIXTURES_REQUIRED", [])),
            "depends": set(props.get("DEPENDS", [])),
            "cost": float(props.get("COST", 0)),
            "fail_patterns": [re.compile(p.encode()) for p in props.get("FAIL_REGULAR_EXPRESSION", [])],
            "pass_patterns": [re.compile(p.encode()) for p in props.get("PASS_REGULAR_EXPRESSION", [])],
            "skip": props.get("SKIP_RETURN_CODE"),
            "will_fail": bool(props.get("WILL_FAIL", False)),
        })
    # The costliest first, as CTest orders them.
    tests.sort(key=lambda t: -t["cost"])
    return tests


def session_of(pid):
    """The session of a process (a zombie's too); None when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
        return int(stat[stat.rindex(")") + 2:].split()[3])
    except (OSError, ValueError, IndexError):
        return None


class Runner:
    def __init__(self, tests, jobs):
        self.tests = tests
        self.jobs = jobs
        self.running = {}  # pid (and session) -> test
        self.cpu = {}  # session -> [user, system] of its reaped processes
        self.results = {}  # name -> (status, wall, user, system)
        self.timers = {}

    def fixture_state(self, test):
        """'ready', 'wait' or 'failed' for a test's fixtures' set-ups."""
        names = {t["name"] for t in self.tests}
        for name in test["depends"] & names:
            if name not in self.results:
                return "wait"
        for other in self.tests:
            if other is test or not (other["setup"] & test["required"]):
                continue
            r = self.results.get(other["name"])
            if r is None:
                return "wait"
            if r[0] != "passed":
                return "failed"
        # A clean-up waits for every test that needs its fixture.
        if test["cleanup"]:
            for other in self.tests:
                if other is not test and (other["required"] & test["cleanup"]) and other["name"] not in self.results:
                    return "wait"
        return "ready"

    def may_start(self, test):
        if test["serial"]:
            return not self.running
        if any(t["serial"] for t in self.running.values()):
            return False
        held = set().union(*(t["locks"] for t in self.running.values())) if self.running else set()
        return not (held & test["locks"]) and len(self.running) < self.jobs

    def start(self, test):
        env = dict(os.environ)
        for entry in test["env"]:
            key, _, value = entry.partition("=")
            env[key] = value
        test["started"] = time.monotonic()
        p = subprocess.Popen(test["command"], cwd=test["cwd"], env=env, stdin=subprocess.DEVNULL,
                             stdout=test["log"], stderr=subprocess.STDOUT, start_new_session=True)
        test["pid"] = p.pid
        test["popen"] = p
        self.running[p.pid] = test
        self.cpu[p.pid] = [0.0, 0.0]
        timer = threading.Timer(test["timeout"], self.time_out, args=(p.pid, test))
        timer.daemon = True
        timer.start()
        self.timers[p.pid] = timer

    def time_out(self, sid, test):
        test["timed_out"] = True
        for pid in os.listdir("/proc"):
            if pid.isdigit() and session_of(int(pid)) == sid:
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def reap(self):
        """Waits for any process to end; books its CPU time to its test's group."""
        info = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOWAIT)
        if info is None:
            return
        pid = info.si_pid
        sid = session_of(pid)
        _, status, usage = os.wait4(pid, 0)
        if sid in self.cpu:
            self.cpu[sid][0] += usage.ru_utime
            self.cpu[sid][1] += usage.ru_stime
        test = self.running.get(pid)
        if test is not None:
            self.finish(pid, test, status)

    def finish(self, pid, test, status):
        wall = time.monotonic() - test["started"]
        self.timers.pop(pid).cancel()
        del self.running[pid]
        test["popen"].returncode = 0  # reaped here, not by Popen
        test["log"].close()
        code = os.waitstatus_to_exitcode(status)
        with open(test["log"].name, "rb") as f:
            output = f.read()
        if test.get("timed_out"):
            verdict = "timeout"
        elif test["skip"] is not None and code == int(test["skip"]):
            verdict = "skipped"
        elif any(p.search(output) for p in test["fail_patterns"]):
            verdict = "failed"
        elif test["pass_patterns"]:
            verdict = "passed" if any(p.search(output) for p in test["pass_patterns"]) else "failed"
        elif (code == 0) != test["will_fail"]:
            verdict = "passed"
        else:
            verdict = "failed"
        # Processes of the group that outlive the test book their time as
        # they are reaped; the line printed counts what ended before it.
        test["cpu"] = self.cpu[pid]
        self.results[test["name"]] = (verdict, wall)
        user, system = self.cpu[pid]
        print(f"{verdict:8} {wall:9.1f} s wall {user + system:9.1f} s CPU  {test['name']}", flush=True)

    def run(self, logdir):
        os.makedirs(logdir, exist_ok=True)
        pending = list(self.tests)
        started = time.monotonic()
        while pending or self.running:
            for test in list(pending):
                state = self.fixture_state(test)
                if state == "failed":
                    pending.remove(test)
                    self.results[test["name"]] = ("notrun", 0.0)
                    test["cpu"] = [0.0, 0.0]
                    print(f"{'notrun':8} {test['name']} (its fixture failed)", flush=True)
                elif state == "ready" and self.may_start(test):
                    pending.remove(test)
                    test["log"] = open(os.path.join(logdir, test["name"] + ".log"), "wb")
                    self.start(test)
            if self.running:
                self.reap()
            elif pending:
                raise SystemExit("test-cpu: the remaining tests wait on each other: " +
                                 " ".join(t["name"] for t in pending))
        # What the tests left running (taken in as orphans) is ended, and
        # its time booked to its test.
        for pid in os.listdir("/proc"):
            if pid.isdigit() and session_of(int(pid)) in self.cpu:
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except ProcessLookupError:
                    pass
        while True:
            try:
                self.reap()
            except ChildProcessError:
                break
        return time.monotonic() - started


def run(args, selection):
    build = os.path.abspath(args.build)
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    tests = load_tests(build, selection)
    runner = Runner(tests, args.jobs)
    before = os.times()
    wall = runner.run(args.logs or os.path.join(build, "Testing", "test-cpu"))
    after = os.times()
    rows = []
    for t in tests:
        verdict, twall = runner.results[t["name"]]
        user, system = t["cpu"]
        rows.append((t["name"], verdict, twall, user, system))
    total_user = after.children_user - before.children_user
    total_system = after.children_system - before.children_system
    failed = [r[0] for r in rows if r[1] not in ("passed", "skipped")]
    print(f"test-cpu: {len(rows)} tests, {len(failed)} not passed; {wall:.0f} s wall, "
          f"{total_user:.0f} s user + {total_system:.0f} s system CPU on {args.jobs} job(s)")
    for name in failed:
        print(f"  not passed: {name}")
    if args.out:
        with open(args.out, "w") as f:
            f.write("# name\tstatus\twall\tuser\tsystem\n")
            for r in sorted(rows, key=lambda r: -(r[3] + r[4])):
                f.write(f"{r[0]}\t{r[1]}\t{r[2]:.2f}\t{r[3]:.2f}\t{r[4]:.2f}\n")
    return 1 if failed else 0


def read_table(path):
    rows = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, status, wall, user, system = line.rstrip("\n").split("\t")
            rows[name] = (status, float(wall), float(user) + float(system))
    return rows


def compare(args):
    a, b = read_table(args.quiet), read_table(args.loaded)
    names = sorted(set(a) & set(b), key=lambda n: -abs(b[n][2] - a[n][2]))
    print(f"{'CPU quiet':>10} {'loaded':>9} {'ratio':>6} {'wall quiet':>11} {'loaded':>9}  test")
    for n in names[:args.top]:
        qa, lb = a[n][2], b[n][2]
        ratio = lb / qa if qa > 0.05 else float("nan")
        print(f"{qa:10.1f} {lb:9.1f} {ratio:6.2f} {a[n][1]:11.1f} {b[n][1]:9.1f}  {n}")
    sa = sum(a[n][2] for n in names)
    sb = sum(b[n][2] for n in names)
    print(f"{sa:10.1f} {sb:9.1f} {sb / sa if sa else float('nan'):6.2f} {'':11} {'':9}  all {len(names)} tests")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="what", required=True)
    r = sub.add_parser("run")
    r.add_argument("build")
    r.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    r.add_argument("--out")
    r.add_argument("--logs", help="folder for the tests' output (default <build>/Testing/test-cpu)")
    c = sub.add_parser("compare")
    c.add_argument("quiet")
    c.add_argument("loaded")
    c.add_argument("--top", type=int, default=40)
    args, rest = parser.parse_known_args()
    if args.what == "run":
        return run(args, rest)
    if rest:
        parser.error("unknown arguments: " + " ".join(rest))
    return compare(args)


if __name__ == "__main__":
    sys.exit(main())
