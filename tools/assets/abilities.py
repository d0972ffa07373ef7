"""Ability icons ("ability/ability_%d.png", 88 x 88): the ground shows the
element, the rim whether it helps or harms, the pictogram what it does, and two
corner badges its reach (tactic) and its targets (purpose); a lasting effect
carries an hourglass with its number of turns."""

import sys

import glyphs
import palette as P
from svg import Defs, circle, document, f, group, line, path, poly, rect, regular, shade, star, text, LABEL_FONT

SIZE = 88

# What each known ability shows: the pictogram and its options.
ROLE_GLYPHS = {
    "swordStrike": ("sword", {}), "shieldBash": ("shield", {}), "knockback": ("push", {}),
    "arrowShot": ("arrow", {}), "aimedShot": ("arrow", {"angle": 90}), "spearThrust": ("two_stage", {}),
    "brace": ("shield", {"c": "#5a84c8"}), "holyLight": ("rays", {}), "healingPrayer": ("hands", {}),
    "piercingBolt": ("pierce", {}), "crossbowShot": ("bolt", {}), "holyBlade": ("sword", {"glow": "#fff27a"}),
    "callToArms": ("banner", {"c": "#2d5ca8"}), "lanceCharge": ("spear", {"lance": True}),
    "guard": ("shield", {"c": "#e0b64a", "trim": "#2d5ca8"}), "royalBlade": ("sword", {"hilt": "#ffd84a", "crown": True}),
    "bannerOfHope": ("banner", {"c": "#e0b64a"}), "fireBolt": ("flame", {"bolt": True}), "fireball": ("fireball", {}),
    "staffStrike": ("staff", {}), "flurry": ("two_swords", {}), "huntingArrow": ("arrow", {"fletch": "#5ac05a", "angle": 15}),
    "snareTrap": ("snare", {}), "halberdChop": ("spear", {"halberd": True}), "hook": ("hook", {}),
    "lightning": ("lightning", {}), "blink": ("teleport", {}), "talonSweep": ("claws", {"color": "#ffe27a", "sweep": True}),
    "dive": ("dive", {}), "massHealing": ("heart", {"many": True}), "purify": ("sparkle_drop", {}),
    "frostBolt": ("snowflake", {}), "icePrison": ("ice_block", {}), "lullaby": ("note", {}),
    "balladOfFortune": ("clover", {}), "warblade": ("sword", {"great": True, "angle": 0}), "command": ("trumpet", {}),
    "harpoon": ("spear", {"trident": True}), "wavePush": ("wave", {}), "skyLance": ("wing_lance", {}),
    "swiftWings": ("boot_wing", {}), "falconTalons": ("claws", {"color": "#e8b030"}),
    "blindingSwoop": ("eye", {"crossed": True}), "acidFlask": ("flask", {}),
    "healingDraught": ("flask", {"liquid": "#ff4a6a"}), "brandOfFaith": ("cross", {"flaming": True}),
    "judgment": ("scales", {}), "mindSpark": ("mind_spark", {}), "mirrorImage": ("mirror", {"two": True}),
    "crushingFist": ("fist", {}), "stoneSkin": ("shield", {"stone": True}), "swordOfLight": ("sword", {"c": "#fffbe0", "rays": True}),
    "resurrection": ("ankh", {}), "mirrorShield": ("reflect", {}), "guardianWard": ("eye", {}),
    "branchLash": ("branch", {}), "thornBark": ("thorns", {}), "cleaver": ("axe", {"cleaver": True}),
    "bloodlust": ("blood_sword", {}), "rustyKnife": ("dagger", {"rusty": True}), "spikedPit": ("spikes", {}),
    "boneBlade": ("sword", {"bone": True}), "shieldOfBones": ("shield", {"bone": True}), "clubSmash": ("axe", {"club": True}),
    "regeneration": ("cycle", {}), "boneArrow": ("arrow", {"bone": True}), "blackArrow": ("arrow", {"black": True}),
    "rottingBite": ("teeth", {"color": "#d8e0a0"}), "clutchingHands": ("hand", {"c": "#b8bfa6"}),
    "chillingTouch": ("hand", {"c": "#cfe6ff", "frost": True}), "weakness": ("sword", {"broken": True, "c": "#c8ccd4"}),
    "haunt": ("ghost_face", {}), "bloodDrain": ("teeth", {"drop": True}), "bloodFeast": ("drop", {"plus": True}),
    "hypnosis": ("eye", {"spiral": True}), "savageClaws": ("claws", {}), "frenzy": ("two_swords", {"c": "#e08080"}),
    "kissOfPain": ("lips", {}), "charm": ("heart", {"chain": True, "c": "#e060a0"}),
    "deathBolt": ("skull", {"bolt": True, "eyes": "#8fff5a"}), "raiseSkeleton": ("grave_hand", {}),
    "fangs": ("teeth", {"fangs": True}), "screech": ("sound_waves", {}), "shadowBlade": ("shadow_blade", {}),
    "deathMark": ("skull", {"mark": True}), "doomBlade": ("sword", {"jagged": True, "c": "#c85050"}),
    "hellfire": ("burst", {"c": "#ff5a1a"}), "fireSpit": ("drop", {"c": "#ff8a1a"}), "confusion": ("question", {}),
    "harpyTalons": ("claws", {"color": "#c8a0ff"}), "gale": ("tornado", {}), "tentacleLash": ("tentacle", {}),
    "dragUnder": ("tentacle", {"pull": True}), "drowningGrip": ("hand", {"c": "#7aa89a"}),
    "mireCurse": ("boot_wing", {"slow": True}), "poisonedDagger": ("dagger", {"poison": True}),
    "shadowStep": ("footsteps", {}), "hexBolt": ("hex_star", {}), "covenCurse": ("frog", {}),
    "fireBreath": ("flame", {"c": "#ff5a1a"}), "houndBite": ("teeth", {"color": "#ffe8c0"}),
    "soulTouch": ("hand", {"c": "#d0c0ff", "soul": True}), "unmaking": ("broken_star", {}), "deathWail": ("sound_waves", {}),
    "wailOfDespair": ("tear", {}), "stoneClaws": ("claws", {"color": "#b8b2a8"}), "unholyFlame": ("flame", {"green": True}),
    "scapegoat": ("swap", {}), "plagueCloud": ("cloud_skull", {}), "festeringTouch": ("hand", {"green": True}),
    "gore": ("horn", {}), "bullCharge": ("horns_charge", {}), "rageCurse": ("angry", {}),
    "fireLash": ("whip", {}),
    "brambles": ("thorns", {}), "holySpring": ("drop", {"c": "#8ad8ff", "plus": True}), "embers": ("flame", {}),
    "bog": ("cloud_skull", {}), "shrine": ("cross", {}),
    "luckMarker": ("luck_marker", {}), "moraleMarker": ("morale_marker", {}),
}

# A pictogram for an ability no role above names, by what it does.
TYPE_GLYPHS = {
    "health": "sword", "attack": "blood_sword", "defense": "shield", "luck": "clover", "speed": "boot_wing",
    "recovery": "trumpet", "teleport": "teleport", "discarding": "push", "fate": "hourglass", "submission": "chain",
    "pass": "zz", "blocking": "lock", "freezing": "ice_block", "supervision": "eye", "madness": "spiral",
    "call": "grave_hand", "reflection": "reflect", "trap": "snare", "transform": "frog", "fade": "footsteps",
    "doubleattack": "two_swords", "rebuff": "thorns", "morale": "banner", "storm": "storm", "redirection": "question",
    "pulling": "pull", "perforator": "pierce", "effect": "star", "clone": "mirror", "resurrection": "ankh",
    "badcell": "cloud_skull", "disenchantneg": "sparkle_drop", "disenchantpos": "broken_star", "conversion": "swap",
    "uncontrolled": "angry", "explosion": "burst", "twostage": "two_stage",
}


def glyph_of(ability, content):
    role = content.role(ability["id"])
    if role in ROLE_GLYPHS:
        return ROLE_GLYPHS[role]
    if ability["type"] == "health" and ability.get("power", 0) > 0:
        return ("heart", {"plus": True})
    return (TYPE_GLYPHS.get(ability["type"], "star"), {})


def tactic_badge(tactic):
    ink = "#1a0e08"
    if tactic == "near":
        return path("M-5 5 L4 -4 M2 -6 L6 -2", stroke=ink, stroke_width=2.4, stroke_linecap="round")
    if tactic == "far":
        return (line(-5, 5, 4, -4, stroke=ink, stroke_width=1.8) +
                poly([(6, -6), (1, -4.5), (4.5, -1)], fill=ink) + line(-5, 5, -6, 1, stroke=ink, stroke_width=1.4) +
                line(-5, 5, -1, 6, stroke=ink, stroke_width=1.4))
    if tactic == "magic":
        return poly(star(0, 0, 6.5, 2.6, 5), fill=ink)
    if tactic == "self":
        return circle(0, -3, 2.6, fill=ink) + path("M-4.5 6 C-4.5 0 4.5 0 4.5 6 Z", fill=ink)
    return circle(0, 0, 5.5, fill="none", stroke=ink, stroke_width=1.8) + circle(0, 0, 1.8, fill=ink)


def purpose_badge(purpose):
    ink = "#1a0e08"
    if purpose == "dotted":
        return circle(0, 0, 5, fill="none", stroke=ink, stroke_width=1.8) + circle(0, 0, 1.8, fill=ink)
    if purpose == "neighbor":
        return circle(0, 0, 1.8, fill=ink) + "".join(circle(x, y, 1.5, fill=ink) for x, y in regular(0, 0, 5.5, 8))
    if purpose == "massive":
        return poly(star(0, 0, 6.5, 3, 8), fill=ink)
    if purpose == "position":
        return rect(-5, -5, 10, 10, 1.5, fill="none", stroke=ink, stroke_width=1.8) + rect(-1.6, -1.6, 3.2, 3.2, 0,
                                                                                            fill=ink)
    return circle(0, -3, 2.6, fill=ink) + path("M-4.5 6 C-4.5 0 4.5 0 4.5 6 Z", fill=ink)


def icon(ability, content):
    defs = Defs()
    return document(SIZE, SIZE, icon_body(ability, content, defs), defs)


def icon_body(ability, content, defs, with_badges=True):
    """The icon drawn in an 88 x 88 box; rules pages reuse it."""
    light, dark = P.ELEMENTS.get(ability.get("element"), P.ELEMENTS["notheing"])
    rim_light, rim_dark = P.INFLUENCE_RIM.get(ability.get("influence"), P.INFLUENCE_RIM["negative"])
    rim = defs.linear([(0, shade(rim_light, 0.3)), (0.5, rim_light), (1, rim_dark)], 0, 0, 1, 1)
    ground = defs.radial([(0, shade(light, 0.15)), (0.6, light), (1, dark)], cy=0.42, r=0.62)
    body = rect(1, 1, SIZE - 2, SIZE - 2, 14, fill=rim)
    body += rect(6, 6, SIZE - 12, SIZE - 12, 10, fill=ground)
    body += rect(6, 6, SIZE - 12, SIZE - 12, 10, fill="none", stroke="#000000", stroke_opacity=0.5, stroke_width=1.5)
    glow = defs.radial([(0, "#ffffff", 0.35), (1, "#ffffff", 0)], r=0.45)
    body += circle(44, 44, 30, fill=glow)
    name, options = glyph_of(ability, content)
    pict = glyphs.draw(name, **options)
    body += group(pict, transform="translate(44 45) scale(0.9) translate(-44 -44)", filter=defs.shadow(0, 1.5, 1.4, 0.6))
    if with_badges:
        chip = defs.linear([(0, "#fff6d8"), (1, "#d8c08a")])
        for (cx, cy), badge in (((15, 15), tactic_badge(ability.get("tactic"))),
                                ((73, 73), purpose_badge(ability.get("purpose")))):
            body += circle(cx, cy, 10, fill=chip, stroke="#1a0e08", stroke_width=1.3)
            body += group(badge, transform="translate(%s %s)" % (f(cx), f(cy)))
        turns = ability.get("duration", 0)
        if isinstance(turns, (int, float)) and turns > 0:
            body += circle(15, 73, 10, fill=chip, stroke="#1a0e08", stroke_width=1.3)
            body += text(15, 78.5, "%d" % turns, 14, family=LABEL_FONT, fill="#1a0e08")
            body += path("M21 64 h6 l-3 4 l3 4 h-6 l3 -4 z", fill="#1a0e08", transform="translate(2 -2)")
    return body


def all_pictures(content):
    out = []
    seen = {}
    for ability_id in sorted(content.abilities):
        ability = content.abilities[ability_id]
        key = (glyph_of(ability, content)[0], repr(sorted(glyph_of(ability, content)[1].items())),
               ability.get("element"), ability.get("influence"), ability.get("tactic"), ability.get("purpose"),
               ability.get("duration"))
        if key in seen:
            print("build-assets: abilities %d and %d would look alike; give one its own pictogram"
                  % (seen[key], ability_id), file=sys.stderr)
        seen[key] = ability_id
        out.append(("ability/ability_%d.png" % ability_id, icon(ability, content)))
    return out
