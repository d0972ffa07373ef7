"""Builds every generated asset under assets/ from the generators beside this
file: pictures (SVG rendered by rsvg-convert, JPEG through ImageMagick), sound
effects and music (WAV written here, MP3 by lame), and the fonts copied from
their Debian packages. Rerun it after the content files change. The content is
always read from assets/settings; --out writes the files to another folder (the
freshness test builds into a temporary one and compares)."""

import argparse
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
# Where the built files go: ASSETS unless --out names another folder.
out_root = ASSETS
sys.path.insert(0, HERE)

import content as content_mod  # noqa: E402
import opacity  # noqa: E402

CONTENT_FOLDERS = ["being", "being_great", "ability", "position"]

FONTS = [
    # (file the game opens, installed font, licence file, Debian package)
    ("fonts/Lombardina Initial One.ttf", "/usr/share/fonts/truetype/fonts-oldstandard/OldStandard-Bold.ttf",
     "/usr/share/doc/fonts-oldstandard/copyright", "fonts-oldstandard"),
    ("fonts/conkordia.ttf", "/usr/share/fonts/truetype/paratype/PTN77F.ttf",
     "/usr/share/doc/fonts-paratype/copyright", "fonts-paratype"),
    ("fonts/BrushType-SemiBold.ttf", "/usr/share/fonts/truetype/vollkorn/Vollkorn-SemiBold.ttf",
     "/usr/share/doc/fonts-vollkorn/copyright", "fonts-vollkorn"),
]


def tool(name):
    # Some machines put a stand-in `convert` early on the PATH; the Debian one is the real tool.
    for candidate in ("/usr/bin/" + name,):
        if os.path.exists(candidate):
            return candidate
    found = shutil.which(name)
    if not found:
        sys.exit("build-assets: %s is missing; run tools/install-deps" % name)
    return found


# Every picture also comes at twice its size, as NAME@2x.EXT beside it: the game takes the
# twins on screens of more than 1.3 pixels per design unit, and the browser build ships only them.
def double_name(rel):
    stem, ext = os.path.splitext(rel)
    return stem + "@2x" + ext


def render_at(rel, svg_path, work, zoom):
    out = os.path.join(out_root, rel)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    key = hashlib.sha1(rel.encode()).hexdigest()[:12]
    png = os.path.join(work, key + ".png")
    subprocess.run([tool("rsvg-convert"), "-z", str(zoom), "-f", "png", "-o", png, svg_path], check=True)
    if rel.endswith(".png"):
        if zoom == 1:
            shutil.copyfile(png, out)
        else:
            # The doubled set is squeezed to a palette: it is most of the download.
            subprocess.run([tool("pngquant"), "--quality", "75-95", "--speed", "1", "--strip", "--force",
                            "--output", out, png], check=True)
    else:
        subprocess.run([tool("convert"), png, "-background", "#000000", "-flatten", "-strip",
                        "-sampling-factor", "4:2:0", "-quality", "88" if zoom == 1 else "82", out], check=True)


def render(job, work):
    rel, svg = job
    key = hashlib.sha1(rel.encode()).hexdigest()[:12]
    svg_path = os.path.join(work, key + ".svg")
    with open(svg_path, "w", encoding="utf-8") as fh:
        fh.write(svg)
    render_at(rel, svg_path, work, 1)
    render_at(double_name(rel), svg_path, work, 2)
    return rel


def pictures(content, keep_svg, only):
    import abilities
    import backgrounds
    import beings
    import interface
    import maps
    import positions
    import scenes

    jobs = []
    jobs += interface.all_pictures()
    jobs += backgrounds.all_pictures()
    jobs += beings.all_pictures(content)
    jobs += abilities.all_pictures(content)
    jobs += positions.all_pictures(content)
    jobs += maps.all_pictures()
    jobs += scenes.all_pictures(content)
    if only:
        jobs = [j for j in jobs if j[0].startswith(tuple(only))]
    else:
        # Pictures keyed by content ids: drop those of ids the content no longer defines.
        wanted = {j[0] for j in jobs} | {double_name(j[0]) for j in jobs}
        for folder in CONTENT_FOLDERS:
            built = os.path.join(out_root, folder)
            for name in os.listdir(built) if os.path.isdir(built) else []:
                rel = folder + "/" + name
                if rel not in wanted:
                    os.remove(os.path.join(out_root, rel))
                    print("build-assets: removed %s, no longer requested" % rel)
    work = keep_svg or tempfile.mkdtemp(prefix="ha-assets-")
    os.makedirs(work, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        done = list(pool.map(lambda j: render(j, work), jobs))
    if not keep_svg:
        shutil.rmtree(work)
    print("build-assets: %d pictures" % len(done))
    opacity.write(out_root, tool("identify"))


def sounds():
    import music
    import sounds as effects
    out = os.path.join(out_root, "sound")
    os.makedirs(out, exist_ok=True)
    effects.build(out)
    music.build(out, tool("sox"), tool("lame"))


def fonts():
    lines = []
    for rel, source, licence, package in FONTS:
        if not os.path.exists(source):
            sys.exit("build-assets: %s is missing; install the Debian package %s" % (source, package))
        dest = os.path.join(out_root, rel)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(source, dest)
        licence_dest = os.path.join(out_root, "fonts", package + ".copyright.txt")
        shutil.copyfile(licence, licence_dest)
        lines.append(rel)
    print("build-assets: %d fonts" % len(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("parts", nargs="*", default=["pictures", "sounds", "fonts"],
                        help="any of: pictures sounds fonts opacity (default: all but opacity, which "
                             "pictures writes; opacity alone writes only the table of opaque pictures)")
    parser.add_argument("--keep-svg", metavar="DIR", help="leave the intermediate SVG files in DIR")
    parser.add_argument("--only", action="append", metavar="PREFIX",
                        help="build only the pictures whose path starts with PREFIX (repeatable)")
    parser.add_argument("--out", metavar="DIR", help="write the files under DIR instead of assets/")
    args = parser.parse_args()
    global out_root
    if args.out:
        out_root = os.path.abspath(args.out)
        os.makedirs(out_root, exist_ok=True)
    content = content_mod.Content(ASSETS)
    if "fonts" in args.parts:
        fonts()
    if "pictures" in args.parts:
        pictures(content, args.keep_svg, args.only)
    if "opacity" in args.parts and "pictures" not in args.parts:
        opacity.write(out_root, tool("identify"))
    if "sounds" in args.parts:
        sounds()


if __name__ == "__main__":
    main()
