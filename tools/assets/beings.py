"""The beings: a token for the board ("being/being_%d.png", one cell) and a
portrait for the information panel ("being_great/being_great_%d.jpg"). Each
role has its own figure; a being whose role is not known here is drawn from
its record (body kind, way of moving, the tactic of its first ability)."""

import figures
import palette as P
from svg import Defs, Rng, circle, document, embed, ellipse, f, group, hsl, path, poly, rect, shade, star

CELL = 88
PORTRAIT = (232, 208)

H, A = P.HUMANS, P.AFOUL
STEEL = "#aeb8c4"

ROLES_BASE = {
    # ---- the humans: blues and golds
    "sergeant": dict(body="armor", color=H["main"], hat="kettle", beard="#6a4a2a", right="sword",
                     left="shield:round/chevron"),
    "archer": dict(body="tunic", color="#3a78b8", hat="hood:#2c5a8a", right="", left="bow", leg_color="#5a4a32"),
    "spearman": dict(body="armor", color="#2a4e8a", hat="kettle", right="spear", left="shield:tower/cross"),
    "priest": dict(body="robe", color="#f2eee2", trim=H["trim"], hat="mitre:#f2eee2", right="staff:#fff3b0/cross",
                   left="book:#2d5ca8", beard="#d8d0c0"),
    "crossbowman": dict(body="tunic", color="#4a6a9a", hat="kettle", right="", left="crossbow", beard="#4a3a2a"),
    "paladin": dict(body="armor", color="#f0f0f4", trim=H["trim"], hat="greathelm", right="sword:#fff6b0",
                    left="shield:kite/sun", cape="#2d5ca8", aura="#fff0a0"),
    "knight": dict(body="armor", color=H["main"], hat="helm:#d8303a", right="lance", left="shield:kite/lion",
                   bulk=1.1),
    "prince": dict(body="tunic", color="#3a64c8", trim=H["trim"], hat="circlet", hair="#e8c060", right="rapier",
                   left="", cape="#c8303a"),
    "battleMage": dict(body="robe", color="#1d3f7a", trim="#ff9a3a", hat="circlet:#ff8a2a", hair="#8a4a2a",
                       right="staff:#ff8a2a/flame", left="flame", beard="#8a4a2a", cape="#b8502a"),
    "monk": dict(body="robe", color="#8a6a42", trim="#e0c080", hat="", hair="#5a3a1a", right="staff:#c0a070/none",
                 left=""),
    "ranger": dict(body="tunic", color="#3a6a3a", trim=H["trim"], hat="hood:#2a5030", right="dagger", left="bow:#5a3a1a",
                   cape="#2a4a2a"),
    "halberdier": dict(body="armor", color="#3a5aa0", hat="kettle", right="halberd", left="", beard="#8a5a2a"),
    "courtWizard": dict(body="robe", color="#2d4ea8", trim="#bfe0ff", hat="wizard:#1d3a88", beard="#f0f0f0",
                        right="staff:#9ad8ff/bolt", left=""),
    "abbess": dict(body="robe", color="#2a2a3a", trim="#f4f0e8", hat="wimple", right="staff:#fff3b0/cross",
                   left="book:#e0b64a"),
    "sorceress": dict(body="dress", color="#5a8ad8", trim="#dff4ff", hair="#f0e0a0", long_hair=True,
                      right="staff:#bfeaff/crystal", left="orb:#bfeaff"),
    "bard": dict(body="tunic", color="#6a4ab0", trim=H["trim"], hat="feather:#3a2a80", right="", left="lute",
                 hair="#8a5a2a"),
    "duke": dict(body="armor", color="#1d3f7a", trim=H["trim"], hat="coronet:#a82a3a", right="greatsword", left="",
                 beard="#5a3a1a", cape="#1d3f7a", bulk=1.1),
    "mariner": dict(body="tunic", color="#2a6a9a", trim="#f0f0f0", hat="cap:#c8303a", beard="#6a4a2a", right="harpoon",
                    left=""),
    "illusionist": dict(body="robe", color="#6a3aa8", trim="#e0b64a", hat="mask:#f0e6d0", hair="#2a1a3a",
                        right="mirror", left="orb:#e0a0ff"),
    "inquisitor": dict(body="robe", color="#3a2a2a", trim="#c8303a", hat="wide:#1a1412", right="mace",
                       left="book:#c8303a"),
    "alchemist": dict(body="robe", color="#4a7a5a", trim=H["trim"], hat="goggles:#6a4a2a", beard="#c0a080",
                      right="flask:#7ae05a", left="flask:#ff6a8a"),
    "angel": dict(body="dress", color="#f8f4ea", trim=H["trim"], hair="#f0d070", long_hair=True, hat="halo",
                  wings="feather", right="sword:#fff6b0", left="", aura="#fff4c0"),
    "hermit": dict(body="robe", color="#7a6a52", trim="#c0b090", hat="hood:#6a5a42", beard="#f0f0f0",
                   right="staff:#ffe890/lantern", left=""),
    "stoneGolem": dict(body="rock", head="rock", skin="#9a948a", color="#8a847a", arm_color="#8a847a",
                       leg_color="#7a746a", bulk=1.35, right="", left="", eyes="#7ad0ff"),
    "gryphonRider": dict(form="quadruped", head="eagle", color="#b8863a", neck="#f4f0e6", tail="lion", feet="talon",
                         wings=True, wing_color="#d8b070",
                         rider=dict(body="armor", color=H["main"], hat="helm:#e0b64a", right="spear", left="")),
    "pegasusKnight": dict(form="quadruped", head="horse", color="#f4f2ee", mane="#a8c8f0", tail="horse", feet="hoof",
                          wings=True, wing_color="#ffffff",
                          rider=dict(body="armor", color="#3a78c8", hair="#f0d070", long_hair=True, hat="circlet",
                                     right="spear", left="")),
    "royalFalcon": dict(form="bird", kind="falcon", color="#8a5a2a", wing="#a8743a", head="#6a4a2a", hood="#2d5ca8",
                        plume="#e0b64a"),
    "forestWarden": dict(form="tree", color="#6a4a2a", leaf="#3f8a3a", eyes="#f4ff9a"),
    # ---- the afoul: reds, purples and bile greens
    "orcWarlord": dict(head="orc", skin="#6a9a3a", body="armor", color="#5a2a2a", trim="#b8a040", hat="horned:#4a4a50",
                       plate="#7a7470", right="cleaver", left="shield:round/skull", shield_color="#7a1a1a", bulk=1.2),
    "goblin": dict(head="goblin", skin="#8ab84a", body="rags", color="#6a4a2a", right="dagger", left="", size=0.8),
    "skeletonWarrior": dict(head="skull", body="ribs", right="sword", left="shield:round/skull",
                            shield_color="#5a1a2a", leg_color="#eae2c8", eyes="#ff4030"),
    "troll": dict(head="orc", skin="#5a7a5a", body="rags", color="#5a4a3a", right="club", left="", bulk=1.35,
                  hair="#3a4a2a", eyes="#ffd030"),
    "skeletonArcher": dict(head="skull", body="ribs", right="", left="bow:#3a2a2a", leg_color="#eae2c8",
                           hat="hood:#4a1a2a", eyes="#ff4030"),
    "zombie": dict(skin="#9ab08a", body="rags", color="#4a5a3a", right="", left="", hair="#2a2a1a", eyes="#c8ff5a",
                   glow_eyes=True),
    "ghost": dict(form="ghost", color="#cfe6ff", eyes="#7af0ff", chain=True),
    "vampire": dict(skin="#e8e0e8", body="tunic", color="#2a1a2a", trim="#c8202a", hair="#101010", cape="#8a1020",
                    wings="bat", wing_color="#3a1a2a", right="", left="", eyes="#ff2020", glow_eyes=True),
    "werewolf": dict(head="wolf", skin="#6a5a4a", body="rags", color="#4a3a2a", right="claws", left="claws", bulk=1.15,
                     legs="hooves", leg_color="#6a5a4a"),
    "succubus": dict(head="demon", skin="#b86ab8", body="dress", color="#5a1a4a", trim="#ff6ab0", hair="#2a0a2a",
                     long_hair=True, hat="horns:#2a0a2a", wings="bat", wing_color="#6a2a5a", right="", left="",
                     eyes="#ffe04a", tail="#b86ab8"),
    "necromancer": dict(body="robe", color="#2a1a3a", trim="#8fbf3a", hat="cowl:#1a1028", faceless=True,
                        right="staff:#8fff5a/skull", left="orb:#8fff5a", aura="#6a3a8a"),
    "giantBat": dict(form="bird", kind="bat", color="#4a2a3a"),
    "darkPrince": dict(body="armor", color="#2a1a2a", trim="#b82a3a", hat="crown:#b82a3a", hair="#101010", plate="#5a4a5a",
                       skin="#d8d0d8", right="darkblade", left="", cape="#5b2a78", eyes="#c050ff", glow_eyes=True),
    "demonOverlord": dict(head="demon", skin="#b83020", body="armor", color="#4a0f15", trim="#ff8a2a",
                          hat="horns:#1a0a0a", wings="bat", wing_color="#5a1010", right="flameblade", left="", plate="#8a2a1a",
                          bulk=1.3, tail="#b83020", legs="hooves", aura="#ff5a20"),
    "imp": dict(head="demon", skin="#d8482a", body="tunic", color="#8a1a1a", hat="horns:#2a0a0a", wings="bat",
                wing_color="#8a2a1a", right="flame", left="", size=0.78, tail="#d8482a"),
    "harpy": dict(head="bird", skin="#c89a7a", body="dress", color="#6a3a5a", hair="#3a1a2a", long_hair=True,
                  wings="dark", wing_color="#5a4a5a", legs="talons", right="claws", left="claws", eyes="#ffd030"),
    "kraken": dict(form="kraken", color="#7a2a6a"),
    "drowned": dict(skin="#7aa89a", body="rags", color="#2a4a4a", hair="#2a5a3a", right="trident", left="",
                    eyes="#9affea", glow_eyes=True),
    "assassin": dict(body="tunic", color="#2a1a1e", trim="#8a1a2a", hat="cowl:#1a1014", faceless=True,
                     right="dagger:poison", left="dagger", cape="#3a1a22"),
    "swampHag": dict(skin="#8aa86a", body="robe", color="#3a4a2a", trim="#a8c84a", hat="witch:#2a3a1a",
                     hair="#c8c8c0", long_hair=True, right="staff:#a8ff5a/crook", left="", eyes="#d8ff4a",
                     glow_eyes=True),
    "hellhound": dict(form="quadruped", head="hound", color="#3a1a14", flames=True, eyes="#ffb020", tail="brush"),
    "wraith": dict(body="robe", ghost=True, color="#2a2a40", trim="#5a5a8a", hat="cowl:#1a1a2a", faceless=True,
                   right="scythe", left="", aura="#6a7aff"),
    "banshee": dict(body="dress", ghost=True, color="#a8c0d8", trim="#e0f0ff", skin="#dfe8f0", hair="#e8f0f8",
                    long_hair=True, right="", left="", eyes="#2a3a5a", aura="#9ad0ff"),
    "gargoyle": dict(head="demon", skin="#7a7670", body="rock", color="#6a6660", arm_color="#6a6660",
                     leg_color="#5a5650", hat="horns:#4a4640", wings="stone", right="claws", left="claws",
                     eyes="#ff5a2a", bulk=1.15),
    "cultist": dict(body="robe", color="#7a1a1e", trim="#e0b64a", hat="cowl:#5a0e14", faceless=True,
                    right="dagger", left="candle"),
    "plagueBearer": dict(body="robe", color="#3a3a2a", trim="#8fbf3a", hat="beak:#2a2a1e", right="censer", left="",
                         cape="#2a2a1e"),
    "minotaur": dict(head="bull", skin="#6a3a22", body="rags", color="#5a2a1a", right="axe", left="", bulk=1.3,
                     legs="hooves", leg_color="#6a3a22"),
    "furySpirit": dict(body="dress", ghost=True, color="#d8401a", trim="#ffd030", skin="#ffb08a", hair="#ff6a1a",
                       long_hair=True, right="whip", left="", eyes="#fff06a", glow_eyes=True, aura="#ff6a2a"),
    "risenSkeleton": dict(head="skull", body="ribs", right="sword", left="", leg_color="#eae2c8", eyes="#8fff5a",
                          size=0.85, aura="#6aff3a"),
}

# Beings only a mission fields: each grown out of the being it was, and marked as more by a
# crown, an aura, colours or splinters of its own.
ROLES = dict(
    ROLES_BASE,
    risenArchdemon=dict(ROLES_BASE["demonOverlord"], skin="#5a4a58", color="#1a1420", trim="#9ad8ff",
                        wing_color="#2a2030", plate="#3a3444", tail="#5a4a58", aura="#7ad8ff", crown="#c8e8ff",
                        shards="#b8c4d0", eyes="#bff4ff", glow_eyes=True),
    gateMarshal=dict(ROLES_BASE["prince"], body="armor", color="#3a64c8", plate="#c8ccd4", hat="helm:#e0b64a",
                     right="greatsword", left="shield:tower/lion", cape="#c8303a", bulk=1.15, aura="#fff0a0"),
    elderTroll=dict(ROLES_BASE["troll"], skin="#46624a", color="#3a2e22", bulk=1.5, hair="#6a6a5a",
                    beard="#6a6a5a", crown="#8a7a5a", eyes="#ff8a20"),
    ancientVampire=dict(ROLES_BASE["vampire"], skin="#d8d0e8", color="#1a0a1a", trim="#e0b64a", hair="#e8e8f0",
                        cape="#5a0818", crown="#e0b64a", aura="#c8202a", bulk=1.1),
    chiefRanger=dict(ROLES_BASE["ranger"], color="#2a5a2a", hat="hood:#1a3a20", beard="#8a8a7a", right="sword",
                     cape="#5a3a1a", aura="#bfe89a"),
    springAbbess=dict(ROLES_BASE["abbess"], color="#e8f0f8", trim="#6ab8e8", hat="halo", aura="#9ad8ff",
                      right="staff:#bfeaff/crystal"),
)


def fallback(record, content):
    """A figure for a being no role above describes, chosen from what it is and does."""
    kind, move = record.get("kind"), record.get("move")
    if kind == "bird":
        return dict(form="bird", kind="falcon", color="#6a6a6a")
    if kind == "beast":
        return dict(form="quadruped", head="hound", color="#6a5a4a", wings=(move == "fly"))
    tactic = ""
    first = content.abilities.get(record.get("firstAbilityId"))
    if first:
        tactic = first.get("tactic", "")
    spec = dict(body="robe" if tactic == "magic" else "armor",
                right={"far": "", "magic": "staff"}.get(tactic, "sword"),
                left="bow" if tactic == "far" else "")
    if record.get("type") == "undead":
        spec.update(head="skull", body="ribs")
    if record.get("type") == "ghost":
        spec.update(ghost=True, body="robe")
    if move == "fly":
        spec["wings"] = "feather" if record.get("side") == "humans" else "bat"
    if kind == "female":
        spec.update(hair="#8a5a2a", long_hair=True, body="dress")
    return spec


def spec_of(being_id, content):
    record = content.beings[being_id]
    return ROLES.get(content.role(being_id)) or fallback(record, content)


def side_of(record):
    return P.AFOUL if record.get("side") == "afoul" else P.HUMANS


def token(being_id, content):
    defs = Defs()
    return document(CELL, CELL, token_body(being_id, content, defs), defs)


def token_body(being_id, content, defs):
    """The token drawn in an 88 x 88 box; rules pages and scenes reuse it."""
    record = content.beings[being_id]
    side = side_of(record)
    inner = defs.radial([(0, shade(side["light"], 0.45)), (0.75, side["main"]), (1, side["dark"])], cy=0.4, r=0.62)
    rim = defs.linear([(0, shade(side["trim"], 0.4)), (0.5, side["trim"]), (1, side["trim_dark"])], 0, 0, 1, 1)
    body = circle(44, 44, 43, fill=rim)
    body += circle(44, 44, 38.5, fill=inner)
    body += circle(44, 44, 38.5, fill="none", stroke="#000000", stroke_opacity=0.45, stroke_width=1.4)
    if record.get("side") == "afoul":
        body += circle(44, 44, 41, fill="none", stroke=P.AFOUL["purple"], stroke_width=1.2)
    body += ellipse(44, 76, 24, 5, fill="#000000", fill_opacity=0.3)
    figure = figures.draw(spec_of(being_id, content), side)
    body += embed(-3, -4, 94, 94, (0, 0, 100, 100), group(figure, filter=defs.shadow(0, 1.2, 1.2, 0.5)))
    return body


def portrait(being_id, content):
    record = content.beings[being_id]
    side = side_of(record)
    w, h = PORTRAIT
    defs = Defs()
    rng = Rng(being_id)
    if record.get("side") == "afoul":
        sky = defs.linear([(0, "#1a0814"), (0.55, "#6a1420"), (1, "#e0602a")])
        land, far = "#1e0e12", "#3a1420"
    else:
        sky = defs.linear([(0, "#2a4a8a"), (0.6, "#8ab8e8"), (1, "#f4e2a8")])
        land, far = "#2e4a2a", "#5a7a6a"
    body = rect(0, 0, w, h, 0, fill=sky)
    if record.get("side") == "afoul":
        body += circle(rng.uniform(150, 200), 40, 18, fill="#f0e0c0", opacity=0.85)
        for k in range(4):
            x = rng.uniform(10, 220)
            body += path("M%s 150 L%s %s L%s 150 Z" % (f(x - 8), f(x), f(rng.uniform(70, 110)), f(x + 8)), fill=far)
    else:
        body += circle(rng.uniform(160, 200), 42, 16, fill="#fff4c8", opacity=0.9)
        x = rng.uniform(150, 190)
        body += (rect(x, 96, 30, 54, 0, fill=far) + rect(x - 8, 84, 12, 66, 0, fill=far) +
                 rect(x + 28, 88, 12, 62, 0, fill=far) +
                 poly([(x - 10, 84), (x - 2, 66), (x + 6, 84)], fill=shade(far, -0.2)) +
                 poly([(x + 26, 88), (x + 34, 70), (x + 42, 88)], fill=shade(far, -0.2)))
    body += path("M0 150 C60 134 140 160 232 140 V208 H0 Z", fill=far, opacity=0.8)
    body += path("M0 172 C80 156 150 176 232 164 V208 H0 Z", fill=land)
    glow = defs.radial([(0, side["light"], 0.5), (1, side["light"], 0)], r=0.5)
    body += ellipse(116, 120, 100, 90, fill=glow)
    spec = spec_of(being_id, content)
    # A rider sits above the figure box's top, so mounted beings are drawn a little smaller.
    x, y, size = (21, 14, 190) if spec.get("rider") else (6, 6, 220)
    body += embed(x, y, size, size, (0, 0, 100, 100), group(figures.draw(spec, side), filter=defs.shadow(0, 2, 2, 0.6)))
    gold = defs.linear([(0, "#fff0b0"), (0.5, side["trim"]), (1, side["trim_dark"])], 0, 0, 1, 1)
    body += rect(3, 3, w - 6, h - 6, 8, fill="none", stroke=gold, stroke_width=6)
    body += rect(9, 9, w - 18, h - 18, 5, fill="none", stroke="#000000", stroke_opacity=0.5, stroke_width=1.5)
    return document(w, h, body, defs)


def all_pictures(content):
    out = []
    for being_id in sorted(content.beings):
        out.append(("being/being_%d.png" % being_id, token(being_id, content)))
        out.append(("being_great/being_great_%d.jpg" % being_id, portrait(being_id, content)))
    return out
