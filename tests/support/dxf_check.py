#!/usr/bin/env python3
"""Reads the DXF files of schemes back with ezdxf, a reader of its own, and compares them with what the
test says the solution holds.

Usage: dxf_check.py EXPECTED.json

EXPECTED.json: {"files": [{"path": ..., "board": [w, h], "parts": [[left, bottom, right, top], ...],
"offcuts": [...], "trims": [...], "waste": [...], "leftovers": [...], "cuts": [[x1, y1, x2, y2], ...],
"texts": [...], "max_cuts": n}], in
millimetres, y up. "leftovers" are the off-cuts, trims and waste together, whichever layer each is on.
Every key but "path", "board" and "parts" may be left out; "texts" need only be among the file's texts as
a CAD program shows them: carets and \\U+XXXX decoded by ezdxf (a surrogate pair joined into its
character), then the %% codes of TEXT as AutoCAD's reference lists them. A text that switches underline,
overline or strike-through on is a difference of its own: the program's texts never do.
Exit code 0 when every file agrees, 1 with one line per difference on standard error, 2 when ezdxf is
missing.
"""

import json
import re
import sys

try:
    import ezdxf
except ImportError:
    print("python3-ezdxf is missing", file=sys.stderr)
    sys.exit(2)

try:
    from ezdxf.tools.text import caret_decode
except ImportError:
    caret_decode = None

LAYERS = ["BOARD", "PARTS", "OFFCUTS", "WASTE", "TRIM", "CUTS", "TEXT"]
# Micrometres: the files give three decimals.
TOLERANCE = 0.0005


# %%c, %%d, %%p: diameter, degree, plus-minus; %%%: a percent sign; %%nnn: the character of that number;
# %%k, %%o, %%u: strike-through, overline, underline on or off. ezdxf's own plain_text does not know
# "%%%", so the codes are read here as AutoCAD's reference describes them.
SYMBOLS = {"c": "\u2205", "d": "\u00b0", "p": "\u00b1", "%": "%"}
PERCENT_CODE = re.compile(r"%%(\d{3}|.)", re.DOTALL)


def shown_text(raw):
    """The text as a CAD program shows it, and whether it switches a line style."""
    text = caret_decode(raw) if caret_decode else raw
    text = ezdxf.decode_dxf_unicode(text)
    # \U+XXXX carries a UTF-16 code unit: a pair of them is one character beyond U+FFFF.
    text = text.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "replace")
    styled = False

    def replace(match):
        nonlocal styled
        code = match.group(1)
        if code.isdigit():
            return chr(int(code))
        if code.lower() in "kou":
            styled = True
            return ""
        return SYMBOLS.get(code.lower(), match.group(0))

    return PERCENT_CODE.sub(replace, text), styled


def rect_of(polyline, problems, where):
    if not polyline.is_closed:
        problems.append(f"{where}: a polyline on {polyline.dxf.layer} is not closed")
    points = [(v.dxf.location.x, v.dxf.location.y) for v in polyline.vertices]
    if len(points) != 4:
        problems.append(f"{where}: a polyline on {polyline.dxf.layer} has {len(points)} vertices")
        return None
    xs = sorted({round(x, 3) for x, _ in points})
    ys = sorted({round(y, 3) for _, y in points})
    if len(xs) != 2 or len(ys) != 2:
        problems.append(f"{where}: a polyline on {polyline.dxf.layer} is not an upright rectangle: {points}")
        return None
    return (xs[0], ys[0], xs[1], ys[1])


def rounded(rects):
    return sorted(tuple(round(v, 3) for v in r) for r in rects)


def same_rects(found, expected, what, problems, where):
    found = rounded(found)
    expected = rounded(expected)
    if len(found) != len(expected):
        problems.append(f"{where}: {len(found)} {what}, expected {len(expected)}")
        return
    for f, e in zip(found, expected):
        if any(abs(a - b) > TOLERANCE for a, b in zip(f, e)):
            problems.append(f"{where}: {what} {f} where {e} was expected")


def inside(a, b):
    """Whether the open interval (a0, a1) and (b0, b1) overlap."""
    return min(a[1], b[1]) - max(a[0], b[0]) > TOLERANCE


def check_cuts(lines, parts, board, limit, problems, where):
    if not lines:
        problems.append(f"{where}: no cut lines")
    if len(lines) > limit:
        problems.append(f"{where}: {len(lines)} cut lines, more than the {limit} cuts of the tree")
    for line in lines:
        (x1, y1), (x2, y2) = (line.dxf.start.x, line.dxf.start.y), (line.dxf.end.x, line.dxf.end.y)
        if abs(x1 - x2) > TOLERANCE and abs(y1 - y2) > TOLERANCE:
            problems.append(f"{where}: a cut line is not straight across: {(x1, y1, x2, y2)}")
            continue
        for x, y in ((x1, y1), (x2, y2)):
            if x < -TOLERANCE or y < -TOLERANCE or x > board[0] + TOLERANCE or y > board[1] + TOLERANCE:
                problems.append(f"{where}: a cut line leaves the board: {(x1, y1, x2, y2)}")
        # A cut runs between pieces, never through one.
        xs = (min(x1, x2), max(x1, x2))
        ys = (min(y1, y2), max(y1, y2))
        for left, bottom, right, top in parts:
            if abs(y1 - y2) <= TOLERANCE:
                crosses = bottom + TOLERANCE < y1 < top - TOLERANCE and inside(xs, (left, right))
            else:
                crosses = left + TOLERANCE < x1 < right - TOLERANCE and inside(ys, (bottom, top))
            if crosses:
                problems.append(f"{where}: the cut {(x1, y1, x2, y2)} runs through the part "
                                f"{(left, bottom, right, top)}")


def check_file(drawing, problems):
    where = drawing["path"]
    doc = ezdxf.readfile(drawing["path"])
    if doc.dxfversion != "AC1009":
        problems.append(f"{where}: version {doc.dxfversion}, not AC1009 (R12)")
    if doc.header.get("$INSUNITS") != 4:
        problems.append(f"{where}: $INSUNITS is {doc.header.get('$INSUNITS')}, not 4 (millimetres)")
    for layer in LAYERS:
        if not doc.layers.has_entry(layer):
            problems.append(f"{where}: the layer {layer} is missing")
    msp = doc.modelspace()
    if len(msp.query("LWPOLYLINE")):
        problems.append(f"{where}: LWPOLYLINE is not R12")

    by_layer = {layer: [] for layer in LAYERS}
    for polyline in msp.query("POLYLINE"):
        rect = rect_of(polyline, problems, where)
        if rect is None:
            continue
        if polyline.dxf.layer not in by_layer:
            problems.append(f"{where}: a polyline on the unknown layer {polyline.dxf.layer}")
            continue
        by_layer[polyline.dxf.layer].append(rect)

    width, height = drawing["board"]
    same_rects(by_layer["BOARD"], [(0, 0, width, height)], "board outlines", problems, where)
    same_rects(by_layer["PARTS"], drawing["parts"], "parts", problems, where)
    for key, layer in (("offcuts", "OFFCUTS"), ("trims", "TRIM"), ("waste", "WASTE")):
        if key in drawing:
            same_rects(by_layer[layer], drawing[key], key, problems, where)
    if "leftovers" in drawing:
        found = by_layer["OFFCUTS"] + by_layer["TRIM"] + by_layer["WASTE"]
        same_rects(found, drawing["leftovers"], "leftovers", problems, where)

    lines = [line for line in msp.query("LINE") if line.dxf.layer == "CUTS"]
    check_cuts(lines, drawing["parts"], (width, height), drawing.get("max_cuts", 10**9), problems, where)
    if "cuts" in drawing:
        # Either end first.
        found = [sorted([(line.dxf.start.x, line.dxf.start.y), (line.dxf.end.x, line.dxf.end.y)]) for line in lines]
        found = [(a[0], a[1], b[0], b[1]) for a, b in found]
        expected = [sorted([(c[0], c[1]), (c[2], c[3])]) for c in drawing["cuts"]]
        expected = [(a[0], a[1], b[0], b[1]) for a, b in expected]
        same_rects(found, expected, "cut lines", problems, where)

    texts = []
    for text in msp.query("TEXT"):
        if text.dxf.layer != "TEXT":
            problems.append(f"{where}: the text {text.dxf.text!r} is on the layer {text.dxf.layer}")
        shown, styled = shown_text(text.dxf.text)
        if styled:
            problems.append(f"{where}: the text {text.dxf.text!r} switches a line style on or off")
        texts.append(shown)
    for expected in drawing.get("texts", []):
        if expected not in texts:
            problems.append(f"{where}: the text {expected!r} is missing (texts: {texts[:12]})")


def main():
    with open(sys.argv[1], encoding="utf-8") as handle:
        expected = json.load(handle)
    problems = []
    for drawing in expected["files"]:
        try:
            check_file(drawing, problems)
        except (IOError, ezdxf.DXFError) as error:
            problems.append(f"{drawing['path']}: cannot be read: {error}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
