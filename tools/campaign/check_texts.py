#!/usr/bin/env python3
"""Check the campaign window's string-table entries in resources/campaign.

Prints each entry's length against its band (the designed length, plus or
minus a quarter, counting each line break as CR and LF) and exits with 1 if
any entry is missing, decodes badly, is not mostly Arabic, falls outside its
band, has a line break other than CR LF, or breaks the fixed shape of the
banner (118) or of the aims page (116). When the drafts are present it also
checks that the entries were rebuilt from them.

Usage: check_texts.py [DIR]   (default: resources/campaign)
"""

import math
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import build_texts  # noqa: E402

# Designed length of each entry; there is no entry 112.
TARGETS = {
    101: 1029, 102: 1863, 103: 1126, 104: 1989, 105: 1151, 106: 512,
    107: 1921, 108: 2056, 109: 2658, 110: 2485, 111: 1376, 113: 1145,
    114: 1050, 115: 1115, 116: 653, 117: 989, 118: 135, 119: 13948,
}
# Only the committee page carries lines that end in CR CR LF.
EXTRA_CR_ENTRY = 119
ENTRIES_OPENING_EMPTY = 10
BANNER_RULE = "= = = = = = = = = ="
BANNER = re.compile(
    "\r\n\r\n\r\n"
    + re.escape(BANNER_RULE) + "\r\n"
    + "(?P<committee>[^\r\n]+)\r\n"
    + "الروشته بالاسم العلمي\r\n"
    + r"(?P<address>https?://[^\s]+)" + "\r\n"
    + re.escape(BANNER_RULE) + "\r\n"
)
RULE = re.compile("=[= ]*=")


def band(target):
    return math.ceil(target * 0.75), math.floor(target * 1.25)


def is_arabic_letter(ch):
    return ch.isalpha() and ("\u0600" <= ch <= "\u06ff" or "\u0750" <= ch <= "\u077f")


def arabic_share(text):
    letters = [ch for ch in text if ch.isalpha()]
    arabic = sum(1 for ch in letters if is_arabic_letter(ch))
    return arabic, (arabic / len(letters) if letters else 0.0)


def line_break_errors(number, text):
    errors = []
    for match in re.finditer("\n", text):
        if match.start() == 0 or text[match.start() - 1] != "\r":
            errors.append(f"bare LF at offset {match.start()}")
            break
    extra_cr = 0
    for match in re.finditer("\r", text):
        rest = text[match.end():match.end() + 2]
        if rest.startswith("\n"):
            continue
        if rest == "\r\n":
            extra_cr += 1
            continue
        errors.append(f"bare CR at offset {match.start()}")
        break
    if "\r\n" not in text:
        errors.append("no CR LF line break")
    if number == EXTRA_CR_ENTRY and extra_cr == 0:
        errors.append("no line ending in CR CR LF")
    if number != EXTRA_CR_ENTRY and extra_cr:
        errors.append(f"{extra_cr} lines end in CR CR LF")
    return errors


def shape_errors(number, text):
    if number == 118:
        match = BANNER.fullmatch(text)
        if not match:
            return ["banner does not follow its fixed shape"]
        if arabic_share(match["committee"])[0] == 0:
            return ["banner's committee line has no Arabic"]
    if number == 116:
        lines = [line for line in text.split("\r\n") if line.strip()]
        if len(lines) < 3 or not RULE.fullmatch(lines[0]) or not RULE.fullmatch(lines[-1]):
            return ["text does not stand between rules of '='"]
        if not any(arabic_share(line)[0] for line in lines[1:-1]):
            return ["nothing between the rules"]
    return []


def check(folder):
    failures = 0
    texts = {}
    print(f"{'entry':>5} {'length':>6} {'target':>6} {'band':>13}  result")
    for number, target in TARGETS.items():
        path = folder / f"{number}.txt"
        low, high = band(target)
        errors = []
        text = None
        if not path.is_file():
            errors.append("missing")
        else:
            try:
                text = path.read_bytes().decode("utf-8")
            except UnicodeDecodeError as error:
                errors.append(f"not UTF-8 ({error.reason})")
        length = "-"
        if text is not None:
            texts[number] = text
            length = len(text)
            if not low <= length <= high:
                errors.append("outside its band")
            arabic, share = arabic_share(text)
            if arabic < 20 or share <= 0.5:
                errors.append(f"not mostly Arabic ({share:.0%} of letters)")
            errors += line_break_errors(number, text)
            errors += shape_errors(number, text)
        failures += bool(errors)
        result = "; ".join(errors) if errors else "ok"
        print(f"{number:>5} {length:>6} {target:>6} {f'{low}..{high}':>13}  {result}")

    general = []
    if (folder / "112.txt").exists():
        general.append("entry 112 must not exist")
    opening = sum(1 for t in texts.values() if t.startswith("\r\n"))
    if opening != ENTRIES_OPENING_EMPTY:
        general.append(f"{opening} entries begin with an empty line, not {ENTRIES_OPENING_EMPTY}")
    closing = sum(1 for t in texts.values() if t.endswith("\r\n"))
    if closing * 2 <= len(TARGETS):
        general.append(f"only {closing} entries end with a line break")
    if build_texts.DRAFTS.is_dir():
        for number, draft in build_texts.drafts():
            if number in texts and texts[number] != draft:
                general.append(f"{number}.txt differs from its draft; run build_texts.py")
    print(f"{opening} entries begin with an empty line, {closing} end with a line break")
    for message in general:
        print(f"error: {message}")
    failures += len(general)
    return failures


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else build_texts.DEFAULT_OUT
    failures = check(folder)
    print("FAILED" if failures else "all entries pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
