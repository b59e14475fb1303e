#!/usr/bin/env python3
"""Write the campaign window's string-table entries from their drafts.

Each draft in drafts/NNN.txt holds its entry exactly, but with LF line breaks
because those are easier to edit; every LF becomes CR LF in the entry. A line
that ends in the two characters backslash and r gets one extra CR before its
CR LF (the committee page keeps a few such lines). Nothing else is added: a
draft that should end with a line break ends with an LF.

Usage: build_texts.py [--out DIR]   (default: resources/campaign)
"""

import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
DRAFTS = HERE / "drafts"
DEFAULT_OUT = HERE.parent.parent / "resources" / "campaign"
EXTRA_CR_MARK = "\\r"


def render(draft: str) -> str:
    """Turn a draft's text into the entry's text."""
    if "\r" in draft:
        raise ValueError("draft contains a CR; drafts use LF only")
    lines = draft.split("\n")
    out = []
    for line in lines:
        if line.endswith(EXTRA_CR_MARK):
            line = line[: -len(EXTRA_CR_MARK)] + "\r"
        out.append(line)
    return "\r\n".join(out)


def drafts():
    """Yield (entry number, entry text) for every draft, in order."""
    for path in sorted(DRAFTS.glob("[0-9][0-9][0-9].txt")):
        yield int(path.stem), render(path.read_text(encoding="utf-8"))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=DEFAULT_OUT)
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for number, text in drafts():
        target = args.out / f"{number}.txt"
        target.write_bytes(text.encode("utf-8"))
        print(f"{target}: {len(text)} characters")
    return 0


if __name__ == "__main__":
    sys.exit(main())
