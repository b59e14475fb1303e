#!/usr/bin/env python3
"""One trade-name search through the window model beside the same search in the sqlite3 shell.

Both are timed as whole processes by the difference method: a process that runs N searches
less one that runs none, over N, so that neither pays for its start-up. Ours is vadem-script
on the register in data/ (clear the trade-name box, type "am": the window lists the rows
and sets its status line); the shell's is `SELECT rowid, TX FROM d WHERE TX LIKE '%am%'`
over a table of the same rows, its output sent to /dev/null. Both lists are checked to hold the same number of rows.

Usage: model_vs_sqlite3.py BUILD_DIR CSV   (BUILD_DIR holds bin/ and data/)
"""
import os
import re
import statistics
import subprocess
import sys
import time

SEARCHES = 2000
RUNS = 7
TEXT = "am"


def timed(argv, stdin_text, cwd):
    start = time.perf_counter()
    done = subprocess.run(argv, input=stdin_text, cwd=cwd, capture_output=True, text=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{argv[0]} failed: {done.stderr}")
    return elapsed, done.stdout


def per_search(argv, script_of, cwd):
    """Median over RUNS of (time of SEARCHES searches - time of none) / SEARCHES, in µs."""
    many, none = script_of(SEARCHES), script_of(0)
    costs = []
    for _ in range(RUNS):
        t_many, _ = timed(argv, many, cwd)
        t_none, _ = timed(argv, none, cwd)
        costs.append((t_many - t_none) / SEARCHES * 1e6)
    return statistics.median(costs)


def main():
    build, csv = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runner = [os.path.join(build, "bin", "vadem-script")]
    db = os.path.join(build, "bench", "register.sqlite")
    os.makedirs(os.path.dirname(db), exist_ok=True)
    if os.path.exists(db):
        os.remove(db)
    subprocess.run(["sqlite3", db], input=f".import --csv {csv} d\n", text=True, check=True)
    query = f"SELECT rowid, TX FROM d WHERE TX LIKE '%{TEXT}%';\n"

    # The same rows found by both.
    _, ours = timed(runner, f'type Text1 "{TEXT}"\nprint List1.count\n', build)
    _, theirs = timed(["sqlite3", db], f"SELECT count(*) FROM d WHERE TX LIKE '%{TEXT}%';\n", build)
    ours_count = int(re.search(r"= (\d+)", ours).group(1))
    if ours_count != int(theirs.strip()):
        sys.exit(f"different results: {ours_count} rows listed, sqlite3 finds {theirs.strip()}")

    model = per_search(runner, lambda n: f'clear Text1\ntype Text1 "{TEXT}"\n' * n, build)
    # The shell formats the rows it finds, as the window lists them, into nothing.
    shell = per_search(["sqlite3", db], lambda n: ".output /dev/null\n" + query * n, build)
    print(f'one trade-name search ("{TEXT}", {ours_count} of the register\'s rows listed), '
          f"whole processes, difference method, medians of {RUNS} runs of {SEARCHES}:")
    print(f"  through the window model (vadem-script): {model:.0f} us")
    print(f"  sqlite3 shell, LIKE, same rows:           {shell:.0f} us")
    ratio = shell / model
    print(f"  ratio: {ratio:.1f}x (goal >= 15x): {'met' if ratio >= 15 else 'NOT met'}")


if __name__ == "__main__":
    main()
