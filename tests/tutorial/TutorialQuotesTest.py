#!/usr/bin/env python3
"""docs/tutorial.md quotes the tutorial's files whole: each block after a line
"<!-- quote: PATH -->" must be that file exactly, and every file of the
tutorial's folder (but its expected screens and this check) is quoted.
Usage: TutorialQuotesTest.py SOURCE_ROOT"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
text = (root / "docs/tutorial.md").read_text(encoding="utf-8")
quoted = {}
for m in re.finditer(r"<!-- quote: (\S+) -->\n```[a-z]*\n(.*?)^```\n", text, re.S | re.M):
    quoted[m.group(1)] = m.group(2)
folder = root / "tests/tutorial"
wanted = {
    str(p.relative_to(root))
    for p in folder.iterdir()
    if p.is_file() and p.name != pathlib.Path(__file__).name
}
failed = False
for path in sorted(wanted - quoted.keys()):
    print(f"docs/tutorial.md does not quote {path}")
    failed = True
for path, block in sorted(quoted.items()):
    file = root / path
    if not file.is_file():
        print(f"docs/tutorial.md quotes {path}, which is not there")
        failed = True
    elif file.read_text(encoding="utf-8") != block:
        print(f"docs/tutorial.md: the quote of {path} differs from the file")
        failed = True
sys.exit(1 if failed else 0)
