#!/usr/bin/env python3
"""Writes resources/sample-register.csv: an invented register that behaves like a real one.

About 12,000 products in rows 1 to ~12,000. Scientific names are real non-proprietary names
(substances.txt, combinations.txt); trade names, companies' products, prices, dates and ids
are made up. Deterministic: the same inputs give the same file, byte for byte.

    python3 tools/sample/make_register.py            # writes resources/sample-register.csv
    python3 tools/sample/make_register.py --stats    # also prints the shape to stderr

How it is built: products come in families (one invented brand, one company, a few forms
and strengths of one substance); then the quirks a hand-kept register gathers are laid on
top (odd scientific names, hospital and cancelled packs, second registrations, late rows).
Every random draw comes from one seeded generator in a fixed order, so reordering the draws
changes the file: after any change, check that the output is unchanged.
"""
import csv
import io
import os
import random
import re
import sys
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "sample-register.csv")
SEED = 717

# A spreadsheet's order, not the program's: the importer maps columns by their header.
HEADER = ["TX", "GX", "PX", "PakX", "UT", "CX", "COLX", "RX", "ID", "LicTypeX"]
TARGET_PRODUCTS = 11940
LATE_ROWS = 520  # registrations appended after the body was last sorted
WITHDRAWN_AT = (2711, 6034, 9458)  # rows emptied when their products were withdrawn
# The importer's limits: a cell holds 126 bytes of Windows-1256, a register 13,000 rows.
MAX_CELL = 126
CELL_ENCODING = "cp1256"
MAX_ROWS = 13000


class RegisterError(Exception):
    """The inputs or the generated register break a rule the importer relies on."""


# ---- form groups ----------------------------------------------------------------------
# The forms column of substances.txt and combinations.txt lists, as one letter each, the
# groups of forms a substance comes in; "OLP" is tablets, oral liquids and injectables.
TABLETS = "O"  # tablets and capsules
EFFERVESCENT = "F"
ORAL_LIQUID = "L"
GRANULES = "G"  # granules and oral powders
INJECTABLE = "P"
SKIN = "T"
HAIR = "H"
EYE = "E"
EAR = "A"
NOSE = "N"
RECTAL = "R"  # suppositories and vaginal ovules
INHALED = "I"
# Groups whose strengths are written as a percentage (the strengths list holds "1%").
PERCENT_GROUPS = (SKIN, EYE, EAR, NOSE, HAIR)

# Per group, the forms it offers: (form key, the phrases registers write it with, weight).
FORMS = {
    TABLETS: [("tab", ["tab", "tabs", "Tab.", "f.c.tab", "F.C. Tabs", "tablets", "Tablets",
                       "s.r. tab", "e.c. tab", "chewable tab", "retard tab",
                       "film coated tab"], 6),
              ("cap", ["cap", "caps", "Cap.", "capsules", "Capsules", "hard gelatin cap",
                       "s.r. caps", "soft gelatin caps"], 3)],
    EFFERVESCENT: [("eff", ["eff. tab", "Eff. Tabs", "effervescent tab", "eff. granules",
                            "Effervescent Sachets"], 1)],
    ORAL_LIQUID: [("syrup", ["syrup", "Syrup", "oral syrup"], 3),
                  ("susp", ["susp", "Susp.", "oral susp.", "pd. for oral susp", "suspension",
                            "dry susp."], 3),
                  ("drop", ["oral drops", "Drops", "paed. drops"], 1),
                  ("solu", ["oral solution", "oral solu.", "Solution"], 1)],
    GRANULES: [("granule", ["granules", "Granules", "granules sachets", "granule for susp"],
                2),
               ("powder", ["powder", "oral powder", "Powder Sachets", "pd. sachets"], 1)],
    INJECTABLE: [("amp", ["amp", "amp.", "Amp", "ampoules", "Ampoule", "i.m. amp",
                          "i.v. amp"], 4),
                 ("vial", ["vial", "Vial", "i.v. vial", "i.m./i.v. vial", "vial for inj",
                           "pd. for inj. vial", "lyophilized vial"], 4),
                 ("inj", ["inj", "Inj.", "injection", "pref. syringe inj", "s.c. inj"], 2),
                 ("infusion", ["i.v. infusion", "Infusion", "infusion bottle",
                               "infusion bag"], 1)],
    SKIN: [("cream", ["cream", "Cream", "top. cream", "vaginal cream"], 4),
           ("oint", ["oint", "oint.", "Ointment", "topical oint"], 3),
           ("gel", ["gel", "Gel", "topical gel", "emulgel"], 3),
           ("lotion", ["lotion", "Lotion", "skin lotion"], 1),
           ("spray", ["spray", "Spray", "topical spray"], 1),
           ("powder", ["dusting powder", "Powder"], 1),
           ("solu", ["topical solution", "top. solu.", "Solution", "scrub solu."], 1)],
    HAIR: [("hair", ["hair lotion", "Hair Lotion", "hair spray", "hair solution",
                     "hair shampoo", "anti-dandruff hair shampoo"], 1)],
    EYE: [("eye", ["eye drops", "Eye Drops", "eye oint.", "Eye Gel", "eye/ear drops",
                   "ophthalmic eye drops"], 1)],
    EAR: [("ear", ["ear drops", "Ear Drops", "otic ear drops"], 1)],
    NOSE: [("nasal", ["nasal spray", "Nasal Spray", "nasal drops", "paed. nasal drops",
                      "nasal gel"], 1)],
    RECTAL: [("supp", ["supp", "supp.", "Supp", "suppositories", "ped. supp.", "rectal supp",
                       "vaginal supp."], 3),
             ("ovule", ["vaginal ovules", "ovules"], 1)],
    INHALED: [("inhal", ["inhaler", "Inhaler", "inhalation aerosol", "inhal. sol.",
                         "inhalation caps", "nebuliser solu."], 1)],
}

# Per form key: the pack sizes and the units they are counted in.
PACKS = {
    "tab": (["10", "14", "20", "21", "28", "30", "100"], ["tab", "Tab", "tabs"]),
    "cap": (["10", "14", "20", "30", "100"], ["cap", "Cap", "caps"]),
    "eff": (["10", "20", "30"], ["tab", "sachet"]),
    "syrup": (["60", "100", "120", "125"], ["ml", "Bottle"]),
    "susp": (["60", "80", "100"], ["ml", "Bottle"]),
    "drop": (["15", "20", "30"], ["ml"]),
    "solu": (["60", "100", "200"], ["ml"]),
    "granule": (["10", "20", "30"], ["sachet"]),
    "powder": (["10", "20", "50"], ["sachet", "gm"]),
    "amp": (["1", "3", "5", "6", "10"], ["amp", "Amp"]),
    "vial": (["1"], ["vial", "Vial"]),
    "inj": (["1", "2", "5"], ["amp", "syringe"]),
    "infusion": (["1"], ["bottle", "bag"]),
    "cream": (["15", "20", "30", "50"], ["gm", "tube"]),
    "oint": (["10", "15", "30"], ["gm", "tube"]),
    "gel": (["20", "30", "50"], ["gm", "tube"]),
    "lotion": (["60", "100", "120"], ["ml"]),
    "spray": (["1"], ["spray", "can"]),
    "hair": (["60", "100", "150"], ["ml"]),
    "eye": (["5", "10", "15"], ["ml", "gm"]),
    "ear": (["10", "15"], ["ml"]),
    "nasal": (["10", "15", "20"], ["ml"]),
    "supp": (["5", "6", "10"], ["supp", "Supp"]),
    "ovule": (["3", "7", "10"], ["ovule"]),
    "inhal": (["1", "200", "60"], ["inhaler", "dose"]),
}

# Only substances used in the vagina get vaginal phrases and ovules.
VAGINAL = ("conazole", "nystatin", "nidazole", "progesterone", "povidone", "clindamycin")

# A pack's typical price in pounds, by form key; the rest cost about 14.
PRICE_BASE = {"vial": 60, "infusion": 35, "inj": 40, "amp": 12, "inhal": 55, "eye": 18,
              "hair": 45}
OTHER_PRICE_BASE = 14

# Words the program searches trade names for; the register must have each at least once.
FORM_WORDS = ["tab", "cap", "amp", "vial", "inj", "syrup", "susp", "drop", "cream", "oint",
              "gel", "supp", "spray", "inhal", "eff", "granule", "hair", "infusion", "lotion",
              "nasal", "powder", "solu", "ear", "eye"]

# ---- invented brands ------------------------------------------------------------------
BRAND_CONSONANTS = "BDFGKLMNPRSTVZ"
BRAND_VOWELS = "AEIOU"
BRAND_TAILS = ["AX", "ON", "EX", "OL", "AN", "IN", "OR", "ARA", "ENA", "IX", "OVA", "ADE",
               "URE", "IPA", "ERA", "AMID", "OVIN", "ALEX", "IDOR", "EFEN", "OMAX", "AZOL",
               "IMET", "OFEN", "ACEF", "OPRIL", "ODEX", "IFLEX", "ESTA", "ILAN"]
# Every letter starts some names, the way a register's alphabet fills up.
BRAND_FIRST_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
BRAND_FIRST_WEIGHTS = [6, 5, 7, 5, 4, 4, 3, 3, 3, 1, 4, 4, 6, 4, 3, 6, 0.4, 4, 6, 5, 2, 4, 1,
                       0.6, 0.6, 2]
BRAND_EXTRAS = ["forte", "plus", "junior", "retard", "XR", "ped."]

# Well-known brands the invented trade names must never be, nor start with.
FAMOUS = """panadol augmentin voltaren brufen zantac nexium lipitor zocor norvasc cataflam
flagyl antinal concor glucophage amaryl diamicron lasix aldactone tenormin capoten zestril
cozaar diovan micardis crestor plavix aspirin bayer tylenol advil motrin aleve claritin
zyrtec allegra ventolin seretide symbicort pulmicort singulair xanax valium rivotril
tegretol depakine lamictal keppra lyrica neurontin prozac zoloft cipralex seroquel zyprexa
risperdal viagra cialis levitra losec prevacid controloc pariet motilium buscopan spasmex
duspatalin imodium fucidin bactroban daktarin canesten lamisil nizoral zovirax valtrex
tamiflu vermox zentel biltricide cipro ciprobay tavanic zithromax klacid rocephin claforan
fortum maxipime tienam meronem vancocin zyvox diflucan sporanox betadine xylocaine
emla dermovate diprosan elocon fucicort celestone synflorix insulatard lantus novomix
januvia galvus janumet actos euthyrox synthroid neomercazole medrol decadron solumedrol
kenacort primolut duphaston clomid femara fosamax bonviva oneal alphacal centrum
pharmaton supradyn berocca redoxon cal-c-vita feroglobin ferrosanol venofer calcimate
dulcolax duphalac sennalax espumisan colofac pentasa salofalk ursofalk legalon hidrasec
actifed panadrex comtrex congestal catafast ketolac brufen profenid feldene mobic
celebrex arcoxia indocid ponstan tramal nubain morphin miacalcic zyloprim adenuric
betaloc inderal dilatrend nebilet tritace coversyl aprovel atacand olmetec moduretic
natrilix lanoxin cordarone imdur isordil vastarel procoralan pravachol lipanthyl lopid
ezetrol marevan clexane pletal trental aldomet carduran revatio adcirca flomax omnic
proscar avodart detrusitol vesicare methotrexat nolvadex arimidex imuran sandimmun
plaquenil arava roaccutane differin retin-a regaine rogaine selsun head&shoulders
elidel protopic daivonex flammazine timoptic xalatan alphagan trusopt mydriacyl
tobradex cosopt patanol optive vidisic otrivin afrin privine ventolin atrovent spiriva
becotide flixotide theo-dur nuelin mucosolvan bisolvon robitussin mucomyst aerius
xyzal telfast zaditen epanutin topamax trileptal cymbalta effexor remeron tryptizol
anafranil haldol dogmatil nootropil stugeron betaserc aricept ebixa somazina akineton
imigran daonil diamicron""".split()

# ---- registration -----------------------------------------------------------------------
FIRST_YEAR, LAST_YEAR = 1983, 2010
DATE_MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
               "Dec"]
# The ways clerks wrote a registration date, and how often: (format, weight).
DATE_FORMATS = [("{d:02d}/{m:02d}/{y}", 50), ("{d}/{m}/{y}", 15), ("{y}-{m:02d}-{d:02d}", 10),
                ("{d:02d}-{mon}-{y}", 10), ("{y}", 5), ("{m:02d}/{y}", 5),
                ("{d:02d}.{m:02d}.{y}", 5)]
LICENCES = [("Local Manufacture", 55), ("Imported", 20), ("Under Licence", 14),
            ("Toll Manufacture", 7), ("Imported Bulk", 4)]
# The market's biggest local makers, first in the share ranking.
LEADING_LOCAL = ("ADWIA", "AMOUN")
# How many products a brand has, and how often: sizes 1 to 6.
FAMILY_SIZES = [1, 2, 3, 4, 5, 6]
FAMILY_SIZE_WEIGHTS = [30, 30, 18, 11, 7, 4]

# ---- quirks of a hand-kept register -------------------------------------------------------
# Ingredients for the long vitamin-and-mineral names of exactly 60 or 61 characters.
SUPPLEMENTS = ["retinol", "colecalciferol", "tocopherol", "ascorbic acid", "thiamine",
               "riboflavin", "pyridoxine", "nicotinamide", "biotin", "folic acid", "zinc",
               "calcium pantothenate", "cyanocobalamin", "magnesium oxide", "selenium",
               "copper", "iodine", "manganese", "lutein", "lycopene"]
LONG_NAME_LENGTHS = [60, 60, 60, 61, 61, 61]
LONG_NAME_TRIES = 200000
# Stray plus signs and trailing blanks, typed by hand.
MISTYPED_NAMES = ["paracetamol+caffeine+", "ascorbic acid+zinc+", "ibuprofen+",
                  "+ascorbic acid+zinc sulphate", "+thiamine+pyridoxine+cyanocobalamin",
                  "chlorphenamine maleate++pseudoephedrine hydrochloride",
                  "omeprazole ", "paracetamol ", "amlodipine "]
HOSPITAL_DRAWS = 360
HOSPITAL_SUFFIXES = [" (Hospital)", " Hospital", " HOSPITAL", " hospital pack",
                     " (Hospitals)", " Hospital Pack"]
HOSPITAL_FORMS = ("vial", "amp", "infusion", "inj")
CANCELLED_ROWS = 45
CANCELLED_SUFFIXES = [" (Cancelled)", " CANCELLED", " cancelled", " Cancelled"]
COMMA_ROWS, QUOTE_ROWS = 6, 4
# (rows a trade name stands on, how many trade names): re-registrations and second licences.
REPEATED_NAMES = ((2, 40), (3, 6))


def cell_bytes(text):
    return len(text.encode(CELL_ENCODING))


# ---- inputs -----------------------------------------------------------------------------

def read_table(name):
    """Reads substances.txt or combinations.txt: names | form groups | strengths | weight."""
    rows = []
    path = os.path.join(HERE, name)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != 4:
                raise RegisterError(f"{name}:{number}: expected 4 fields split by '|', "
                                    f"found {len(parts)}")
            names, forms, strengths, weight = parts
            unknown = sorted(set(forms) - set(FORMS))
            if unknown:
                raise RegisterError(f"{name}:{number}: unknown form group(s) "
                                    f"{''.join(unknown)!r}")
            rows.append({"names": names.split("/"), "forms": forms,
                         "strengths": [s.strip() for s in strengths.split(",")],
                         "weight": float(weight)})
    return rows


def read_companies():
    with open(os.path.join(ROOT, "resources", "companies.txt"), encoding="utf-8") as f:
        names = [line.rstrip("\n") for line in f if line.strip()]
    return list(dict.fromkeys(names))


def is_local(company):
    return ("EGYPT" in company or company.endswith("Co.") or "S.A.E." in company
            or company.startswith(("ADWIA", "AMOUN", "ZAD ")))


# ---- companies --------------------------------------------------------------------------

def zipf_weights(rng, names, power, first=()):
    """A market has a few large makers and a long tail; a shuffle decides who is large,
    except that the names starting with a prefix in `first` lead, in that order."""
    order = list(range(len(names)))
    rng.shuffle(order)
    for prefix in first:
        i = next((k for k, n in enumerate(names) if n.startswith(prefix)), None)
        if i is None:
            raise RegisterError(f"companies.txt has no company starting with {prefix!r}")
        order.remove(i)
        order.insert(0, i)
    weights = [0.0] * len(names)
    for rank, i in enumerate(order):
        weights[i] = 1.0 / (rank + 1) ** power
    return weights


class Companies:
    """Draws who makes a product, who else is named on it, and under which licence."""

    def __init__(self, rng, names):
        self.rng = rng
        self.local = [c for c in names if is_local(c)]
        self.foreign = [c for c in names if not is_local(c)]
        self.local_weights = zipf_weights(rng, self.local, 0.9, first=LEADING_LOCAL)
        self.foreign_weights = zipf_weights(rng, self.foreign, 0.7)

    def any_local(self):
        return self.rng.choices(self.local, self.local_weights)[0]

    def any_foreign(self):
        return self.rng.choices(self.foreign, self.foreign_weights)[0]

    def pick(self):
        """(company, second company or "", licence type)."""
        lic = self.rng.choices([n for n, _ in LICENCES], [w for _, w in LICENCES])[0]
        local = self.any_local()
        foreign = self.any_foreign()
        if lic == "Local Manufacture":
            other = self.any_local()
            return local, (other if self.rng.random() < 0.06 and other != local else ""), lic
        if lic == "Imported":
            return foreign, (local if self.rng.random() < 0.3 else ""), lic
        if lic == "Under Licence":
            return local, foreign, lic
        if lic == "Toll Manufacture":
            # The brand's owner has a local maker produce it; the maker is the second name.
            owner = self.any_local()
            if self.rng.random() < 0.5:
                owner = foreign
            return (owner, local, lic) if owner != local else (foreign, local, lic)
        return foreign, local, lic


# ---- names ------------------------------------------------------------------------------

def brand_stem(rng, taken):
    """A new brand such as "KALOVIN": never one in `taken` (which it joins), never famous."""
    while True:
        first = rng.choices(BRAND_FIRST_LETTERS, BRAND_FIRST_WEIGHTS)[0]
        if first in BRAND_VOWELS or first == "Y":
            stem = first + rng.choice("LMNRSTVXZ") + rng.choice(BRAND_VOWELS)
        elif first == "Q":
            stem = "QU" + rng.choice("AEIO")
        else:
            stem = first + rng.choice(BRAND_VOWELS)
        for _ in range(rng.choice([1, 1, 2])):
            stem += rng.choice(BRAND_CONSONANTS) + rng.choice(BRAND_VOWELS)
        stem = stem[:-1] + rng.choice(BRAND_TAILS)
        low = stem.lower()
        # A doubled letter or syllable ("BABA") reads as a typo.
        if re.search(r"(.)\1|(..)\2", stem) or low in taken:
            continue
        if any(low.startswith(f) or f.startswith(low) for f in FAMOUS):
            continue
        taken.add(low)
        return stem


def styled_brand(rng, stem):
    """The brand as a family writes it, and that style: "title", "upper" or "lower"."""
    r = rng.random()
    if r < 0.55:
        return stem.title(), "title"
    if r < 0.95:
        return stem, "upper"
    return stem.lower(), "lower"


def generic_name(rng, entry):
    """The scientific name a family is registered under, spelt as its clerk chose."""
    names = entry["names"]
    gx = names[0] if len(names) == 1 or rng.random() < 0.7 else rng.choice(names[1:])
    r = rng.random()
    if r < 0.02:
        gx = gx[0].upper() + gx[1:]  # some entries are capitalised
    elif r < 0.025:
        gx = gx.upper()
    elif "+" in gx and r < 0.06 and cell_bytes(gx.replace("+", " + ")) <= MAX_CELL:
        gx = gx.replace("+", " + ")
    return gx


# ---- strengths and forms ----------------------------------------------------------------

def strength_for(rng, group, tokens):
    """One of the substance's strengths that suits the form group, or "" if none does."""
    if group in PERCENT_GROUPS:
        pool = [t for t in tokens if "%" in t]
    elif group == ORAL_LIQUID:
        pool = [t for t in tokens if "/5ml" in t or "/ml" in t]
    elif group == INHALED:
        pool = [t for t in tokens if "mcg" in t or "/ml" in t or t.endswith("mg")]
    else:
        pool = [t for t in tokens if "%" not in t and "/5ml" not in t and "/ml" not in t]
    return rng.choice(pool) if pool else ""


def write_strength(rng, token, style):
    if not token:
        return ""
    r = rng.random()
    t = token
    if "mcg" in t and r < 0.08:
        t = t.replace("mcg", "\u00b5g")  # a few writers use the micro sign
    elif r < 0.25:
        t = re.sub(r"(\d)([a-zA-Z])", r"\1 \2", t, count=1)
    elif r < 0.32 and t.endswith("gm"):
        t = t[:-1]
    if "IU" in t and rng.random() < 0.3:
        t = t.replace("IU", "I.U.")
    if style == "upper":
        # upper() turns the micro sign into a Greek capital mu, which Windows-1256 lacks.
        t = t.upper().replace("\u039c", "\u00b5")
    return t


def pick_form(rng, groups, gx):
    """(group letter, form key, usable phrases, weight) for one of the entry's groups."""
    options = []
    vaginal = any(v in gx.lower() for v in VAGINAL)
    for group in groups:
        for key, phrases, weight in FORMS[group]:
            usable = [p for p in phrases if vaginal or ("vaginal" not in p and key != "ovule")]
            if usable:
                options.append((group, key, usable, weight))
    return rng.choices(options, [o[3] for o in options])[0]


def style_phrase(rng, phrase, style):
    if style == "upper" and rng.random() < 0.7:
        return phrase.upper()
    r = rng.random()
    if r < 0.1:
        return phrase.upper()
    if r < 0.18:
        return phrase.title()
    return phrase


def trade_name(rng, brand, style, strength, phrase, pack):
    r = rng.random()
    if not strength:
        name = f"{brand} {phrase}"
    elif r < 0.55:
        name = f"{brand} {strength} {phrase}"
    elif r < 0.75:
        name = f"{brand} {strength} {pack} {phrase}"
    elif r < 0.87:
        name = f"{brand} {phrase} {strength}"
    else:
        name = f"{brand} {phrase}"
    if rng.random() < 0.04:
        extra = rng.choice(BRAND_EXTRAS)
        name = name.replace(brand, f"{brand} {extra.upper() if style == 'upper' else extra}",
                            1)
    return name


# ---- the other cells --------------------------------------------------------------------

def price(rng, key):
    """A price cell: mostly a number, sometimes with a currency, now and then 0 or blank."""
    value = PRICE_BASE.get(key, OTHER_PRICE_BASE) * rng.lognormvariate(0, 0.9)
    r = rng.random()
    if r < 0.02:
        return "0"
    if r < 0.025:
        return ""
    if value > 300:
        value = round(value / 5) * 5
    if r < 0.045:
        return rng.choice(["{:.2f} LE", "{:.2f} L.E.", "{:.1f} LE", "{:.0f} L.E",
                           "{:.2f}LE"]).format(value)
    if r < 0.35:
        return str(int(round(value)) or 1)
    if r < 0.4:
        return f"{round(value * 2) / 2:.1f}".replace(".0", "")  # halves: "12", "12.5"
    if r < 0.5:
        return f"{round(value, 1):.1f}"
    return f"{round(value * 4) / 4:.2f}"


def registration_year(rng):
    # More registrations in later years, every year of the range represented.
    years = range(FIRST_YEAR, LAST_YEAR + 1)
    return rng.choices(years, [1 + (y - FIRST_YEAR) * 0.35 for y in years])[0]


def date(rng, year):
    d, m = rng.randint(1, 28), rng.randint(1, 12)
    fmt = rng.choices([f for f, _ in DATE_FORMATS], [w for _, w in DATE_FORMATS])[0]
    return fmt.format(d=d, m=m, y=year, mon=DATE_MONTHS[m - 1])


def reg_id(rng, year):
    # Ids rise with the year, the way a registry numbers them.
    n = (year - FIRST_YEAR) * 1500 + rng.randint(1, 1499) + 1000
    r = rng.random()
    if r < 0.85:
        return str(n)
    if r < 0.95:
        return f"{n}/{year}"
    return f"IMP-{n}"


# ---- products ---------------------------------------------------------------------------

class ProductMaker:
    """Makes the products, family by family, keeping brands and trade names unique."""

    def __init__(self, rng, companies):
        self.rng = rng
        self.companies = companies
        self.stems = set()
        self.trade_names = set()

    def products(self, singles, combinations):
        rng = self.rng
        single_weights = [e["weight"] for e in singles]
        combination_weights = [e["weight"] for e in combinations]
        out = []
        while len(out) < TARGET_PRODUCTS:
            if rng.random() < 0.82:
                entry = rng.choices(singles, single_weights)[0]
            else:
                entry = rng.choices(combinations, combination_weights)[0]
            out += self.family(entry, generic_name(rng, entry))
        return out[:TARGET_PRODUCTS]

    def family(self, entry, gx):
        """A brand's products: one company, up to six distinct trade names."""
        rng = self.rng
        brand, style = styled_brand(rng, brand_stem(rng, self.stems))
        company, colx, lic = self.companies.pick()
        size = rng.choices(FAMILY_SIZES, FAMILY_SIZE_WEIGHTS)[0]
        out = []
        # Twice as many tries as products: a small family may run out of distinct names.
        for _ in range(size * 2):
            if len(out) == size:
                break
            p = self.product(brand, style, gx, entry["forms"], entry["strengths"], company,
                             colx, lic)
            if p["TX"] in self.trade_names or cell_bytes(p["TX"]) > MAX_CELL:
                continue
            self.trade_names.add(p["TX"])
            out.append(p)
        return out

    def product(self, brand, style, gx, groups, strengths, company, colx, lic):
        rng = self.rng
        group, key, phrases, _ = pick_form(rng, groups, gx)
        strength = write_strength(rng, strength_for(rng, group, strengths), style)
        phrase = style_phrase(rng, rng.choice(phrases), style)
        packs, units = PACKS[key]
        pak = rng.choice(packs)
        name = trade_name(rng, brand, style, strength, phrase, pak)
        year = registration_year(rng)
        # The draws below go in column order; "_form" is kept for later steps, not written.
        return {"TX": name, "GX": gx, "PX": price(rng, key), "PakX": pak,
                "UT": rng.choice(units), "CX": company, "COLX": colx,
                "RX": date(rng, year), "ID": reg_id(rng, year), "LicTypeX": lic,
                "_form": key}


# ---- quirks -----------------------------------------------------------------------------

def long_names(rng):
    """Vitamin combinations of exactly the lengths in LONG_NAME_LENGTHS, in that order."""
    wanted = list(LONG_NAME_LENGTHS)
    names = []
    tries = 0
    while wanted and tries < LONG_NAME_TRIES:
        tries += 1
        gx = "+".join(rng.sample(SUPPLEMENTS, rng.randint(3, 9)))
        if len(gx) == wanted[0] and gx not in names:
            names.append(gx)
            wanted.pop(0)
    if wanted:
        raise RegisterError(f"no {wanted[0]}-character combination of SUPPLEMENTS found in "
                            f"{LONG_NAME_TRIES} tries")
    return names


def place_odd_generic_names(rng, rows):
    """Names a register accumulates by hand: exact 60/61-character combinations, stray
    plus signs, a trailing blank."""
    taken = set()
    for gx in long_names(rng) + MISTYPED_NAMES:
        # Put each on a product of the same kind, so the row still reads sensibly.
        first = gx.strip("+ ").split("+")[0]
        fits = [i for i, p in enumerate(rows) if i not in taken and
                p["GX"].lower().startswith(first) and
                (p["GX"].count("+") >= 2) == (gx.count("+") >= 4)]
        if not fits:
            fits = [i for i, p in enumerate(rows) if i not in taken and
                    p["GX"].count("+") >= min(gx.count("+"), 2)]
        if not fits:
            raise RegisterError(f"no product left to carry the scientific name {gx!r}")
        i = rng.choice(fits)
        taken.add(i)
        rows[i]["GX"] = gx


def mark_hospital_and_cancelled(rng, rows):
    for i in rng.sample(range(len(rows)), HOSPITAL_DRAWS):
        if rows[i]["_form"] not in HOSPITAL_FORMS and rng.random() < 0.6:
            continue  # most hospital packs are injectables
        rows[i]["TX"] += rng.choice(HOSPITAL_SUFFIXES)
    for i in rng.sample(range(len(rows)), CANCELLED_ROWS):
        rows[i]["TX"] += rng.choice(CANCELLED_SUFFIXES)


def add_quoting_cases(rng, rows):
    # Commas and quotes that a spreadsheet would quote on export.
    for i in rng.sample(range(len(rows)), COMMA_ROWS):
        rows[i]["TX"] = rows[i]["TX"].replace(" ", ", ", 1)
    for i in rng.sample(range(len(rows)), QUOTE_ROWS):
        parts = rows[i]["TX"].split(" ", 1)
        rows[i]["TX"] = f'{parts[0]} "new"' + (f" {parts[1]}" if len(parts) > 1 else "")


def second_registrations(rng, rows, companies):
    """Copies of some rows, registered again in another year, half with other companies."""
    extra = []
    for count, n in REPEATED_NAMES:
        for i in rng.sample(range(len(rows)), n):
            for _ in range(count - 1):
                copy = dict(rows[i])
                year = registration_year(rng)
                copy["PX"] = price(rng, copy["_form"])
                copy["RX"] = date(rng, year)
                copy["ID"] = reg_id(rng, year)
                if rng.random() < 0.5:
                    copy["CX"], copy["COLX"], copy["LicTypeX"] = companies.pick()
                extra.append(copy)
    return extra


# ---- the register -----------------------------------------------------------------------

def build_register(seed):
    """All rows in file order, each a dict keyed by HEADER."""
    rng = random.Random(seed)
    singles = read_table("substances.txt")
    combinations = read_table("combinations.txt")
    companies = Companies(rng, read_companies())
    rows = ProductMaker(rng, companies).products(singles, combinations)
    place_odd_generic_names(rng, rows)
    mark_hospital_and_cancelled(rng, rows)
    add_quoting_cases(rng, rows)
    copies = second_registrations(rng, rows, companies)
    rng.shuffle(rows)
    body, late = rows[:-LATE_ROWS], rows[-LATE_ROWS:]
    # Half the second registrations came late and stand far from the first.
    body += copies[::2]
    late += copies[1::2]
    rng.shuffle(late)
    body.sort(key=lambda p: (p["TX"].lower(), p["ID"]))
    rows = body + late
    for at in WITHDRAWN_AT:
        rows.insert(at, {k: "" for k in HEADER})
    return rows


def check(rows):
    """Raises RegisterError unless the importer would take every row and the program's
    form searches all find something."""
    for number, p in enumerate(rows, 2):  # line 1 is the header
        for k in HEADER:
            size = cell_bytes(p[k])
            if size > MAX_CELL:
                raise RegisterError(f"line {number}, {k}: {size} bytes, over {MAX_CELL}: "
                                    f"{p[k]!r}")
    if len(rows) > MAX_ROWS:
        raise RegisterError(f"{len(rows)} rows, over {MAX_ROWS}")
    names = [p["TX"] for p in rows if p["TX"]]
    missing = [w for w in FORM_WORDS if not any(w in n.lower() for n in names)]
    if missing:
        raise RegisterError(f"no trade name contains {', '.join(missing)}")


def write(rows, path):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(HEADER)
    for p in rows:
        w.writerow([p[k] for k in HEADER])
    data = buf.getvalue()
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(data)


def stats(rows):
    products = [p for p in rows if p["TX"]]
    err = sys.stderr
    print(f"rows {len(rows)}, products {len(products)}", file=err)
    for word in FORM_WORDS:
        print(f"  {word:9} {sum(word in p['TX'].lower() for p in products)}", file=err)
    print(f"Hospital {sum('hospital' in p['TX'].lower() for p in products)}, "
          f"Cancelled {sum('cancelled' in p['TX'].lower() for p in products)}", file=err)
    tx = Counter(p["TX"] for p in products)
    print(f"trade names on several rows {sum(1 for c in tx.values() if c > 1)} "
          f"(extra rows {sum(c - 1 for c in tx.values() if c > 1)})", file=err)
    gx = Counter(p["GX"] for p in products)
    print(f"distinct generic names {len(gx)}, shared by 20+ products "
          f"{sum(1 for c in gx.values() if c >= 20)}", file=err)
    plus = Counter(p["GX"].count("+") for p in products)
    print("ingredients (plus signs): " + ", ".join(f"{k}:{plus[k]}" for k in sorted(plus)),
          file=err)
    print(f"with second company {sum(bool(p['COLX']) for p in products)}", file=err)
    years = Counter(re.search(r"(19[89]\d|20[01]\d)", p["RX"]).group(1) for p in products)
    print("years " + " ".join(f"{y}:{years[y]}" for y in sorted(years)), file=err)
    print(f"companies used {len(set(p['CX'] for p in products))}", file=err)


def main():
    try:
        rows = build_register(SEED)
        check(rows)
    except RegisterError as e:
        sys.exit(f"make_register: {e}")
    write(rows, OUT)
    if "--stats" in sys.argv:
        stats(rows)


if __name__ == "__main__":
    main()
