"""Reads the game's content files the way the game does (attribute values by
position), so the pictures follow whatever beings, abilities and cells exist."""

import os
import re
import sys
import xml.etree.ElementTree as ET

BEING_FIELDS = ["number", "id", "side", "type", "kind", "move", "health", "attack", "defense", "luck",
                "morale", "speed", "firstAbilityId", "firstAddonId", "secondAbilityId", "secondAddonId",
                "reserved"]
ABILITY_FIELDS = ["number", "id", "influence", "type", "purpose", "tactic", "element", "power",
                  "powerSpread", "duration", "chance", "effect"]
POSITION_FIELDS = ["id", "type", "abilityId"]
NUMERIC = {"number", "id", "health", "attack", "defense", "luck", "morale", "speed", "firstAbilityId",
           "firstAddonId", "secondAbilityId", "secondAddonId", "reserved", "power", "powerSpread",
           "duration", "chance", "abilityId"}


def _records(path, tag, fields):
    out = {}
    if not os.path.exists(path):
        print("build-assets: %s is missing; its pictures are skipped" % path, file=sys.stderr)
        return out
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as err:
        print("build-assets: %s does not parse (%s); its pictures are skipped" % (path, err), file=sys.stderr)
        return out
    for el in root.iter(tag):
        values = list(el.attrib.values())
        if len(values) < len(fields):
            print("build-assets: %s: a <%s> has %d attributes, %d expected; skipped"
                  % (path, tag, len(values), len(fields)), file=sys.stderr)
            continue
        rec = {}
        for name, value in zip(fields, values):
            if name in NUMERIC:
                try:
                    rec[name] = float(value) if "." in value else int(value)
                except ValueError:
                    rec[name] = -1
            else:
                rec[name] = value
        out[int(rec["id"])] = rec
    return out


def _notes(path, tag, id_index):
    """The short note the content author writes after each element names its role
    ("archer", "snareTrap"); the pictures use it to choose what to draw."""
    notes = {}
    if not os.path.exists(path):
        return notes
    with open(path, encoding="utf-8") as fh:
        raw = fh.read()
    for m in re.finditer(r"<%s\b([^>]*)/>[ \t]*<!--\s*(.*?)\s*-->" % tag, raw):
        values = re.findall(r'="([^"]*)"', m.group(1))
        if len(values) > id_index:
            try:
                notes[int(values[id_index])] = m.group(2)
            except ValueError:
                pass
    return notes


def _maps(path):
    maps, notes = {}, {}
    if not os.path.exists(path):
        return maps
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return maps
    for el in root.iter("map"):
        values = list(el.attrib.values())
        if len(values) < 2:
            continue
        cells = [600] * 63
        for pos in el.iter("pos"):
            v = list(pos.attrib.values())
            if len(v) >= 3:
                col, row, kind = int(v[0]), int(v[1]), int(v[2])
                if 0 <= col <= 6 and 0 <= row <= 8:
                    cells[col * 9 + row] = kind
        maps[int(values[1])] = cells
    return maps


def _strings(path):
    names = {}
    if not os.path.exists(path):
        return names
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return names
    for el in root.iter("string"):
        v = list(el.attrib.values())
        if len(v) >= 4:
            try:
                names[int(v[0])] = {"ru": v[1], "en": v[2], "by": v[3]}
            except ValueError:
                pass
    return names


class Content:
    def __init__(self, assets_dir):
        settings = os.path.join(assets_dir, "settings")
        self.beings = _records(os.path.join(settings, "beings.xml"), "being", BEING_FIELDS)
        self.abilities = _records(os.path.join(settings, "abilities.xml"), "ability", ABILITY_FIELDS)
        self.positions = _records(os.path.join(settings, "positions.xml"), "position", POSITION_FIELDS)
        self.maps = _maps(os.path.join(settings, "maps.xml"))
        self.strings = _strings(os.path.join(settings, "strings.xml"))
        self.notes = {}
        for file, tag, id_index in (("beings.xml", "being", 1), ("abilities.xml", "ability", 1),
                                    ("positions.xml", "position", 0)):
            self.notes.update(_notes(os.path.join(settings, file), tag, id_index))

    def role(self, content_id):
        """The role word of a record: its note, else its English name, lower-cased."""
        note = self.notes.get(content_id) or self.name(content_id)
        return note.split(":")[0].strip()

    def name(self, content_id):
        entry = self.strings.get(content_id)
        return entry["en"] if entry else ""

    def text(self, content_id):
        entry = self.strings.get(content_id)
        return entry["en"] if entry else ""

    def trap_abilities(self):
        return sorted(a for a, r in self.abilities.items() if r["type"] in ("trap", "badcell"))

    def drawn_positions(self):
        return sorted(p for p, r in self.positions.items() if r["type"] != "nothing")

    def abilities_of(self, being):
        ids = [being.get("firstAbilityId", -1), being.get("secondAbilityId", -1),
               being.get("firstAddonId", -1), being.get("secondAddonId", -1)]
        return [self.abilities[i] for i in ids if i in self.abilities]
