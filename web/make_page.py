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
    """Each character goes to the first family of its list that has it, as a
    browser's fallback would find it."""
    cmaps = {}
    wanted = {}
    for line in texts.splitlines():
        weight, css, text = line.split('\t', 2)
        weight = 700 if int(weight) >= 600 else 400
        for ch in text:
            if ch.isspace():
                continue
            for family in families(css):
                key = (family, weight)
                if key not in cmaps:
                    cmaps[key] = TTFont(FONT_FILES[key]).getBestCmap()
                if ord(ch) in cmaps[key]:
                    wanted.setdefault(key, set()).add(ch)
                    break
            else:
                raise SystemExit(f'no embedded font draws {ch!r} of {text!r}')
    return wanted


def woff2(path, chars):
    options = subset.Options()
    options.flavor = 'woff2'
    options.layout_features = ['kern', 'liga']
    options.name_IDs = []
    options.notdef_outline = True
    font = subset.load_font(str(path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=''.join(sorted(chars)) + ' ')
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
    parser.add_argument('--face', required=True, nargs='+', help="the page's scripts, in order")
    parser.add_argument('--program', required=True)
    parser.add_argument('--texts', required=True, help='the texts, as page_texts prints them')
    parser.add_argument('--icons', required=True, help='the hicolor icon folder')
    parser.add_argument('--output', required=True)
    args = parser.parse_args()

    faces = []
    wanted = characters_by_font(pathlib.Path(args.texts).read_text(encoding='utf-8'))
    for (family, weight), chars in sorted(wanted.items()):
        url = data_url('font/woff2', woff2(FONT_FILES[(family, weight)], chars))
        faces.append(f'@font-face {{ font-family: "{family}"; font-weight: {weight}; font-style: normal; '
                     f'font-display: block; src: url({url}) format("woff2"); }}')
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
    face = '\n'.join(pathlib.Path(f).read_text(encoding='utf-8') for f in args.face)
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
