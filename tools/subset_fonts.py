#!/usr/bin/python3
"""Cuts the interface fonts down to the characters the game draws.

usage: subset_fonts.py RESOURCES_DIR OUT_DIR

Reads RESOURCES_DIR/fonts.xml (which font files each style draws from, for
which languages, and which characters every face keeps whatever the texts)
and RESOURCES_DIR/language.xml (the texts), and writes into OUT_DIR one
subset file per face with the face's kept ranges plus every character of
the texts of the languages it serves, and OUT_DIR/manifest.txt. The
manifest's first line names the hash of the two resource files the subsets
were made from; the game uses the subsets only when its own resources hash
the same, and reads the full fonts otherwise (see core/InterfaceFonts.h).
"""
import os
import sys
import xml.etree.ElementTree as ET

import logging

from fontTools import subset
from fontTools.ttLib import TTFont


def sources_hash(resources):
    """FNV-1a, 64 bits, over language.xml, a zero byte, then fonts.xml."""
    h = 0xCBF29CE484222325
    data = b""
    for name in ("language.xml", "fonts.xml"):
        with open(os.path.join(resources, name), "rb") as f:
            data += f.read() + (b"\0" if name == "language.xml" else b"")
    for byte in data:
        h ^= byte
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def ranges(text):
    """ "0020-007E 20AC" -> the code points."""
    out = set()
    for part in text.split():
        lo, _, hi = part.partition("-")
        out.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    return out


def texts_by_language(path):
    """language -> every text of that language; "" -> the base texts."""
    root = ET.parse(path).getroot()
    texts = {"": []}
    for entry in root.iter("text"):
        texts[""].append(entry.get("value", ""))
        for child in entry:
            texts.setdefault(child.tag, []).append(child.text or "")
    return texts


def subset_face(face, texts, all_languages, covered, out_dir):
    source, index, name = face.get("file"), int(face.get("index", "0")), face.get("subset")
    languages = face.get("languages", "").split()
    wanted = ranges(face.get("keep", ""))
    for lang in [""] + (languages or all_languages):
        for text in texts.get(lang, []):
            wanted.update(ord(c) for c in text if c not in "\n\r\t")
    font = TTFont(source, fontNumber=index, lazy=False)
    cmap = font.getBestCmap()
    kept = sorted(c for c in wanted - covered if c in cmap)
    if not languages:
        covered.update(kept)
    options = subset.Options()
    options.layout_features = ["kern"]  # the layout reads nothing else
    options.name_IDs = ["*"]            # keep the copyright and licence records
    options.notdef_outline = True       # a missing letter shows as a box
    options.hinting = False             # stb_truetype does not hint
    options.desubroutinize = True       # smaller once compressed
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=kept)
    subsetter.subset(font)
    target = os.path.join(out_dir, name)
    font.save(target)
    return "%s from %s#%d: %d characters, %d glyphs, %d bytes (the source: %d bytes)" % (
        name, source, index, len(kept), len(font.getGlyphOrder()), os.path.getsize(target),
        os.path.getsize(source))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    resources, out_dir = sys.argv[1], sys.argv[2]
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are of no use here
    os.makedirs(out_dir, exist_ok=True)
    texts = texts_by_language(os.path.join(resources, "language.xml"))
    all_languages = [lang for lang in texts if lang]
    lines = ["sources " + sources_hash(resources)]
    for style in ET.parse(os.path.join(resources, "fonts.xml")).getroot().iter("style"):
        covered = set()  # kept by an earlier face that serves every language: it always wins
        for face in style.iter("face"):
            lines.append(subset_face(face, texts, all_languages, covered, out_dir))
    with open(os.path.join(out_dir, "manifest.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
