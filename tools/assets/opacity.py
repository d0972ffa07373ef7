"""The table of which pictures are wholly opaque, so that the game need not look at every
pixel of a picture it loads: assets/opacity.txt, one picture a line, its path under the
assets root and 1 (every pixel opaque) or 0."""

import concurrent.futures
import os
import struct
import subprocess

TABLE = "opacity.txt"
PICTURE_ENDINGS = (".png", ".jpg", ".jpeg")


def colour_type_says_opaque(path):
    """True or False when the PNG's header settles it; None when its pixels must be read."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    colour_type = data[25]
    if colour_type in (4, 6):
        return None
    # Grey, colour or a palette: opaque unless a transparency chunk comes before the pixels.
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"tRNS":
            return None
        if kind == b"IDAT":
            return True
        at += 12 + length
    return None


def is_opaque(path, identify):
    if path.lower().endswith((".jpg", ".jpeg")):
        return True
    settled = colour_type_says_opaque(path)
    if settled is not None:
        return settled
    answer = subprocess.run([identify, "-format", "%[opaque]", path], check=True, capture_output=True, text=True)
    return answer.stdout.strip().lower() == "true"


def write(assets, identify):
    pictures = []
    for folder, _, names in os.walk(assets):
        for name in names:
            if name.lower().endswith(PICTURE_ENDINGS):
                pictures.append(os.path.relpath(os.path.join(folder, name), assets).replace(os.sep, "/"))
    pictures.sort()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        opaque = list(pool.map(lambda rel: is_opaque(os.path.join(assets, rel), identify), pictures))
    with open(os.path.join(assets, TABLE), "w", encoding="utf-8") as fh:
        fh.write("# Written by tools/assets/build-assets: 1 when every pixel of the picture is opaque.\n")
        for rel, flag in zip(pictures, opaque):
            fh.write("%s %d\n" % (rel, 1 if flag else 0))
    print("build-assets: %d pictures in %s, %d opaque" % (len(pictures), TABLE, sum(opaque)))
