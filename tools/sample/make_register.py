#!/usr/bin/env python3
"""Writes resources/sample-register.csv: an invented register that behaves like a real one.

About 12,000 products in rows 1 to ~12,000. Scientific names are real non-proprietary names
(substances.txt, combinations.txt); trade names, companies' products, prices, dates and ids
are made up. Deterministic: the same inputs give the same file, byte for byte.

    python3 tools/sample/make_register.py            # writes resources/sample-register.csv
    python3 tools/sample/make_register.py --stats    # also prints the shape to stderr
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

# A spreadsheet's order, not the program's: the importer maps columns by their header.
HEADER = ["TX", "GX", "PX", "PakX", "UT", "CX", "COLX", "RX", "ID", "LicTypeX"]
TARGET_PRODUCTS = 11940
LATE_ROWS = 520  # registrations appended after the body was last sorted
MAX_CELL = 126

FORM_WORDS = ["tab", "cap", "amp", "vial", "inj", "syrup", "susp", "drop", "cream", "oint",
              "gel", "supp", "spray", "inhal", "eff", "granule", "hair", "infusion", "lotion",
              "nasal", "powder", "solu", "ear", "eye"]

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

DATE_MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
               "Dec"]


def read_table(name):
    rows = []
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            names, forms, strengths, weight = [p.strip() for p in line.split("|")]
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


class Generator:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.substances = read_table("substances.txt")
        self.combinations = read_table("combinations.txt")
        companies = read_companies()
        self.local = [c for c in companies if is_local(c)]
        self.foreign = [c for c in companies if not is_local(c)]
        # A market has a few large makers and a long tail; order the weights by a shuffle.
        self.local_w = self.zipf(self.local, 0.9, first=("ADWIA", "AMOUN"))
        self.foreign_w = self.zipf(self.foreign, 0.7)
        self.stems = set()
        self.trade_names = set()

    def zipf(self, names, power, first=()):
        order = list(range(len(names)))
        self.rng.shuffle(order)
        for prefix in first:
            i = next(k for k, n in enumerate(names) if n.startswith(prefix))
            order.remove(i)
            order.insert(0, i)
        weights = [0.0] * len(names)
        for rank, i in enumerate(order):
            weights[i] = 1.0 / (rank + 1) ** power
        return weights

    # ---- names -------------------------------------------------------------------------

    def brand_stem(self):
        cons = "BDFGKLMNPRSTVZ"
        vow = "AEIOU"
        tails = ["AX", "ON", "EX", "OL", "AN", "IN", "OR", "ARA", "ENA", "IX", "OVA", "ADE",
                 "URE", "IPA", "ERA", "AMID", "OVIN", "ALEX", "IDOR", "EFEN", "OMAX", "AZOL",
                 "IMET", "OFEN", "ACEF", "OPRIL", "ODEX", "IFLEX", "ESTA", "ILAN"]
        # Every letter starts some names, the way a register's alphabet fills up.
        firsts = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        weights = [6, 5, 7, 5, 4, 4, 3, 3, 3, 1, 4, 4, 6, 4, 3, 6, 0.4, 4, 6, 5, 2, 4, 1, 0.6,
                   0.6, 2]
        while True:
            first = self.rng.choices(firsts, weights)[0]
            if first in vow or first == "Y":
                s = first + self.rng.choice("LMNRSTVXZ") + self.rng.choice(vow)
            elif first == "Q":
                s = "QU" + self.rng.choice("AEIO")
            else:
                s = first + self.rng.choice(vow)
            for _ in range(self.rng.choice([1, 1, 2])):
                s += self.rng.choice(cons) + self.rng.choice(vow)
            s = s[:-1] + self.rng.choice(tails)
            low = s.lower()
            if re.search(r"(.)\1|(..)\2", s) or low in self.stems:
                continue
            if any(low.startswith(f) or f.startswith(low) for f in FAMOUS):
                continue
            self.stems.add(low)
            return s

    def styled_brand(self, stem):
        r = self.rng.random()
        if r < 0.55:
            return stem.title(), "title"
        if r < 0.95:
            return stem, "upper"
        return stem.lower(), "lower"

    # ---- strengths and forms ------------------------------------------------------------

    def strength_for(self, group, tokens):
        if group in "TEANH":
            pool = [t for t in tokens if "%" in t]
        elif group == "L":
            pool = [t for t in tokens if "/5ml" in t or "/ml" in t]
        elif group == "I":
            pool = [t for t in tokens if "mcg" in t or "/ml" in t or t.endswith("mg")]
        else:
            pool = [t for t in tokens if "%" not in t and "/5ml" not in t and "/ml" not in t]
        return self.rng.choice(pool) if pool else ""

    def write_strength(self, token, style):
        if not token:
            return ""
        r = self.rng.random()
        t = token
        if "mcg" in t and r < 0.08:
            t = t.replace("mcg", "\u00b5g")  # a few writers use the micro sign
        elif r < 0.25:
            t = re.sub(r"(\d)([a-zA-Z])", r"\1 \2", t, count=1)
        elif r < 0.32 and t.endswith("gm"):
            t = t[:-1]
        if "IU" in t and self.rng.random() < 0.3:
            t = t.replace("IU", "I.U.")
        if style == "upper":
            t = t.upper().replace("\u039c", "\u00b5")
        return t

    FORMS = {
        # group: [(form key, phrases, weight)]
        "O": [("tab", ["tab", "tabs", "Tab.", "f.c.tab", "F.C. Tabs", "tablets", "Tablets",
                       "s.r. tab", "e.c. tab", "chewable tab", "retard tab", "film coated tab"],
               6),
              ("cap", ["cap", "caps", "Cap.", "capsules", "Capsules", "hard gelatin cap",
                       "s.r. caps", "soft gelatin caps"], 3)],
        "F": [("eff", ["eff. tab", "Eff. Tabs", "effervescent tab", "eff. granules",
                       "Effervescent Sachets"], 1)],
        "L": [("syrup", ["syrup", "Syrup", "oral syrup"], 3),
              ("susp", ["susp", "Susp.", "oral susp.", "pd. for oral susp", "suspension",
                        "dry susp."], 3),
              ("drop", ["oral drops", "Drops", "paed. drops"], 1),
              ("solu", ["oral solution", "oral solu.", "Solution"], 1)],
        "G": [("granule", ["granules", "Granules", "granules sachets", "granule for susp"], 2),
              ("powder", ["powder", "oral powder", "Powder Sachets", "pd. sachets"], 1)],
        "P": [("amp", ["amp", "amp.", "Amp", "ampoules", "Ampoule", "i.m. amp", "i.v. amp"], 4),
              ("vial", ["vial", "Vial", "i.v. vial", "i.m./i.v. vial", "vial for inj",
                        "pd. for inj. vial", "lyophilized vial"], 4),
              ("inj", ["inj", "Inj.", "injection", "pref. syringe inj", "s.c. inj"], 2),
              ("infusion", ["i.v. infusion", "Infusion", "infusion bottle", "infusion bag"],
               1)],
        "T": [("cream", ["cream", "Cream", "top. cream", "vaginal cream"], 4),
              ("oint", ["oint", "oint.", "Ointment", "topical oint"], 3),
              ("gel", ["gel", "Gel", "topical gel", "emulgel"], 3),
              ("lotion", ["lotion", "Lotion", "skin lotion"], 1),
              ("spray", ["spray", "Spray", "topical spray"], 1),
              ("powder", ["dusting powder", "Powder"], 1),
              ("solu", ["topical solution", "top. solu.", "Solution", "scrub solu."], 1)],
        "H": [("hair", ["hair lotion", "Hair Lotion", "hair spray", "hair solution",
                        "hair shampoo", "anti-dandruff hair shampoo"], 1)],
        "E": [("eye", ["eye drops", "Eye Drops", "eye oint.", "Eye Gel", "eye/ear drops",
                       "ophthalmic eye drops"], 1)],
        "A": [("ear", ["ear drops", "Ear Drops", "otic ear drops"], 1)],
        "N": [("nasal", ["nasal spray", "Nasal Spray", "nasal drops", "paed. nasal drops",
                         "nasal gel"], 1)],
        "R": [("supp", ["supp", "supp.", "Supp", "suppositories", "ped. supp.",
                        "rectal supp", "vaginal supp."], 3),
              ("ovule", ["vaginal ovules", "ovules"], 1)],
        "I": [("inhal", ["inhaler", "Inhaler", "inhalation aerosol", "inhal. sol.",
                         "inhalation caps", "nebuliser solu."], 1)],
    }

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

    VAGINAL = ("conazole", "nystatin", "nidazole", "progesterone", "povidone", "clindamycin")

    def pick_form(self, groups, gx):
        options = []
        vaginal = any(v in gx.lower() for v in self.VAGINAL)
        for g in groups:
            for key, phrases, w in self.FORMS[g]:
                usable = [p for p in phrases if vaginal or ("vaginal" not in p and key != "ovule")]
                if usable:
                    options.append((g, key, usable, w))
        return self.rng.choices(options, [o[3] for o in options])[0]

    def style_phrase(self, phrase, style):
        if style == "upper" and self.rng.random() < 0.7:
            return phrase.upper()
        r = self.rng.random()
        if r < 0.1:
            return phrase.upper()
        if r < 0.18:
            return phrase.title()
        return phrase

    def trade_name(self, brand, style, strength, phrase, pack):
        r = self.rng.random()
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
        if self.rng.random() < 0.04:
            extra = self.rng.choice(["forte", "plus", "junior", "retard", "XR", "ped."])
            name = name.replace(brand, f"{brand} {extra.upper() if style == 'upper' else extra}",
                                1)
        return name

    # ---- the other cells ---------------------------------------------------------------

    def price(self, key):
        base = {"vial": 60, "infusion": 35, "inj": 40, "amp": 12, "inhal": 55, "eye": 18,
                "hair": 45}.get(key, 14)
        value = base * self.rng.lognormvariate(0, 0.9)
        r = self.rng.random()
        if r < 0.02:
            return "0"
        if r < 0.025:
            return ""
        if value > 300:
            value = round(value / 5) * 5
        if r < 0.045:
            return self.rng.choice(["{:.2f} LE", "{:.2f} L.E.", "{:.1f} LE", "{:.0f} L.E",
                                    "{:.2f}LE"]).format(value)
        if r < 0.35:
            return str(int(round(value)) or 1)
        if r < 0.5:
            return f"{round(value * 2) / 2:.1f}".replace(".0", "") if r < 0.4 else \
                f"{round(value, 1):.1f}"
        return f"{round(value * 4) / 4:.2f}"

    def year(self):
        # More registrations in later years, every year from 1983 to 2010 represented.
        return self.rng.choices(range(1983, 2011), [1 + (y - 1983) * 0.35 for y in
                                                    range(1983, 2011)])[0]

    def date(self, year):
        d, m = self.rng.randint(1, 28), self.rng.randint(1, 12)
        fmt = self.rng.choices(range(7), [50, 15, 10, 10, 5, 5, 5])[0]
        return [f"{d:02d}/{m:02d}/{year}", f"{d}/{m}/{year}", f"{year}-{m:02d}-{d:02d}",
                f"{d:02d}-{DATE_MONTHS[m - 1]}-{year}", f"{year}", f"{m:02d}/{year}",
                f"{d:02d}.{m:02d}.{year}"][fmt]

    def reg_id(self, year):
        n = (year - 1983) * 1500 + self.rng.randint(1, 1499) + 1000
        r = self.rng.random()
        if r < 0.85:
            return str(n)
        if r < 0.95:
            return f"{n}/{year}"
        return f"IMP-{n}"

    def companies(self):
        lic = self.rng.choices(["Local Manufacture", "Imported", "Under Licence",
                                "Toll Manufacture", "Imported Bulk"], [55, 20, 14, 7, 4])[0]
        local = self.rng.choices(self.local, self.local_w)[0]
        foreign = self.rng.choices(self.foreign, self.foreign_w)[0]
        if lic == "Local Manufacture":
            other = self.rng.choices(self.local, self.local_w)[0]
            return local, (other if self.rng.random() < 0.06 and other != local else ""), lic
        if lic == "Imported":
            return foreign, (local if self.rng.random() < 0.3 else ""), lic
        if lic == "Under Licence":
            return local, foreign, lic
        if lic == "Toll Manufacture":
            owner = self.rng.choices(self.local, self.local_w)[0]
            if self.rng.random() < 0.5:
                owner = foreign
            return (owner, local, lic) if owner != local else (foreign, local, lic)
        return foreign, local, lic

    # ---- products ----------------------------------------------------------------------

    def product(self, brand, style, gx, groups, strengths, company, colx, lic):
        g, key, phrases, _ = self.pick_form(groups, gx)
        strength = self.write_strength(self.strength_for(g, strengths), style)
        phrase = self.style_phrase(self.rng.choice(phrases), style)
        packs, units = self.PACKS[key]
        pak = self.rng.choice(packs)
        name = self.trade_name(brand, style, strength, phrase, pak)
        year = self.year()
        return {"TX": name, "GX": gx, "PX": self.price(key), "PakX": pak,
                "UT": self.rng.choice(units), "CX": company, "COLX": colx,
                "RX": self.date(year), "ID": self.reg_id(year), "LicTypeX": lic, "_key": key}

    def family(self, entry, gx):
        stem = self.brand_stem()
        brand, style = self.styled_brand(stem)
        company, colx, lic = self.companies()
        size = self.rng.choices([1, 2, 3, 4, 5, 6], [30, 30, 18, 11, 7, 4])[0]
        out = []
        for _ in range(size * 2):
            if len(out) == size:
                break
            p = self.product(brand, style, gx, entry["forms"], entry["strengths"], company,
                             colx, lic)
            if p["TX"] in self.trade_names or len(p["TX"].encode("cp1256")) > MAX_CELL:
                continue
            self.trade_names.add(p["TX"])
            out.append(p)
        return out

    def generic_name(self, entry):
        names = entry["names"]
        gx = names[0] if len(names) == 1 or self.rng.random() < 0.7 else \
            self.rng.choice(names[1:])
        r = self.rng.random()
        if r < 0.02:
            gx = gx[0].upper() + gx[1:]  # some entries are capitalised
        elif r < 0.025:
            gx = gx.upper()
        elif "+" in gx and r < 0.06 and len(gx.replace("+", " + ")) <= MAX_CELL:
            gx = gx.replace("+", " + ")
        return gx

    def products(self):
        singles, combos = self.substances, self.combinations
        sw = [e["weight"] for e in singles]
        cw = [e["weight"] for e in combos]
        out = []
        while len(out) < TARGET_PRODUCTS:
            r = self.rng.random()
            if r < 0.82:
                entry = self.rng.choices(singles, sw)[0]
            else:
                entry = self.rng.choices(combos, cw)[0]
            out += self.family(entry, self.generic_name(entry))
        return out[:TARGET_PRODUCTS]

    def odd_generic_names(self, rows):
        """Names a register accumulates by hand: exact 60/61-character combinations, stray
        plus signs, a trailing blank."""
        pool = ["retinol", "colecalciferol", "tocopherol", "ascorbic acid", "thiamine",
                "riboflavin", "pyridoxine", "nicotinamide", "biotin", "folic acid", "zinc",
                "calcium pantothenate", "cyanocobalamin", "magnesium oxide", "selenium",
                "copper", "iodine", "manganese", "lutein", "lycopene"]
        wanted = [60, 60, 60, 61, 61, 61]
        names = []
        tries = 0
        while wanted and tries < 200000:
            tries += 1
            k = self.rng.randint(3, 9)
            gx = "+".join(self.rng.sample(pool, k))
            if len(gx) == wanted[0] and gx not in names:
                names.append(gx)
                wanted.pop(0)
        assert not wanted, "could not build the 60/61-character names"
        names += ["paracetamol+caffeine+", "ascorbic acid+zinc+", "ibuprofen+",
                  "+ascorbic acid+zinc sulphate", "+thiamine+pyridoxine+cyanocobalamin",
                  "chlorphenamine maleate++pseudoephedrine hydrochloride",
                  "omeprazole ", "paracetamol ", "amlodipine "]
        taken = set()
        for gx in names:
            # Put each on a product of the same kind, so the row still reads sensibly.
            first = gx.strip("+ ").split("+")[0]
            fits = [i for i, p in enumerate(rows) if i not in taken and
                    p["GX"].lower().startswith(first) and
                    (p["GX"].count("+") >= 2) == (gx.count("+") >= 4)]
            if not fits:
                fits = [i for i, p in enumerate(rows) if i not in taken and
                        p["GX"].count("+") >= min(gx.count("+"), 2)]
            i = self.rng.choice(fits)
            taken.add(i)
            rows[i]["GX"] = gx

    def markers(self, rows):
        hospital = self.rng.sample(range(len(rows)), 360)
        for i in hospital:
            key = rows[i]["_key"]
            if key not in ("vial", "amp", "infusion", "inj") and self.rng.random() < 0.6:
                continue  # most hospital packs are injectables
            rows[i]["TX"] += self.rng.choice([" (Hospital)", " Hospital", " HOSPITAL",
                                              " hospital pack", " (Hospitals)",
                                              " Hospital Pack"])
        cancelled = self.rng.sample(range(len(rows)), 45)
        for i in cancelled:
            rows[i]["TX"] += self.rng.choice([" (Cancelled)", " CANCELLED", " cancelled",
                                              " Cancelled"])

    def quoting_cases(self, rows):
        # Commas and quotes that a spreadsheet would quote on export.
        for i in self.rng.sample(range(len(rows)), 6):
            rows[i]["TX"] = rows[i]["TX"].replace(" ", ", ", 1)
        for i in self.rng.sample(range(len(rows)), 4):
            parts = rows[i]["TX"].split(" ", 1)
            rows[i]["TX"] = f'{parts[0]} "new"' + (f" {parts[1]}" if len(parts) > 1 else "")

    def duplicates(self, rows):
        """Trade names on more than one row: re-registrations and second licences."""
        extra = []
        for count, n in ((2, 40), (3, 6)):
            for i in self.rng.sample(range(len(rows)), n):
                for _ in range(count - 1):
                    copy = dict(rows[i])
                    year = self.year()
                    copy["PX"] = self.price(copy["_key"])
                    copy["RX"] = self.date(year)
                    copy["ID"] = self.reg_id(year)
                    if self.rng.random() < 0.5:
                        copy["CX"], copy["COLX"], copy["LicTypeX"] = self.companies()
                    extra.append(copy)
        return extra

    def register(self):
        rows = self.products()
        self.odd_generic_names(rows)
        self.markers(rows)
        self.quoting_cases(rows)
        copies = self.duplicates(rows)
        self.rng.shuffle(rows)
        body, late = rows[:-LATE_ROWS], rows[-LATE_ROWS:]
        # Half the second registrations came late and stand far from the first.
        body += copies[::2]
        late += copies[1::2]
        self.rng.shuffle(late)
        body.sort(key=lambda p: (p["TX"].lower(), p["ID"]))
        rows = body + late
        # A few rows emptied when products were withdrawn.
        for at in (2711, 6034, 9458):
            rows.insert(at, {k: "" for k in HEADER})
        return rows


def write(rows, path):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\n")
    w.writerow(HEADER)
    for p in rows:
        w.writerow([p[k] for k in HEADER])
    data = buf.getvalue()
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(data)


def check(rows):
    for p in rows:
        for k in HEADER:
            assert len(p[k].encode("cp1256")) <= MAX_CELL, (k, p[k])
    assert len(rows) <= 13000
    names = [p["TX"] for p in rows if p["TX"]]
    for word in FORM_WORDS:
        assert any(word in n.lower() for n in names), word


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
    rows = Generator(seed=717).register()
    check(rows)
    write(rows, OUT)
    if "--stats" in sys.argv:
        stats(rows)


if __name__ == "__main__":
    main()
