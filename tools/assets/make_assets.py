#!/usr/bin/python3
"""Draws every picture of the app and packs the atlases.

Writes assets/Images/*.png (pictures loaded by file name: the big backgrounds)
and assets/sprites/{splash,common,game}.{plist,png} (sheets plus XML property
list atlases), and the desktop icons packaging/icons/hicolor/NxN/apps/spades.png. The output is committed; rerun this only to change the look.
Every run gives the same bytes: fixed seeds, no timestamps, fixed packing order.

Needs Pillow (Debian: python3-pil, for /usr/bin/python3) and the Anton font
in assets/fonts/ (scripts/setup.sh puts it there).

    /usr/bin/python3 tools/assets/make_assets.py [--out DIR]
"""

import argparse
import math
import os
import random
import sys

try:
    from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont
except ImportError:
    sys.exit("make_assets.py needs Pillow: apt-get install python3-pil, then run it with /usr/bin/python3")

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FONT_ANTON = os.path.join(ROOT, "assets", "fonts", "Anton-Regular.ttf")

SS = 4  # pictures are drawn this many times larger, then reduced: smooth edges without a renderer
PAD = 2  # pixels between frames in a sheet

# Palette of the look.
FELT = (0x1E, 0x5E, 0x3A)
FELT_EDGE = (0x12, 0x3D, 0x26)
FELT_DARK = (0x17, 0x4B, 0x2E)
FELT_DARK_EDGE = (0x0C, 0x2B, 0x1A)
WALNUT = (0x3B, 0x2A, 0x20)
WALNUT_DEEP = (0x24, 0x19, 0x13)
GOLD = (0xC9, 0xA2, 0x27)
GOLD_LIGHT = (0xF2, 0xC1, 0x4E)
GLOW = (0xF2, 0xC1, 0x4E)
CREAM = (0xF4, 0xEB, 0xD0)
CREAM_LIGHT = (0xFB, 0xF6, 0xE6)
CREAM_PRESSED = (0xE2, 0xD6, 0xB3)
CREAM_EDGE = (0xB9, 0xA5, 0x76)
BUTTON_LINE = (0x6E, 0x57, 0x3B)
CARD_WHITE = (0xFF, 0xFF, 0xFF)
CARD_BORDER = (0xB8, 0xB8, 0xB8)
SUIT_RED = (0x88, 0x24, 0x3A)
SUIT_BLACK = (0x07, 0x07, 0x07)

PANEL_ALPHA = round(255 * 0.85)
OVERLAY_ALPHA = round(255 * 0.45)


# ---------------------------------------------------------------- drawing kit


class Canvas:
    """An RGBA picture drawn at SS times its size; `picture()` reduces it."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))

    def mask(self):
        return Image.new("L", self.img.size, 0)

    def fill(self, mask, paint):
        """Replaces the pixels under the mask by a colour or a same-size picture."""
        if isinstance(paint, tuple) and len(paint) == 3:
            paint = paint + (255,)
        self.img.paste(paint, (0, 0), mask)

    def over(self, layer):
        """Lays a same-size RGBA layer over the picture."""
        self.img = Image.alpha_composite(self.img, layer)

    def picture(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def px(v):
    return int(round(v * SS))


def rrect(mask, box, radii, value=255):
    """Rounded rectangle in picture pixels; radii is one number or (tl, tr, br, bl)."""
    if not isinstance(radii, (tuple, list)):
        radii = (radii,) * 4
    x0, y0, x1, y1 = (px(v) for v in box)
    x1, y1 = x1 - 1, y1 - 1
    d = ImageDraw.Draw(mask)
    d.rectangle((x0, y0, x1, y1), fill=value)
    tl, tr, br, bl = (px(r) for r in radii)
    corners = ((tl, (x0, y0), 180), (tr, (x1 - 2 * tr, y0), 270), (br, (x1 - 2 * br, y1 - 2 * br), 0),
               (bl, (x0, y1 - 2 * bl), 90))
    for r, (cx, cy), start in corners:
        if r <= 0:
            continue
        # Clear the corner's square, then put back the quarter of the circle.
        sx = cx if start in (180, 90) else cx + r
        sy = cy if start in (180, 270) else cy + r
        d.rectangle((sx, sy, sx + r, sy + r), fill=0)
        d.pieslice((cx, cy, cx + 2 * r, cy + 2 * r), start, start + 90, fill=value)
    return mask


def ellipse(mask, box, value=255):
    ImageDraw.Draw(mask).ellipse(tuple(px(v) for v in box), fill=value)
    return mask


def polygon(mask, points, value=255, grow=0):
    """A filled polygon; grow > 0 widens it by that many picture pixels all round."""
    pts = [(px(x), px(y)) for x, y in points]
    d = ImageDraw.Draw(mask)
    d.polygon(pts, fill=value)
    if grow > 0:
        d.line(pts + [pts[0]], fill=value, width=2 * px(grow), joint="curve")
        for x, y in pts:
            d.ellipse((x - px(grow), y - px(grow), x + px(grow), y + px(grow)), fill=value)
    return mask


def ring(outer, inner):
    """The part of `outer` not covered by `inner`."""
    return ImageChops.subtract(outer, inner)


def vertical_gradient(size, top, bottom):
    w, h = size
    column = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top + (255,), bottom + (255,))))
    return column.resize((w, h), Image.NEAREST)


def shadow_layer(mask, offset, blur, alpha):
    """A soft black shadow of the mask, moved by offset (picture pixels)."""
    shifted = Image.new("L", mask.size, 0)
    shifted.paste(mask, (px(offset[0]), px(offset[1])))
    shifted = shifted.filter(ImageFilter.GaussianBlur(px(blur)))
    shifted = shifted.point(lambda v: v * alpha // 255)
    layer = Image.new("RGBA", mask.size, (0, 0, 0, 0))
    layer.putalpha(shifted)
    return layer


def tint_layer(mask, colour, alpha=255):
    layer = Image.new("RGBA", mask.size, colour + (0,))
    layer.putalpha(mask.point(lambda v: v * alpha // 255))
    return layer


def font(size):
    if not os.path.isfile(FONT_ANTON):
        sys.exit("missing %s: run scripts/setup.sh first" % FONT_ANTON)
    return ImageFont.truetype(FONT_ANTON, px(size))


def text_masks(canvas, text, size, centre, stroke):
    """Masks of a text line and of its outline, centred on a point (picture pixels)."""
    f = font(size)
    probe = ImageDraw.Draw(canvas.mask())
    x0, y0, x1, y1 = probe.textbbox((0, 0), text, font=f, stroke_width=px(stroke))
    ox = px(centre[0]) - (x0 + x1) // 2
    oy = px(centre[1]) - (y0 + y1) // 2
    body = canvas.mask()
    ImageDraw.Draw(body).text((ox, oy), text, font=f, fill=255)
    outline = canvas.mask()
    ImageDraw.Draw(outline).text((ox, oy), text, font=f, fill=255, stroke_width=px(stroke), stroke_fill=255)
    return body, outline


def fit_text_size(text, width, height, stroke):
    """The largest font size (picture pixels) whose line fits the box."""
    size = height
    while size > 4:
        f = ImageFont.truetype(FONT_ANTON, px(size))
        x0, y0, x1, y1 = ImageDraw.Draw(Image.new("L", (1, 1))).textbbox(
            (0, 0), text, font=f, stroke_width=px(stroke))
        if x1 - x0 <= px(width) and y1 - y0 <= px(height):
            return size
        size -= 1
    return size


# ---------------------------------------------------------------- suit shapes


def heart_points(n=180):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((x, y))
    return pts


def bezier(p0, c, p1, n=24):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1]) for t in (i / n for i in range(n))]


def stem_points(cx, top, bottom, half_base):
    """A stem that flares out to its foot with concave sides."""
    left = bezier((cx - half_base * 0.2, top), (cx - half_base * 0.15, bottom - (bottom - top) * 0.2),
                  (cx - half_base, bottom))
    right = bezier((cx + half_base, bottom), (cx + half_base * 0.15, bottom - (bottom - top) * 0.2),
                   (cx + half_base * 0.2, top))
    return left + [(cx - half_base, bottom), (cx + half_base, bottom)] + right


def suit_shapes(suit):
    """A list of (kind, data) parts in an arbitrary unit space."""
    if suit == "h":
        return [("poly", heart_points())]
    if suit == "d":
        top, right, bottom, left = (0, -16), (12, 0), (0, 16), (-12, 0)
        pts = (bezier(top, (4.8, -6.2), right) + bezier(right, (4.8, 6.2), bottom) + bezier(bottom, (-4.8, 6.2), left) +
               bezier(left, (-4.8, -6.2), top))
        return [("poly", pts)]
    if suit == "s":
        body = [(x, -y - 3) for x, y in heart_points()]
        return [("poly", body), ("poly", stem_points(0, -1, 19, 7))]
    if suit == "c":
        r = 7.2
        return [("circle", (0, -9, r)), ("circle", (-8.3, 3.2, r)), ("circle", (8.3, 3.2, r)),
                ("poly", [(-4, -3), (4, -3), (5, 4), (-5, 4)]), ("poly", stem_points(0, 1, 19, 6.5))]
    raise ValueError(suit)


def shape_bounds(parts):
    xs, ys = [], []
    for kind, data in parts:
        if kind == "poly":
            xs += [p[0] for p in data]
            ys += [p[1] for p in data]
        else:
            x, y, r = data
            xs += [x - r, x + r]
            ys += [y - r, y + r]
    return min(xs), min(ys), max(xs), max(ys)


def suit_mask(canvas, suit, box, grow=0):
    """The suit shape fitted (keeping its aspect) and centred in box (picture pixels),
    widened by grow picture pixels for an outline."""
    parts = suit_shapes(suit)
    x0, y0, x1, y1 = shape_bounds(parts)
    bw, bh = box[2] - box[0], box[3] - box[1]
    k = min(bw / (x1 - x0), bh / (y1 - y0))
    ox = box[0] + (bw - (x1 - x0) * k) / 2 - x0 * k
    oy = box[1] + (bh - (y1 - y0) * k) / 2 - y0 * k
    m = canvas.mask()
    for kind, data in parts:
        if kind == "poly":
            polygon(m, [(ox + x * k, oy + y * k) for x, y in data], grow=grow)
        else:
            x, y, r = data
            rr = r * k + grow
            ellipse(m, (ox + x * k - rr, oy + y * k - rr, ox + x * k + rr, oy + y * k + rr))
    return m


# ---------------------------------------------------------------- felt


def felt(w, h, centre_colour, edge_colour, seed, amp=4):
    """Felt: a radial vignette from the centre colour to the edge colour with faint noise."""
    g = Image.radial_gradient("L").resize((w, h), Image.BICUBIC)
    curve = [min(255, int(255 * max(0.0, (v / 255.0 - 0.35) / 0.65) ** 1.6)) for v in range(256)]
    img = Image.composite(Image.new("RGB", (w, h), edge_colour), Image.new("RGB", (w, h), centre_colour),
                          g.point(curve))
    nw, nh = (w + 1) // 2, (h + 1) // 2
    data = random.Random(seed).getrandbits(nw * nh * 8).to_bytes(nw * nh, "little")
    levels = [128 + (v * (2 * amp + 1)) // 256 - amp for v in range(256)]
    noise = Image.frombytes("L", (nw, nh), data).point(levels).resize((w, h), Image.BICUBIC)
    return ImageChops.add(img, Image.merge("RGB", (noise, noise, noise)), 1.0, -128)


# ---------------------------------------------------------------- pictures


def card_body_box():
    return (0, 0, 112, 145)  # leaves 2 px at the right and bottom for the shadow


def card_face():
    c = Canvas(114, 147)
    r = 114 * 0.08
    body = rrect(c.mask(), card_body_box(), r)
    c.over(shadow_layer(body, (1.2, 1.5), 0.9, 70))
    c.fill(body, CARD_BORDER)
    inner = rrect(c.mask(), (1, 1, 111, 144), r - 1)
    c.fill(inner, CARD_WHITE)
    return c


def draw_card():
    return card_face().picture()


def draw_card_overlay():
    """The face under the greyed overlay, whole: a disabled item shows this picture instead of its face,
    so a see-through overlay alone would let the felt and the cards beneath show through."""
    c = card_face()
    c.over(tint_layer(rrect(c.mask(), card_body_box(), 114 * 0.08), (0, 0, 0), OVERLAY_ALPHA))
    return c.picture()


def draw_pip(suit):
    c = Canvas(90, 90)
    colour = SUIT_RED if suit in "dh" else SUIT_BLACK
    c.fill(suit_mask(c, suit, (5, 5, 85, 85)), colour)
    return c.picture()


def panel(c, box, radius, glow=False):
    """Walnut plate with a gold rim, 85 % opaque; optionally with a warm inner glow."""
    outer = rrect(c.mask(), box, radius)
    c.over(shadow_layer(outer, (0, 1.5), 2, 60))
    c.fill(outer, GLOW if glow else GOLD)
    inner_box = (box[0] + 2, box[1] + 2, box[2] - 2, box[3] - 2)
    inner = rrect(c.mask(), inner_box, radius - 2)
    c.fill(inner, WALNUT + (PANEL_ALPHA,))
    # A darker band just inside the rim gives the plate some depth.
    band = ring(inner, rrect(c.mask(), (inner_box[0] + 3, inner_box[1] + 3, inner_box[2] - 3, inner_box[3] - 3),
                             radius - 5))
    c.over(tint_layer(band.filter(ImageFilter.GaussianBlur(px(1.5))), WALNUT_DEEP, 120))
    if glow:
        edge = ring(inner, rrect(c.mask(), (inner_box[0] + 6, inner_box[1] + 6, inner_box[2] - 6, inner_box[3] - 6),
                                 radius - 8))
        soft = ImageChops.multiply(edge.filter(ImageFilter.GaussianBlur(px(6))), inner)
        c.over(tint_layer(soft, GLOW, 230))
    return inner


def draw_frame():
    c = Canvas(150, 150)
    panel(c, (1, 0, 149, 148), 16)
    return c.picture()


def card_spot(c, box):
    """The faint place on a seat plate where the seat's played card lands."""
    spot = rrect(c.mask(), box, 10)
    c.over(tint_layer(spot, (0, 0, 0), 55))
    rim = ring(spot, rrect(c.mask(), (box[0] + 1, box[1] + 1, box[2] - 1, box[3] - 1), 9))
    c.over(tint_layer(rim, GOLD, 70))


def draw_plate_side(glow):
    c = Canvas(200, 330)
    panel(c, (1, 0, 199, 328), 18, glow)
    card_spot(c, (13, 12.5, 141, 177.5))
    return c.picture()


def draw_plate_across(glow):
    c = Canvas(360, 200)
    panel(c, (1, 0, 359, 198), 18, glow)
    card_spot(c, (12.6, 13, 140.6, 178))
    return c.picture()


def button_face(c, shape_mask, pressed):
    """Cream face inside a thin brown line; the normal face stands on a 3 px darker edge."""
    c.over(shadow_layer(shape_mask, (0, 0.8), 0.8, 50))
    c.fill(shape_mask, BUTTON_LINE)
    inside = ImageChops.multiply(shape_mask, rrect_like(c, shape_mask, 1))
    if pressed:
        c.fill(inside, CREAM_PRESSED)
        # Pushed in: a soft shade along the top instead of the edge below.
        top = ImageChops.subtract(inside, shift(inside, 0, 2.5))
        c.over(tint_layer(top.filter(ImageFilter.GaussianBlur(px(1.2))), (0x8A, 0x76, 0x50), 110))
    else:
        c.fill(inside, CREAM_EDGE)
        face = ImageChops.multiply(inside, shift(inside, 0, -3))
        c.fill(face, vertical_gradient(c.img.size, CREAM_LIGHT, CREAM))
        shine = ImageChops.subtract(face, shift(face, 0, 1.2))
        c.over(tint_layer(shine, (255, 255, 255), 150))


def shift(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (px(dx), px(dy)))
    return out


def rrect_like(c, mask, inset):
    """The mask shrunk by `inset` picture pixels on every side."""
    return mask.filter(ImageFilter.MinFilter(2 * px(inset) + 1))


def draw_main_button(pressed):
    c = Canvas(150, 60)
    box = (0.5, 0.5, 149.5, 59)
    button_face(c, rrect(c.mask(), box, 7), pressed)
    return c.picture()


def draw_tab_button(pressed):
    # A tab: rounded top corners, flat foot that sits on the screen edge.
    c = Canvas(144, 80)
    box = (0.5, 0.5, 143.5, 80)
    button_face(c, rrect(c.mask(), box, (22, 22, 0, 0)), pressed)
    return c.picture()


def draw_corner_tab_button(pressed):
    # A corner tab: bevelled top left, rounded top right, flat foot.
    c = Canvas(180, 80)
    box = (0.5, 0.5, 179.5, 80)
    m = rrect(c.mask(), box, (0, 22, 0, 0))
    polygon(m, [(0, 0), (34, 0), (0, 34)], 0)
    button_face(c, m, pressed)
    return c.picture()


def draw_arrow_button(w, h, pointing, pressed):
    c = Canvas(w, h)
    d = min(w, h) - 3
    cx, cy = w / 2, (h - 1) / 2
    box = (cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2)
    button_face(c, ellipse(c.mask(), box), pressed)
    a = d * 0.27
    dy = 1 if pressed else -1
    if pointing == "up":
        tri = [(cx, cy - a * 1.05 + dy), (cx + a * 1.1, cy + a * 0.7 + dy), (cx - a * 1.1, cy + a * 0.7 + dy)]
    else:
        tri = [(cx + a * 1.05, cy + dy), (cx - a * 0.7, cy - a * 1.1 + dy), (cx - a * 0.7, cy + a * 1.1 + dy)]
    arrow = polygon(c.mask(), tri, grow=2.5)
    c.fill(arrow, WALNUT)
    return c.picture()


def draw_bar_shape():
    c = Canvas(590, 25)
    outer = rrect(c.mask(), (0, 0, 590, 25), 12.5)
    c.fill(outer, GOLD)
    c.fill(rrect(c.mask(), (2, 2, 588, 23), 10.5), WALNUT_DEEP)
    return c.picture()


def draw_bar_fill():
    c = Canvas(590, 25)
    m = rrect(c.mask(), (3, 3, 587, 22), 9.5)
    c.fill(m, vertical_gradient(c.img.size, (0xFA, 0xDC, 0x7E), GOLD))
    shine = ImageChops.multiply(m, rrect(c.mask(), (8, 5, 582, 9), 2))
    c.over(tint_layer(shine.filter(ImageFilter.GaussianBlur(px(1))), (255, 255, 255), 110))
    return c.picture()


def scroll_icon(c, box, alpha):
    """A rolled score sheet with a few written lines."""
    x0, y0, x1, y1 = box
    layer = Canvas(c.w, c.h)
    sheet = rrect(layer.mask(), (x0 + 6, y0 + 6, x1 - 6, y1 - 6), 2)
    layer.fill(sheet, CREAM)
    for yy in (y0, y1 - 12):
        roll = rrect(layer.mask(), (x0, yy, x1, yy + 12), 6)
        layer.fill(roll, vertical_gradient(layer.img.size, CREAM_LIGHT, CREAM_EDGE))
    for i in range(4):
        ly = y0 + 19 + i * (y1 - y0 - 38) / 3.5
        lx1 = x1 - 12 - (14 if i % 2 else 0)
        layer.fill(rrect(layer.mask(), (x0 + 12, ly, lx1, ly + 2.6), 1.3), WALNUT)
    if alpha < 255:
        a = layer.img.getchannel("A").point(lambda v: v * alpha // 255)
        layer.img.putalpha(a)
    c.over(layer.img)


def draw_scroll(faded):
    c = Canvas(120, 100)
    panel(c, (1, 0, 119, 98), 18)
    scroll_icon(c, (33, 16, 87, 82), 90 if faded else 255)
    if faded:
        cross = c.mask()
        d = ImageDraw.Draw(cross)
        d.line((px(40), px(27), px(80), px(71)), fill=255, width=px(7))
        d.line((px(80), px(27), px(40), px(71)), fill=255, width=px(7))
        c.over(shadow_layer(cross, (0, 1), 1, 120))
        c.fill(cross, GOLD_LIGHT)
    return c.picture()


def wordmark(c, text, box, stroke):
    """Gold letters with a walnut outline, fitted into box."""
    bw, bh = box[2] - box[0], box[3] - box[1]
    size = fit_text_size(text, bw, bh, stroke)
    body, outline = text_masks(c, text, size, ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2), stroke)
    c.over(shadow_layer(outline, (0, stroke * 0.6), stroke * 0.6, 140))
    c.fill(outline, WALNUT_DEEP)
    bbox = body.getbbox() or (0, 0, 1, 1)
    grad = Image.new("RGBA", c.img.size, (0, 0, 0, 0))
    grad.paste(vertical_gradient((bbox[2] - bbox[0], bbox[3] - bbox[1]), (0xFA, 0xDC, 0x7E), (0xB8, 0x8E, 0x1C)),
               (bbox[0], bbox[1]))
    c.fill(body, grad)


def gold_rimmed_spade(c, box, rim):
    outline = suit_mask(c, "s", box, grow=rim)
    c.over(shadow_layer(outline, (0, rim * 0.6), rim * 0.6, 140))
    c.fill(outline, GOLD)
    c.fill(suit_mask(c, "s", box), SUIT_BLACK)


def draw_title():
    c = Canvas(400, 120)
    gold_rimmed_spade(c, (8, 12, 96, 108), 3)
    wordmark(c, "SPADES", (110, 10, 394, 110), 4)
    return c.picture()


def draw_logo():
    c = Canvas(800, 600)
    cx, cy, r = 400, 232, 212
    disc = ellipse(c.mask(), (cx - r, cy - r, cx + r, cy + r))
    c.over(shadow_layer(disc, (0, 6), 10, 120))
    c.fill(disc, GOLD)
    c.fill(ellipse(c.mask(), (cx - r + 7, cy - r + 7, cx + r - 7, cy + r - 7)), WALNUT + (PANEL_ALPHA + 20,))
    c.fill(ring(ellipse(c.mask(), (cx - r + 16, cy - r + 16, cx + r - 16, cy + r - 16)),
                ellipse(c.mask(), (cx - r + 19, cy - r + 19, cx + r - 19, cy + r - 19))), GOLD + (200,))
    # The four suits stand round the big spade.
    for suit, (sx, sy) in (("h", (cx - 128, cy - 110)), ("c", (cx + 128, cy - 110)), ("d", (cx - 128, cy + 110)),
                           ("s", (cx + 128, cy + 110))):
        colour = SUIT_RED if suit in "dh" else SUIT_BLACK
        m = suit_mask(c, suit, (sx - 30, sy - 30, sx + 30, sy + 30))
        c.fill(suit_mask(c, suit, (sx - 30, sy - 30, sx + 30, sy + 30), grow=2.5), CREAM)
        c.fill(m, colour)
    gold_rimmed_spade(c, (cx - 120, cy - 132, cx + 120, cy + 132), 7)
    wordmark(c, "SPADES", (150, 462, 650, 592), 7)
    return c.picture()


def draw_icon(size=128):
    """The window's icon: the gold-rimmed spade on a felt tile with a gold edge, drawn for a side of size pixels
    (the same shapes at every size; 128 is the window's)."""
    k = size / 128
    c = Canvas(size, size)
    tile = c.mask()
    rrect(tile, tuple(v * k for v in (4, 4, 124, 124)), 24 * k)
    c.fill(tile, GOLD)
    inner = c.mask()
    rrect(inner, tuple(v * k for v in (9, 9, 119, 119)), 20 * k)
    c.fill(inner, FELT)
    gold_rimmed_spade(c, tuple(v * k for v in (22, 18, 106, 110)), 4 * k)
    return c.picture()


# The desktop icon theme's sizes, installed under share/icons/hicolor.
ICON_SIZES = (48, 64, 128, 256, 512)
ICONS_DIR = os.path.join(ROOT, "packaging", "icons", "hicolor")


def draw_dummy():
    return Image.new("RGBA", (4, 4), (0, 0, 0, 0))


# ---------------------------------------------------------------- atlases


def pack(frames):
    """Shelf packing, tallest first; returns (sheet, {name: (x, y, w, h)})."""
    order = sorted(frames, key=lambda n: (-frames[n].size[1], -frames[n].size[0], n))
    width = max(1024, max(im.size[0] for im in frames.values()) + 2 * PAD)
    x = y = PAD
    shelf = 0
    rects = {}
    for name in order:
        w, h = frames[name].size
        if x + w + PAD > width:
            x, y = PAD, y + shelf + PAD
            shelf = 0
        rects[name] = (x, y, w, h)
        x += w + PAD
        shelf = max(shelf, h)
    height = y + shelf + PAD
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, (x, y, w, h) in rects.items():
        im = frames[name]
        # Repeat the outermost pixels into the padding so filtering at a frame's edge
        # never picks up a neighbour or the empty sheet.
        sheet.paste(im.crop((0, 0, w, 1)), (x, y - 1))
        sheet.paste(im.crop((0, h - 1, w, h)), (x, y + h))
        sheet.paste(im.crop((0, 0, 1, h)), (x - 1, y))
        sheet.paste(im.crop((w - 1, 0, w, h)), (x + w, y))
        sheet.paste(im, (x, y))
    return sheet, rects


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def plist_xml(value, indent=0):
    pad = "    " * indent
    if isinstance(value, dict):
        lines = [pad + "<dict>"]
        for k in sorted(value):
            lines.append(pad + "    <key>%s</key>" % xml_escape(k))
            lines.append(plist_xml(value[k], indent + 1))
        lines.append(pad + "</dict>")
        return "\n".join(lines)
    if isinstance(value, list):
        return "\n".join([pad + "<array>"] + [plist_xml(v, indent + 1) for v in value] + [pad + "</array>"])
    if isinstance(value, bool):
        return pad + ("<true/>" if value else "<false/>")
    if isinstance(value, int):
        return pad + "<integer>%d</integer>" % value
    return pad + "<string>%s</string>" % xml_escape(value)


def plist_document(value):
    return '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n%s\n</plist>\n' % plist_xml(value)


def atlas_plist(sheet_name, sheet, rects):
    frames = {}
    for name, (x, y, w, h) in rects.items():
        frames[name] = {
            "frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
            "offset": "{0,0}",
            "rotated": False,
            "sourceSize": "{%d,%d}" % (w, h),
        }
    return plist_document({
        "frames": frames,
        "metadata": {"format": 2, "size": "{%d,%d}" % sheet.size, "textureFileName": sheet_name},
    })


# ---------------------------------------------------------------- main

# Which atlas holds each picture: "splash" is loaded before the splash screen,
# "common" during loading (buttons and frames of every screen), "game" by the table.
ATLASES = {
    "splash": {
        "logo.png": draw_logo,
        "bar_shape.png": draw_bar_shape,
        "bar_full.png": draw_bar_fill,
    },
    "common": {
        "panel_menu_back.png": lambda: draw_main_button(False),
        "panel_menu.png": lambda: draw_main_button(True),
        "panel_softbutton_top.png": lambda: draw_tab_button(False),
        "panel_softbutton_top_push.png": lambda: draw_tab_button(True),
        "panel_softbutton_top_right.png": lambda: draw_corner_tab_button(False),
        "panel_softbutton_top_right_push.png": lambda: draw_corner_tab_button(True),
        "arrow_up.png": lambda: draw_arrow_button(99, 97, "up", False),
        "arrow_up_push.png": lambda: draw_arrow_button(99, 97, "up", True),
        "arrow_right.png": lambda: draw_arrow_button(103, 100, "right", False),
        "arrow_right_push.png": lambda: draw_arrow_button(103, 100, "right", True),
        "frame.png": draw_frame,
        "dummy.png": draw_dummy,
    },
    "game": {
        "cards.png": draw_card,
        "cards_no_use.png": draw_card_overlay,
        "light_1s_3.png": lambda: draw_pip("s"),
        "light_c_3.png": lambda: draw_pip("c"),
        "light_d_3.png": lambda: draw_pip("d"),
        "light_h_3.png": lambda: draw_pip("h"),
        "player_lr_3.png": lambda: draw_plate_side(False),
        "player_lr_select_3.png": lambda: draw_plate_side(True),
        "player_pd_3.png": lambda: draw_plate_across(False),
        "player_pd_select_3.png": lambda: draw_plate_across(True),
        "scroll.png": lambda: draw_scroll(False),
        "scrollfade.png": lambda: draw_scroll(True),
        "title_spades.png": draw_title,
    },
}

# Pictures loaded by file name (too big to share a sheet): opaque felt.
FILES = {
    "background.png": lambda: felt(2048, 2048, FELT, FELT_EDGE, seed=1),
    "fon.png": lambda: felt(2048, 2048, FELT_DARK, FELT_DARK_EDGE, seed=2),
    "back_vertical.png": lambda: felt(1080, 1920, FELT, FELT_EDGE, seed=3),
    "icon.png": draw_icon,
}


# Cap insets the factories give each stretchable picture (x, y, w, h of the centre).
CAP_INSETS = {
    "panel_menu_back.png": (45, 30, 51, 22),
    "panel_menu.png": (45, 30, 51, 22),
    "panel_softbutton_top.png": (44, 40, 56, 20),
    "panel_softbutton_top_push.png": (44, 40, 56, 20),
    "panel_softbutton_top_right.png": (44, 40, 92, 20),
    "panel_softbutton_top_right_push.png": (44, 40, 92, 20),
    "arrow_up.png": (21, 21, 57, 55),
    "arrow_up_push.png": (21, 21, 57, 55),
    "arrow_right.png": (24, 24, 55, 52),
    "arrow_right_push.png": (24, 24, 55, 52),
    "frame.png": (34, 34, 82, 82),
    "cards.png": (20, 20, 73, 106),
    "bar_shape.png": (15, 12, 560, 1),
    "bar_full.png": (15, 12, 560, 1),
}

# Sizes the layout relies on (the card aspect, the inset borders).
SIZES = {
    "cards.png": (114, 147),
    "cards_no_use.png": (114, 147),
    "frame.png": (150, 150),
    "panel_menu_back.png": (150, 60),
    "panel_menu.png": (150, 60),
    "panel_softbutton_top.png": (144, 80),
    "panel_softbutton_top_push.png": (144, 80),
    "panel_softbutton_top_right.png": (180, 80),
    "panel_softbutton_top_right_push.png": (180, 80),
    "arrow_up.png": (99, 97),
    "arrow_up_push.png": (99, 97),
    "arrow_right.png": (103, 100),
    "arrow_right_push.png": (103, 100),
    "bar_shape.png": (590, 25),
    "bar_full.png": (590, 25),
    "back_vertical.png": (1080, 1920),
    "background.png": (2048, 2048),
    "fon.png": (2048, 2048),
    "dummy.png": (4, 4),
}


def verify(name, img):
    """Stops when a picture has the wrong size or cannot stretch over its insets."""
    w, h = img.size
    if name in SIZES and SIZES[name] != (w, h):
        sys.exit("%s is %dx%d, the layout needs %dx%d" % ((name, w, h) + SIZES[name]))
    if name in CAP_INSETS:
        x, y, cw, ch = CAP_INSETS[name]
        if cw <= 0 or ch <= 0 or x + cw > w or y + ch > h:
            sys.exit("%s (%dx%d) is not larger than the fixed borders of its insets %s" % (name, w, h, CAP_INSETS[name]))


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=False, compress_level=9)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="assets root to write into")
    ap.add_argument("--only", choices=sorted(ATLASES) + ["files", "icons"],
                    help="write one atlas, the files or the desktop icons only")
    ap.add_argument("--icons", default=ICONS_DIR, help="icon theme folder to write the desktop icons into")
    args = ap.parse_args()

    for atlas, makers in ATLASES.items():
        if args.only and args.only != atlas:
            continue
        frames = {name: make() for name, make in makers.items()}
        for name, img in frames.items():
            verify(name, img)
        sheet, rects = pack(frames)
        save_png(sheet, os.path.join(args.out, "sprites", atlas + ".png"))
        with open(os.path.join(args.out, "sprites", atlas + ".plist"), "w", encoding="utf-8", newline="\n") as f:
            f.write(atlas_plist(atlas + ".png", sheet, rects))
        print("sprites/%s.png %dx%d, %d frames" % (atlas, sheet.size[0], sheet.size[1], len(rects)))
    if not args.only or args.only == "files":
        for name, make in FILES.items():
            img = make()
            verify(name, img)
            save_png(img, os.path.join(args.out, "Images", name))
            print("Images/%s" % name)
    if not args.only or args.only == "icons":
        for size in ICON_SIZES:
            path = os.path.join(args.icons, "%dx%d" % (size, size), "apps", "spades.png")
            save_png(draw_icon(size), path)
            print(os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
