#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the page together: the template with the program, the page's own
script and style, the icon, and the fonts the window's texts use, each cut
down to the characters they draw, renamed and embedded as WOFF2, with the
licence texts of the packages they come from."""

import argparse
import base64
import io
import pathlib
import re

from fontTools import subset
from fontTools.ttLib import TTFont

LIBERATION = pathlib.Path('/usr/share/fonts/truetype/liberation')
DEJAVU = pathlib.Path('/usr/share/fonts/truetype/dejavu')

# The Debian package each font folder comes from and the licence texts that
# cover its fonts, which the page carries beside the fonts it embeds.
# Liberation 1.07 is under the GPL, version 2, with Red Hat's exceptions
# and terms, which the package's copyright file states.
PACKAGES = {
    LIBERATION: ('fonts-liberation', [pathlib.Path('/usr/share/doc/fonts-liberation/copyright'),
                                      pathlib.Path('/usr/share/common-licenses/GPL-2')]),
    DEJAVU: ('fonts-dejavu-core', [pathlib.Path('/usr/share/doc/fonts-dejavu-core/copyright')]),
}

# A subset is a modified font: the licences keep a modified Liberation font
# from Red Hat's trademark "Liberation" and a modified DejaVu font from the
# names "Bitstream" and "Vera". Each subset takes the family name here.
SUBSET_FAMILIES = {
    'Liberation Sans': 'Ondaro Sans',
    'Liberation Serif': 'Ondaro Serif',
    'DejaVu Sans': 'Ondaro DejaVu Sans',
    'DejaVu Serif': 'Ondaro DejaVu Serif',
}
RESERVED_WORDS = ('liberation', 'bitstream', 'vera')
# The name records that name the font (family, unique, full, PostScript,
# typographic family and the like), which must not use a reserved word;
# and those with its copyright notice and licence, which it must keep.
FONT_NAME_IDS = (1, 3, 4, 6, 16, 18, 20, 21, 25)
NOTICE_IDS = (0, 13, 14)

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


def rename(font, family):
    """Gives the subset of a face of `family` its own names: the new family
    in place of the old one at the start of each name record that names the
    font, and in the PostScript name without its spaces."""
    new = SUBSET_FAMILIES[family]
    table = font['name']
    for record in table.names:
        text = record.toUnicode()
        if record.nameID == 6:
            old_prefix, new_prefix = family.replace(' ', ''), new.replace(' ', '')
        elif record.nameID in (1, 3, 4, 16, 18, 21):
            old_prefix, new_prefix = family, new
        else:
            continue
        if record.nameID == 3:
            # A unique name such as "Ascender - Liberation Sans" tells who
            # made the original: the subset's is its full name.
            text = text[text.find(family):] if family in text else text
        if not text.startswith(old_prefix):
            raise SystemExit(f'the name {text!r} (name ID {record.nameID}) of {family} does not start with it')
        record.string = new_prefix + text[len(old_prefix):]


def check_names(data, family, weight):
    """Fails the build unless the subset keeps its copyright and licence
    notices and names itself with no reserved word."""
    table = TTFont(io.BytesIO(data))['name']
    for name_id in NOTICE_IDS:
        if not table.getDebugName(name_id):
            raise SystemExit(f'the embedded {family} ({weight}) lost its name record {name_id}')
    for record in table.names:
        text = record.toUnicode()
        if record.nameID in FONT_NAME_IDS and any(w in text.lower() for w in RESERVED_WORDS):
            raise SystemExit(f'the embedded {family} ({weight}) is still named {text!r} (name ID {record.nameID})')


def licence_comment(embedded):
    """A CSS comment that says what each embedded face was made from and
    holds the licence texts of the packages it came from, read from the
    files Debian installs with them."""
    lines = ['The fonts below are subsets of fonts of Debian, cut down to the characters',
             'this page draws and renamed, as a modified font must be, by this page\'s build',
             '(web/make_page.py of Ondaro\'s source) from the installed font files:', '']
    packages = {}
    for (family, weight), data in embedded.items():
        path = FONT_FILES[(family, weight)]
        package, licences = PACKAGES[path.parent]
        packages.setdefault(package, (licences, []))[1].append(family)
        original = TTFont(path)['name']
        made = TTFont(io.BytesIO(data))['name']
        lines.append(f'  font-family "{family}" {weight}: {made.getDebugName(4)} ({made.getDebugName(6)}), '
                     f'made from {original.getDebugName(4)} {original.getDebugName(5)}, {path} of {package}')
    for package, (licences, families) in packages.items():
        names = ' and '.join(sorted({SUBSET_FAMILIES[f] for f in families}))
        lines += ['', f'The licence of {names}, as {package} states it:']
        for licence in licences:
            try:
                text = licence.read_text(encoding='utf-8')
            except OSError as error:
                raise SystemExit(f'the page must carry the licence of the fonts of {package}, '
                                 f'but cannot read it: {error}')
            lines += ['', f'----- {licence} -----', '', text.rstrip()]
    comment = '/*\n' + '\n'.join(lines) + '\n*/'
    if '*/' in comment[2:-2] or re.search(r'</style', comment, re.IGNORECASE):
        raise SystemExit('a licence text would end the page\'s style early')
    return comment


def woff2(path, chars, family):
    options = subset.Options()
    options.flavor = 'woff2'
    options.layout_features = ['kern', 'liga']
    # Every name record: the copyright, trademark and licence notices go
    # with the font; its own names are changed below.
    options.name_IDs = ['*']
    options.notdef_outline = True
    font = subset.load_font(str(path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=''.join(sorted(chars)))
    subsetter.subset(font)
    rename(font, family)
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
    embedded = {}
    wanted = characters_by_font(pathlib.Path(args.texts).read_text(encoding='utf-8'))
    for (family, weight), chars in sorted(wanted.items()):
        # Every face keeps the blank: the first face of an element's list
        # whose range holds it gives the element its line's height.
        chars = chars | {' '}
        data = woff2(FONT_FILES[(family, weight)], chars, family)
        check_covers(data, chars, family, weight)
        check_names(data, family, weight)
        embedded[(family, weight)] = data
        # Each face is used for exactly the characters it was cut down to,
        # so that the browser draws every character from the face the
        # desktop draws it from, never from the next in the list.
        url = data_url('font/woff2', data)
        faces.append(f'@font-face {{ font-family: "{family}"; font-weight: {weight}; font-style: normal; '
                     f'font-display: block; unicode-range: {unicode_range(chars)}; src: url({url}) format("woff2"); }}')
    faces.insert(0, licence_comment(embedded))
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
