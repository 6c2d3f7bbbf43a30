#!/usr/bin/python3
"""What a screen reader gets from an application, over AT-SPI (Debian's pyatspi).

  atspi.py tree APP            one line an element: depth, role, name, description
  atspi.py press APP NAME      runs the first action of the first element named NAME
  atspi.py type APP NAME TEXT  replaces the text of the editable element named NAME
  atspi.py text APP NAME       the text of the element named NAME
  atspi.py focused APP         the role and name of the innermost element with the focus

Exits 1 when the application or the element is not there. Flows of their own import
application, walk and named.
"""
import sys

import pyatspi


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    sys.exit(f"atspi: no application {name}")


def walk(acc, depth=0):
    yield depth, acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def named(app, name):
    for _, acc in walk(app):
        if acc.name == name:
            return acc
    sys.exit(f"atspi: no element named {name}")


def main():
    verb, app = sys.argv[1], application(sys.argv[2])
    if verb == "tree":
        for depth, acc in walk(app):
            print(f"{depth}|{acc.getRoleName()}|{acc.name}|{acc.description}")
    elif verb == "press":
        named(app, sys.argv[3]).queryAction().doAction(0)
    elif verb == "focused":
        # A focus scope counts as focused with the element in it: the deepest one is meant.
        focused = [acc for _, acc in walk(app) if acc.getState().contains(pyatspi.STATE_FOCUSED)]
        if not focused:
            sys.exit("atspi: nothing has the focus")
        print(f"{focused[-1].getRoleName()}|{focused[-1].name}")
    elif verb == "text":
        print(named(app, sys.argv[3]).queryText().getText(0, -1))
    elif verb == "type":
        text = named(app, sys.argv[3]).queryEditableText()
        text.setTextContents(sys.argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
