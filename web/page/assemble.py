#!/usr/bin/python3
"""Makes the one file of the page in the browser: the template with its style, its script, the
worker's script, the programs' module, viz-js, the examples and the licence texts all inside.

Usage: assemble.py OUTPUT TEMPLATE STYLE SCRIPT WORKER MODULE VIZ_PACKAGE_DIR EXAMPLES_DIR LICENCE...
"""
import base64
import json
import os
import re
import sys

# What each licence text is for, by its file's name; another file is shown under its own name.
LICENCE_TITLES = {
    "LICENSE": "eulersolver and eulerdraw: MIT licence",
    "viz-js-MIT.txt": "viz-js: MIT licence",
    "EPL-1.0.txt": "Graphviz: Eclipse Public License 1.0",
}


def read(path):
    with open(path, encoding="utf-8") as source:
        return source.read()


def script_text(text):
    """JavaScript that may stand inside a <script> element of any type as it is. The parser ends
    the element at "</script" and treats "<!--" specially in it; in JavaScript "<\\/" means "</"
    inside a string, a template or a regular expression (the only places they can be), and "<\\!--"
    means "<!--"."""
    return re.sub(r"<(/script|!--)", lambda match: "<\\" + match.group(1), text, flags=re.IGNORECASE)


def json_text(value):
    """JSON for a <script type="application/json"> element: no "<" that could end it."""
    return json.dumps(value, ensure_ascii=False).replace("<", "\\u003c")


def main(output, template, style, script, worker, module, viz_package, examples_dir, *licences):
    with open(os.path.join(viz_package, "package.json"), encoding="utf-8") as package:
        viz_version = json.load(package)["version"]
    examples = {}
    for name in sorted(name for name in os.listdir(examples_dir) if name.endswith(".txt")):
        with open(os.path.join(examples_dir, name), "rb") as example:
            examples[name] = base64.b64encode(example.read()).decode("ascii")
    about = {"vizjs": viz_version, "licences": [
        {"title": LICENCE_TITLES.get(os.path.basename(path), os.path.basename(path)), "text": read(path)}
        for path in licences]}
    parts = {
        "STYLE": read(style),
        "SCRIPT": script_text(read(script)),
        "WORKER": script_text(read(worker)),
        "MODULE": script_text(read(module)),
        "VIZ": script_text(read(os.path.join(viz_package, "dist", "viz-global.js"))),
        "EXAMPLES": json_text(examples),
        "ABOUT": json_text(about),
    }
    if "</style" in parts["STYLE"].lower():
        sys.exit("assemble.py: the style may not hold </style")
    page = re.sub(r"@([A-Z]+)@", lambda match: parts[match.group(1)], read(template))
    temporary = output + ".part"
    with open(temporary, "w", encoding="utf-8") as written:
        written.write(page)
    os.replace(temporary, output)


if __name__ == "__main__":
    if len(sys.argv) < 9:
        sys.exit(__doc__)
    main(*sys.argv[1:])
