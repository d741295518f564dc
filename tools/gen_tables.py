#!/usr/bin/env python3
"""Generates the built-in colour tables and tone curves of the shader filters.

Colour tables: 16 x 16 x 16 entries of (R, G, B) bytes; the entry of levels (r, g, b)
sits at byte 3 * (g * 256 + b * 16 + r). Each grade is an affine colour mix of a smooth
per-level input curve f (f(0) = 0, f(1) = 1):

    out_c = black_c + red_c' * f(r) + rest_c * (w_c * f(g) + (1 - w_c) * f(b))

with red_c' = red_c - black_c and rest_c = white_c - red_c. So black, white and pure red
land exactly on their anchor colours, the grade is smooth in every direction (no noise,
no banding), and a table whose three channels share anchors and weights stays grey.

Tone curves: 256 entries of (R, G, B); each channel is a monotone cubic (Fritsch-Carlson)
through its knots, so it never overshoots, rounding keeps it non-decreasing, and the
knots are met exactly.

Usage: gen_tables.py [output directory]   (default: jni/filters/tables)
Writes color_tables.h and color_tables.cpp there.
"""

import math
import os
import sys

LEVELS = 16

# Share of the green input (against blue) in the rest of each output channel.
CHANNEL_GREEN_SHARE = (0.70, 0.85, 0.30)
# Luma split of green against blue: every output channel alike keeps a grey table grey.
GREY_GREEN_SHARE = 0.587 / (0.587 + 0.114)


def contrast_curve(strength):
    """Blend of the identity with smoothstep: an S-curve that keeps 0 and 1."""
    return lambda x: (1.0 - strength) * x + strength * x * x * (3.0 - 2.0 * x)


def gamma_curve(gamma):
    return lambda x: x ** gamma


# name, black, white, pure red, input curve, grey
COLOR_TABLES = (
    ("gVintage_ColorTable", (0, 26, 51), (255, 242, 214), (237, 60, 85), contrast_curve(0.30), False),
    ("gInstant_ColorTable", (0, 0, 0), (249, 244, 220), (226, 30, 15), contrast_curve(0.40), False),
    ("gBleach_ColorTable", (1, 1, 1), (250, 250, 250), (175, 51, 46), contrast_curve(0.50), False),
    ("gBlueCrush_ColorTable", (0, 0, 95), (243, 242, 194), (251, 61, 104), contrast_curve(0.35), False),
    ("gBWContrast_ColorTable", (1, 1, 1), (243, 243, 243), (86, 86, 86), contrast_curve(0.60), True),
    ("gPunch_ColorTable", (1, 0, 1), (252, 251, 252), (226, 35, 16), contrast_curve(0.70), False),
    ("gXProcess_ColorTable", (0, 0, 1), (252, 252, 252), (254, 50, 0), contrast_curve(0.60), False),
    ("gWashout_ColorTable", (49, 35, 51), (252, 242, 215), (226, 207, 180), gamma_curve(0.80), False),
    ("gWashoutColor_ColorTable", (39, 32, 40), (245, 242, 230), (245, 164, 146), gamma_curve(0.85), False),
)


def identity():
    return ((0, 0), (255, 255))


def same(knots):
    """One set of knots for all three channels."""
    return (knots, knots, knots)


# name, knots of red, green, blue as (input, output); input 0 -> 0 is always a knot.
TONE_CURVES = (
    ("curveRGB5",
     ((64, 68), (128, 130), (192, 196), (255, 255)),
     ((64, 44), (128, 102), (192, 170), (255, 250)),
     ((64, 44), (128, 102), (192, 170), (255, 250))),
    ("curveRGB7", *same(((64, 44), (128, 100), (192, 168), (255, 252)))),
    ("curveRGB8",
     ((64, 76), (128, 146), (192, 205), (255, 255)),
     ((64, 33), (128, 79), (192, 153), (255, 250)),
     ((64, 45), (128, 101), (192, 173), (255, 252))),
    ("curveRGB9",
     ((64, 52), (128, 132), (192, 205), (255, 255)),
     ((64, 56), (128, 128), (192, 200), (255, 253)),
     ((64, 60), (128, 124), (192, 190), (255, 250))),
    ("curveRGB10",
     ((64, 82), (128, 154), (192, 212), (255, 255)),
     identity(),
     identity()),
    ("curveRGB11",
     ((64, 74), (128, 140), (192, 200), (255, 255)),
     ((64, 70), (128, 134), (192, 196), (255, 254)),
     ((64, 64), (128, 124), (192, 186), (255, 250))),
    ("curveRGB12", *same(((64, 66), (128, 117), (192, 168), (255, 250)))),
    ("curveRGB13",
     ((64, 70), (128, 138), (192, 202), (255, 255)),
     ((64, 62), (128, 126), (192, 190), (255, 252)),
     ((64, 54), (128, 114), (192, 180), (255, 250))),
    ("curveRGB14",
     ((64, 54), (128, 116), (192, 182), (255, 250)),
     ((64, 62), (128, 126), (192, 192), (255, 253)),
     ((64, 74), (128, 142), (192, 204), (255, 255))),
    ("curveRGB16",
     ((64, 72), (128, 136), (192, 196), (255, 252)),
     ((64, 70), (128, 132), (192, 194), (255, 252)),
     ((64, 68), (128, 128), (192, 190), (255, 250))),
    ("curveRGB17", *same(((64, 30), (128, 78), (192, 150), (255, 253)))),
    ("curveRGB18",
     ((64, 16), (128, 87), (192, 184), (255, 255)),
     ((64, 19), (128, 90), (192, 187), (255, 255)),
     ((64, 20), (128, 101), (192, 206), (255, 255))),
)


def to_byte(value):
    return max(0, min(255, int(math.floor(value + 0.5))))


def color_table(black, white, red, curve, grey):
    shares = (GREY_GREEN_SHARE,) * 3 if grey else CHANNEL_GREEN_SHARE
    data = bytearray(LEVELS * LEVELS * LEVELS * 3)
    for g in range(LEVELS):
        for b in range(LEVELS):
            for r in range(LEVELS):
                fr, fg, fb = (curve(level / (LEVELS - 1)) for level in (r, g, b))
                at = 3 * (g * 256 + b * 16 + r)
                for c in range(3):
                    red_part = red[c] - black[c]
                    rest = white[c] - red[c]
                    mix = shares[c] * fg + (1.0 - shares[c]) * fb
                    data[at + c] = to_byte(black[c] + red_part * fr + rest * mix)
    return bytes(data)


def monotone_slopes(xs, ys):
    """Tangents of a monotone cubic Hermite curve through (xs, ys) (Fritsch-Carlson)."""
    n = len(xs)
    secants = [(ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]) for k in range(n - 1)]
    slopes = [0.0] * n
    slopes[0] = secants[0]
    slopes[-1] = secants[-1]
    for k in range(1, n - 1):
        a, b = secants[k - 1], secants[k]
        # Harmonic mean: never more than twice either secant, so no overshoot.
        slopes[k] = 0.0 if a <= 0.0 or b <= 0.0 else 2.0 * a * b / (a + b)
    for k in range(n - 1):
        s = secants[k]
        if s == 0.0:
            slopes[k] = slopes[k + 1] = 0.0
            continue
        alpha, beta = slopes[k] / s, slopes[k + 1] / s
        norm = alpha * alpha + beta * beta
        if norm > 9.0:
            tau = 3.0 / math.sqrt(norm)
            slopes[k] = tau * alpha * s
            slopes[k + 1] = tau * beta * s
    return slopes


def channel_curve(knots):
    """The 256 bytes of a monotone cubic through (0, 0) and the (input, output) knots."""
    xs = [0] + [x for x, _ in knots if x != 0]
    ys = [0] + [y for x, y in knots if x != 0]
    slopes = monotone_slopes(xs, ys)
    values = []
    for i in range(256):
        k = 0
        while k < len(xs) - 2 and i > xs[k + 1]:
            k += 1
        h = xs[k + 1] - xs[k]
        t = (i - xs[k]) / h
        h00 = (1 + 2 * t) * (1 - t) ** 2
        h10 = t * (1 - t) ** 2
        h01 = t * t * (3 - 2 * t)
        h11 = t * t * (t - 1)
        values.append(to_byte(h00 * ys[k] + h10 * h * slopes[k] + h01 * ys[k + 1] + h11 * h * slopes[k + 1]))
    return values


def tone_curve(channels):
    curves = [channel_curve(knots) for knots in channels]
    data = bytearray(768)
    for i in range(256):
        for c in range(3):
            data[3 * i + c] = curves[c][i]
    return bytes(data)


HEADER_NOTE = "// Generated by tools/gen_tables.py: do not edit.\n"


def emit_header(path):
    lines = [HEADER_NOTE,
             "// The built-in colour tables (16 x 16 x 16 RGB entries, entry (r, g, b) at byte\n"
             "// 3 * (g * 256 + b * 16 + r)) and tone curves (256 RGB entries, entry i at byte 3 * i),\n"
             "// exported as data. Uploaded as textures, a colour table is 256 x 16 RGB pixels and a\n"
             "// tone curve 256 x 1.\n",
             "#pragma once\n\n#include \"common/export.h\"\n\n",
             "constexpr int kColorTableSize = 12288;\n",
             "constexpr int kToneCurveSize = 768;\n\n"]
    for name, *_ in COLOR_TABLES:
        lines.append("extern RE_EXPORT const unsigned char %s[kColorTableSize];\n" % name)
    lines.append("\n")
    for name, *_ in TONE_CURVES:
        lines.append("extern RE_EXPORT const unsigned char %s[kToneCurveSize];\n" % name)
    with open(path, "w") as out:
        out.write("".join(lines))


def emit_array(out, name, size_name, data):
    out.write("const unsigned char %s[%s] = {\n" % (name, size_name))
    for at in range(0, len(data), 16):
        out.write("    " + ", ".join("%d" % v for v in data[at:at + 16]) + ",\n")
    out.write("};\n\n")


def emit_source(path):
    with open(path, "w") as out:
        out.write(HEADER_NOTE)
        out.write("#include \"tables/color_tables.h\"\n\n")
        for name, black, white, red, curve, grey in COLOR_TABLES:
            emit_array(out, name, "kColorTableSize", color_table(black, white, red, curve, grey))
        for name, *channels in TONE_CURVES:
            emit_array(out, name, "kToneCurveSize", tone_curve(channels))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "jni", "filters", "tables")
    emit_header(os.path.join(out_dir, "color_tables.h"))
    emit_source(os.path.join(out_dir, "color_tables.cpp"))


if __name__ == "__main__":
    main()
