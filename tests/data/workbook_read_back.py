#!/usr/bin/env python3
"""The data tool's workbook read back by another reader (openpyxl), against its CSV export.

    workbook_read_back.py VADEM_DATA WORKDIR SAMPLE_DIR

Every cell must come back as the text of the CSV export, as a text cell; the header row bold
and frozen; each column as wide as its longest text within bounds. Also checks that import
reads a Windows-1256 file (detected) as Python's codec decodes it, byte for byte.
"""
import csv
import io
import os
import shutil
import subprocess
import sys

import openpyxl

tool, work, sample = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(*args):
    done = subprocess.run([tool, *args], capture_output=True)
    if done.returncode != 0:
        sys.exit(f"vadem-data {' '.join(args)} failed ({done.returncode}): "
                 + done.stderr.decode("utf-8", "replace"))
    return done


def csv_rows(folder):
    text = run("export", folder).stdout.decode("utf-8")
    return list(csv.reader(io.StringIO(text, newline="")))


def workbook_rows(path, read_only):
    book = openpyxl.load_workbook(path, read_only=read_only)
    sheet = book.active
    rows = []
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            if cell.value is not None and cell.data_type != "s":
                fail(f"{path}: {cell.coordinate} is a {cell.data_type!r} cell: {cell.value!r}")
            cells.append("" if cell.value is None else cell.value)
        rows.append(cells)
    return book, sheet, rows


def same_cells(what, expected, got):
    # A row of the workbook is as long as the sheet is wide; the CSV has ten fields a line.
    got = [r + [""] * (len(expected[0]) - len(r)) for r in got]
    if len(got) != len(expected):
        fail(f"{what}: {len(got)} rows in the workbook, {len(expected)} in the CSV export")
    for n, (e, g) in enumerate(zip(expected, got), start=1):
        if e != g:
            fail(f"{what}: row {n} reads {g!r}, the CSV export has {e!r}")
            return


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)

# Texts a spreadsheet would take for something else, in every column.
tricky = [
    ["amoxicillin", "Amoxil 500 mg", "15.00", "12/2005", "007", "", "Local", "12/2005", "tab", "Z"],
    ["=1+1", "TRUE", "1,5", "May-05", "1.23E+05", "0.10", "-0", "00123", "1e5", "X"],
    [" lead", "trail ", 'say "hi"', "2005-12-01", "", "", "", "3/4", "50%", "Y"],
    ["", "", "", "", "", "", "", "", "", ""],
    ["\u062f\u0648\u0627\u0621 \u0645\u0633\u0643\u0646", "\u0628\u0627\u0646\u0627\u062f\u0648\u0644",
     "4.5 JD", "1995", "20", "", "", "77", "", "\u0634\u0631\u0643\u0629"],
    ["a" * 126, "", "", "", "", "", "", "", "", ""],
]
header = ["GX", "TX", "PX", "RX", "PakX", "COLX", "LicTypeX", "ID", "UT", "CX"]
with open(os.path.join(work, "tricky.csv"), "w", encoding="utf-8", newline="") as f:
    csv.writer(f).writerows([header] + tricky)
run("import", os.path.join(work, "tricky.csv"), os.path.join(work, "tricky"))
book_path = os.path.join(work, "tricky.xlsx")
run("export", "--xlsx", book_path, os.path.join(work, "tricky"))
expected = csv_rows(os.path.join(work, "tricky"))
book, sheet, rows = workbook_rows(book_path, read_only=False)
same_cells("crafted register", expected, rows)
if sheet.freeze_panes != "A2":
    fail(f"the frozen panes start at {sheet.freeze_panes}, not below the header (A2)")
for cell in sheet[1]:
    if not cell.font.b:
        fail(f"header cell {cell.coordinate} is not bold")
for column, letter in enumerate("ABCDEFGHIJ"):
    width = sheet.column_dimensions[letter].width
    longest = max(len(r[column]) for r in expected)
    if not (min(longest, 58) <= width <= 62):
        fail(f"column {letter} is {width} wide for texts of up to {longest} characters")
if sheet.column_dimensions["A"].width <= sheet.column_dimensions["I"].width:
    fail("the column of 126-character names is no wider than one of short units")

# Windows-1256 as Python's codec reads it: all 128 upper bytes, in cells of 32.
upper = bytes(range(0x80, 0x100))
lines = [b"GX,TX,PX,RX,PakX,COLX,LicTypeX,ID,UT,CX"]
for k in range(4):
    lines.append(b"g," + upper[32 * k:32 * k + 32] + b",,,,,,%d,," % k)
with open(os.path.join(work, "cp1256.csv"), "wb") as f:
    f.write(b"\r\n".join(lines) + b"\r\n")
said = run("import", os.path.join(work, "cp1256.csv"), os.path.join(work, "cp1256"))
if b"read as Windows-1256 text, since it is not UTF-8" not in said.stderr:
    fail("import did not say it read the file as Windows-1256: " + said.stderr.decode())
got = "".join(r[1] for r in csv_rows(os.path.join(work, "cp1256"))[1:])
want = upper.decode("cp1256")
for byte, (g, w) in enumerate(zip(got, want), start=0x80):
    if g != w:
        fail(f"byte 0x{byte:02X} reads as U+{ord(g):04X}; Python's cp1256 has U+{ord(w):04X}")
if len(got) != len(want):
    fail(f"{len(got)} characters read of the 128 upper bytes")

# The whole sample register.
sample_book = os.path.join(work, "sample.xlsx")
run("export", "--xlsx", sample_book, sample)
_, _, rows = workbook_rows(sample_book, read_only=True)
same_cells("sample register", csv_rows(sample), rows)

if failures:
    sys.exit(f"{len(failures)} failures")
print("the workbook reads back as the CSV export, cell for cell, every cell text")
