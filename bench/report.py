#!/usr/bin/env python3
"""Reads Google Benchmark JSON (bench_engine --benchmark_format=json) and prints, for
every search and query, our median time, SQLite's, the floor's and the ratios. The floor
is copying the column bytes the scan reads with memcpy; where those columns hold no text
at all, it is looking at each of their cells' lengths once (13,000 line ends copy in a
tenth of a microsecond, no floor for a scan that must find every cell empty).
Usage: report.py ENGINE.json [TITLE]"""
import json
import sys


def main():
    data = json.load(open(sys.argv[1]) if len(sys.argv) > 1 else sys.stdin)
    title = sys.argv[2] if len(sys.argv) > 2 else ""
    med = {}
    rows = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") not in (None, "median"):
            continue
        if b.get("run_type") == "aggregate" or "aggregate_name" not in b:
            name = b["run_name"] if "run_name" in b else b["name"]
            base, _, who = name.rpartition("/")
            unit = {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
            t = b["real_time"] * unit
            if b.get("aggregate_name") == "median" or (base, who) not in med:
                med[(base, who)] = t
            if "rows" in b:
                rows[(base, who)] = int(b["rows"])
    bases = []
    for (base, who) in med:
        if base not in bases:
            bases.append(base)
    print(f"{'search [query]':44} {'rows':>6} {'ours µs':>9} {'SQLite µs':>10} {'floor µs':>9} "
          f"{'SQLite/ours':>11} {'ours/floor':>10}")
    worst_sqlite, worst_floor, worst_name = None, None, ""
    for base in bases:
        ours = med.get((base, "ours"))
        sql = med.get((base, "sqlite"))
        floor = med.get((base, "floor"))
        n = rows.get((base, "ours"), "")
        line = f"{base[:44]:44} {n!s:>6} {ours:9.1f}"
        if sql is not None and floor is not None:
            note = ""
            if rows.get((base, "lengths")) == 0 and (base, "lengths") in med:
                floor = med[(base, "lengths")]
                note = "  (no text in the column: floor = its 13,000 lengths)"
            r1, r2 = sql / ours, ours / floor
            line += f" {sql:10.1f} {floor:9.2f} {r1:11.0f} {r2:10.1f}"
            if rows.get((base, "sqlite")) not in (None, n) and "lookup" not in base:
                line += "  (row counts differ)"
            line += note
            worst_sqlite = r1 if worst_sqlite is None else min(worst_sqlite, r1)
            if worst_floor is None or r2 > worst_floor:
                worst_floor, worst_name = r2, base
        print(line)
    if worst_sqlite is not None:
        ok = worst_sqlite >= 40 and worst_floor <= 8
        print(f"\n{title}worst SQLite/ours: {worst_sqlite:.0f}x (goal >= 40x); "
              f"worst ours/floor: {worst_floor:.1f}x, {worst_name} (goal <= 8x): "
              f"{'met' if ok else 'NOT met'}")


if __name__ == "__main__":
    main()
