#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The core's own structure, read from its includes:
- it includes nothing but its own files and the C++ standard library (no
  toolkit, no browser, nothing of the program above it);
- no include runs back up: a file and its header count as one unit, and the
  units' includes form no cycle;
- the picture reaches a view through one function (a view's present and
  invalidate are called from one place), and the faces show what they are
  handed: none reads the picture through the form's canvas;
- the user's input made while a handler runs is held in the dispatcher's
  queue (Dispatcher::hold) on both faces: the desktop's does not leave it in
  Qt's (no call serves Qt with user input excluded), and the page's script
  keeps it only while the program waits and cannot be called, until the
  program runs again and takes it.
Prints the units by level, lowest first, so that the layers can be seen.
    core_structure.py [PROJECT-DIR]"""

import pathlib
import re
import sys

# The C++20 standard library's headers, C's among them.
STANDARD = set('''
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
exception execution filesystem format forward_list fstream functional future initializer_list
iomanip ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource
mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf
string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
'''.split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
    core = root / 'core'
    files = sorted(p for p in core.rglob('*') if p.suffix in ('.h', '.cpp'))
    faults = []

    def unit(path):
        return path.relative_to(root).with_suffix('').as_posix()

    uses = {}
    for path in files:
        here = unit(path)
        uses.setdefault(here, set())
        for kind, name in INCLUDE.findall(path.read_text(encoding='utf-8')):
            where = f'{path.relative_to(root)}: #include {kind}{name}{">" if kind == "<" else kind}'
            if kind == '<':
                if name not in STANDARD:
                    faults.append(f'{where}: not the standard library')
                continue
            # Quoted includes are written from the project's root, or from
            # the including file's folder.
            target = next((t for t in (root / name, path.parent / name) if t.is_file()), None)
            if target is None:
                faults.append(f'{where}: no such file')
            elif core not in target.resolve().parents:
                faults.append(f'{where}: a file outside core/')
            elif unit(target.resolve()) != here:
                uses[here].add(unit(target.resolve()))

    # Levels: a unit is one above the highest it includes. A unit on a cycle
    # gets none.
    level = {}
    visiting = []

    def place(u):
        if u in level:
            return level[u]
        if u in visiting:
            cycle = visiting[visiting.index(u):] + [u]
            faults.append('an include runs back up: ' + ' -> '.join(cycle))
            return 0
        visiting.append(u)
        level[u] = 1 + max((place(v) for v in uses[u]), default=-1)
        visiting.pop()
        return level[u]

    for u in sorted(uses):
        place(u)
    for n in range(max(level.values(), default=-1) + 1):
        print(f'level {n}: ' + ' '.join(sorted(u.removeprefix('core/') for u, k in level.items() if k == n)))

    # Where the core hands a view the picture.
    callers = set()
    for path in files:
        text = path.read_text(encoding='utf-8')
        for m in re.finditer(r'view_->(present\w*|invalidate)\(', text):
            start = text.rfind('\n}', 0, m.start())
            head = re.findall(r'^\S.*?(\w+::\w+)\(', text[start if start >= 0 else 0:m.start()], re.M)
            callers.add(f'{path.relative_to(root)}: {head[0] if head else "?"}')
    print('the picture reaches a view from: ' + '; '.join(sorted(callers)))
    if len(callers) != 1:
        faults.append(f'the picture reaches a view from {len(callers)} places, not one')

    for face in ('desktop', 'web'):
        for path in sorted((root / face).rglob('*')):
            if path.suffix in ('.h', '.cpp') and re.search(r'\bcanvas\(\)', path.read_text(encoding='utf-8')):
                faults.append(f"{path.relative_to(root)}: reads the picture through the form's canvas")

    # Where each face holds the user's input during a handler.
    for face in ('desktop', 'web'):
        holders = []
        for path in sorted((root / face).rglob('*')):
            if path.suffix not in ('.h', '.cpp'):
                continue
            text = path.read_text(encoding='utf-8')
            if re.search(r'\.hold\(', text):
                holders.append(str(path.relative_to(root)))
            if 'ExcludeUserInputEvents' in text:
                faults.append(f"{path.relative_to(root)}: serves Qt with user input excluded, which leaves it in Qt's queue")
        print(f'{face}: input goes to the dispatcher\'s queue from: ' + ('; '.join(holders) or 'nowhere'))
        if not holders:
            faults.append(f'{face}: no input goes to the dispatcher\'s queue')

    for fault in faults:
        print(f'FAIL: {fault}')
    if not faults:
        print(f'PASS: {len(files)} files of core/ include only the core and the standard library, with no cycle')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
