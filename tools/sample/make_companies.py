#!/usr/bin/env python3
"""Writes resources/companies.txt: the program's company list, in adding order.

The named companies at the start and the end are fixed; the others are invented names in
the register's style (a made-up stem, a company form and a country), so the list looks
like a market's without copying one. Deterministic: the same seed gives the same file.

    python3 tools/sample/make_companies.py > resources/companies.txt
"""
import random
import re
import sys

FIRST = [
    "3M HEALTH CARE-U.K.",
    "3M HEALTH CARE-U.K.",
    "A.NATTERMANN & CIE GmbH-GERMANY",
    "ABBOTT LABORATORIES UK",
    "ABBOTT LABORATORIES USA",
    "ABBOTT LABORATORIES-GERMANY",
]
TWICE_INSIDE = [
    "ADWIA-EGYPTIAN COMPANY FOR CHEMICALS AND PHARMACEUTICALS",
    "AMOUN PHARMACEUTICAL INDUSTRIES Co.",
]
LAST = [
    "WYETH-GERMANY",
    "Yamanouchi Europe B.V.Netherlands.",
    "ZAD  IND.PHARMA",
    "ZENECA-UK",
    "ZLB BIOPLASMA SWITZERLAND",
]
DISTINCT = 440
ENTRIES = 443  # DISTINCT plus the repeats: 3M in FIRST and each of TWICE_INSIDE

CONSONANTS = ["B", "D", "F", "G", "K", "L", "M", "N", "P", "R", "S", "T", "V", "Z",
              "BR", "DR", "FL", "GR", "KR", "PR", "TR", "ST", "PH", "CL", "QU"]
VOWELS = ["A", "E", "I", "O", "U", "A", "E", "O"]
TAILS = ["N", "X", "L", "R", "S", "NA", "RA", "LA", "MED", "PHARM", "GEN", "TEC", "VIA",
         "DEX", "LEX", "CO", "NOVA", "LAB", "FARMA", "CURE", "VITA", "SAN", "TIS", "ZYM"]
FIRST_LETTERS = "ABCDEFGHIKLMNOPRSTUVW"

# (pattern, weight): {S} is the stem.
FORMS = [
    ("{S} PHARMACEUTICALS-EGYPT", 14),
    ("{S} PHARMA-EGYPT", 5),
    ("{S} PHARMACEUTICAL INDUSTRIES Co.", 5),
    ("{S} Co. FOR PHARMACEUTICAL INDUSTRIES", 3),
    ("{S} FOR PHARMACEUTICAL AND CHEMICAL INDUSTRIES-EGYPT", 2),
    ("{S} PHARMA S.A.E.", 3),
    ("{S} MEDICAL INDUSTRIES Co.", 2),
    ("{S} CHEMICALS Co.-EGYPT", 2),
    ("{S} GmbH-GERMANY", 5),
    ("{S} ARZNEIMITTEL GmbH-GERMANY", 2),
    ("{S} PHARMA-GERMANY", 4),
    ("{S} LABORATORIES-FRANCE", 3),
    ("{S} S.A.-FRANCE", 2),
    ("{S} S.p.A.-ITALY", 3),
    ("{S} FARMACEUTICI-ITALY", 2),
    ("{S} S.A.-SPAIN", 2),
    ("{S} LTD-U.K.", 3),
    ("{S} HEALTHCARE-UK", 3),
    ("{S} INC.-USA", 3),
    ("{S} LABORATORIES USA", 2),
    ("{S} A.G.-SWITZERLAND", 3),
    ("{S} B.V.-NETHERLANDS", 2),
    ("{S} A/S-DENMARK", 1),
    ("{S} AB-SWEDEN", 1),
    ("{S} PHARMA-AUSTRIA", 1),
    ("{S} N.V.-BELGIUM", 1),
    ("{S} LIMITED-INDIA", 3),
    ("{S} DRUGS & PHARMACEUTICALS-INDIA", 1),
    ("{S} PHARMACEUTICAL Co.-JORDAN", 2),
    ("{S}-SAUDI ARABIA", 1),
    ("{S} PHARMA-SYRIA", 1),
    ("{S} LABORATORIES-CYPRUS", 1),
    ("{S} KFT-HUNGARY", 1),
    ("{S} S.A.-GREECE", 1),
    ("{S} CORPORATION-JAPAN", 1),
    ("{S} Co.-KOREA", 1),
]
# A stem that also trades in another country, the way a group does.
SISTERS = ["{S} GmbH-GERMANY", "{S}-FRANCE", "{S} UK", "{S} USA", "{S}-EGYPT",
           "{S}-SWITZERLAND", "{S}-ITALY"]


def make_stem(rng):
    first = rng.choice(FIRST_LETTERS)
    stem = first if first in "AEIOU" else first + rng.choice(VOWELS)
    for _ in range(rng.choice([1, 1, 2])):
        stem += rng.choice(CONSONANTS[:14]) + rng.choice(VOWELS)
    return stem + rng.choice(TAILS)


def key(name):
    return name.lower()


def main():
    rng = random.Random(20100601)
    fixed = set(FIRST) | set(TWICE_INSIDE) | set(LAST)
    low, high = key(FIRST[-1]), key(LAST[0])
    names, stems = set(), set()
    weights = [w for _, w in FORMS]
    while len(names) + len(fixed) < DISTINCT:
        stem = make_stem(rng)
        if stem in stems or len(stem) > 11 or re.search(r"(.)\1|(..)\2", stem):
            continue
        stems.add(stem)
        pattern = rng.choices(FORMS, weights)[0][0]
        # Now and then a name is written in mixed case, as the register sometimes does.
        shown = stem.title() if rng.random() < 0.04 else stem
        group = [pattern.format(S=shown)]
        if rng.random() < 0.08:
            group.append(rng.choice(SISTERS).format(S=shown))
        for n in group:
            if low < key(n) < high and n not in fixed and len(names) + len(fixed) < DISTINCT:
                names.add(n)
    ordered = sorted(names | set(TWICE_INSIDE), key=lambda n: (key(n), n))
    # A few names were added after the list was first sorted and stand where they were added.
    late = [n for n in ordered if n not in TWICE_INSIDE]
    late = [late[i] for i in (37, 151, 260, 333)]
    for n in late:
        ordered.remove(n)
    for n, at in zip(late, (402, 298, 88, 215)):
        ordered.insert(at, n)
    out = list(FIRST)
    for n in ordered:
        out.append(n)
        if n in TWICE_INSIDE:
            out.append(n)
    out += LAST
    # Checked always (python -O drops asserts): a changed table stops here, not in the file.
    if len(out) != ENTRIES or len(set(out)) != DISTINCT:
        sys.exit(f"make_companies: {len(out)} entries, {len(set(out))} distinct; "
                 f"expected {ENTRIES} and {DISTINCT}")
    sys.stdout.write("".join(n + "\n" for n in out))


if __name__ == "__main__":
    main()
