#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the page together: the template with the program, the page's own
script and style, the icon, and the fonts the window's texts use, each cut
down to the characters they draw and embedded as WOFF2."""

import argparse
import base64
import io
import pathlib
import re

from fontTools import subset
from fontTools.ttLib import TTFont

LIBERATION = pathlib.Path('/usr/share/fonts/truetype/liberation')
DEJAVU = pathlib.Path('/usr/share/fonts/truetype/dejavu')

# The files of the families the page names (see runtime/font_substitutes.h).
FONT_FILES = {
    ('Liberation Sans', 400): LIBERATION / 'LiberationSans-Regular.ttf',
    ('Liberation Sans', 700): LIBERATION / 'LiberationSans-Bold.ttf',
    ('Liberation Serif', 400): LIBERATION / 'LiberationSerif-Regular.ttf',
    ('Liberation Serif', 700): LIBERATION / 'LiberationSerif-Bold.ttf',
    ('DejaVu Sans', 400): DEJAVU / 'DejaVuSans.ttf',
    ('DejaVu Sans', 700): DEJAVU / 'DejaVuSans-Bold.ttf',
    ('DejaVu Serif', 400): DEJAVU / 'DejaVuSerif.ttf',
    ('DejaVu Serif', 700): DEJAVU / 'DejaVuSerif-Bold.ttf',
}


def families(css):
    return [f.strip().strip('"') for f in css.split(',') if f.strip().startswith('"')]


def characters_by_font(texts):
    """Each character goes to the first family of its list that has it, as
    the desktop's font matching and a browser's fallback both find it; a
    blank goes to the first family, whose spacing the text is laid out with."""
    cmaps = {}
    wanted = {}
    for line in texts.splitlines():
        weight, css, text = line.split('\t', 2)
        weight = 700 if int(weight) >= 600 else 400
        for ch in text:
            for family in families(css):
                key = (family, weight)
                if key not in FONT_FILES:
                    raise SystemExit(f'the page has no font file for {family} at weight {weight}')
                if key not in cmaps:
                    cmaps[key] = TTFont(FONT_FILES[key]).getBestCmap()
                if ord(ch) in cmaps[key]:
                    wanted.setdefault(key, set()).add(ch)
                    break
            else:
                raise SystemExit(f'no embedded font draws {describe(ch)} of {text!r}')
    return wanted


def describe(ch):
    return f'U+{ord(ch):04X} {ch!r}'


def check_covers(data, chars, family, weight):
    """Fails the build unless the subset draws every character meant for it:
    each is in its character map, on a glyph of its own that has an outline
    (a blank needs none)."""
    font = TTFont(io.BytesIO(data))
    cmap = font.getBestCmap()
    glyphs = font['glyf']
    for ch in sorted(chars):
        name = cmap.get(ord(ch))
        if name is None or name == '.notdef':
            raise SystemExit(f'the embedded {family} ({weight}) lacks {describe(ch)}')
        if not ch.isspace() and glyphs[name].numberOfContours == 0:
            raise SystemExit(f'the embedded {family} ({weight}) has no outline for {describe(ch)}')


def unicode_range(chars):
    """The CSS unicode-range of exactly these characters, runs joined."""
    codes = sorted(ord(ch) for ch in chars)
    runs = []
    for code in codes:
        if runs and code == runs[-1][1] + 1:
            runs[-1][1] = code
        else:
            runs.append([code, code])
    return ', '.join(f'U+{a:X}' if a == b else f'U+{a:X}-{b:X}' for a, b in runs)


def woff2(path, chars):
    options = subset.Options()
    options.flavor = 'woff2'
    options.layout_features = ['kern', 'liga']
    # Only the family and PostScript names: a browser's tools then name
    # the face a text is drawn from.
    options.name_IDs = [1, 6]
    options.notdef_outline = True
    font = subset.load_font(str(path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=''.join(sorted(chars)))
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def data_url(kind, data):
    return f'data:{kind};base64,' + base64.b64encode(data).decode('ascii')


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--template', required=True)
    parser.add_argument('--style', required=True)
    parser.add_argument('--face', required=True)
    parser.add_argument('--program', required=True)
    parser.add_argument('--texts', required=True, help='the texts, as page_texts prints them')
    parser.add_argument('--icons', required=True, help='the hicolor icon folder')
    parser.add_argument('--output', required=True)
    args = parser.parse_args()

    faces = []
    wanted = characters_by_font(pathlib.Path(args.texts).read_text(encoding='utf-8'))
    for (family, weight), chars in sorted(wanted.items()):
        # Every face keeps the blank: the first face of an element's list
        # whose range holds it gives the element its line's height.
        chars = chars | {' '}
        data = woff2(FONT_FILES[(family, weight)], chars)
        check_covers(data, chars, family, weight)
        # Each face is used for exactly the characters it was cut down to,
        # so that the browser draws every character from the face the
        # desktop draws it from, never from the next in the list.
        url = data_url('font/woff2', data)
        faces.append(f'@font-face {{ font-family: "{family}"; font-weight: {weight}; font-style: normal; '
                     f'font-display: block; unicode-range: {unicode_range(chars)}; src: url({url}) format("woff2"); }}')
    # The titles and the page's own texts use the sans face too.
    icons = pathlib.Path(args.icons)
    icon_links = [
        f'<link rel="icon" type="image/svg+xml" sizes="any" href="'
        f'{data_url("image/svg+xml", (icons / "scalable/apps/ondaro.svg").read_bytes())}">',
        f'<link rel="icon" type="image/png" sizes="32x32" href="'
        f'{data_url("image/png", (icons / "32x32/apps/ondaro.png").read_bytes())}">',
        f'<link rel="apple-touch-icon" href="'
        f'{data_url("image/png", (icons / "256x256/apps/ondaro.png").read_bytes())}">',
    ]

    program = pathlib.Path(args.program).read_text(encoding='utf-8')
    face = pathlib.Path(args.face).read_text(encoding='utf-8')
    # Inside a script element nothing may close it early.
    for name, script in (('program', program), ('face', face)):
        if re.search(r'</script', script, re.IGNORECASE):
            raise SystemExit(f'the {name} holds "</script"')
    parts = {
        '@ICONS@': '\n'.join(icon_links),
        '@FONTS@': '\n'.join(faces),
        '@STYLE@': pathlib.Path(args.style).read_text(encoding='utf-8'),
        '@FACE@': face,
        '@PROGRAM@': program,
    }
    page = pathlib.Path(args.template).read_text(encoding='utf-8')
    page = re.sub('|'.join(map(re.escape, parts)), lambda m: parts[m.group(0)], page)
    pathlib.Path(args.output).write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
