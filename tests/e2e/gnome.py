#!/usr/bin/python3
"""GNOME Shell as a user meets it, over the session bus (Debian's python3-gi).

  gnome.py screenshot FILE        the screen, through org.gnome.Shell.Screenshot
  gnome.py top-bar FILE R G B     from a screenshot: the pixels of the top bar close to R G B,
                                  "<count> <x> <y>" (their centre; "0 0 0" when there are none)
  gnome.py click R G B FILE       a real pointer click (Mutter's RemoteDesktop) on the centre of the
                                  top bar's pixels close to R G B; FILE: the screen a second later

The shell answers screenshots only to callers that own org.gnome.Screenshot, so this owns it.
While a remote desktop session runs the shell shows an indicator in the top bar, which moves the
tray icons: the icon is looked for once the session runs.
"""
import sys
import time

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import Gio, GLib, GdkPixbuf  # noqa: E402

BUS = Gio.bus_get_sync(Gio.BusType.SESSION)
TOP_BAR = 32


def call(name, path, interface, method, args=None, reply=None):
    return BUS.call_sync(name, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None, 0, 10000, None)


def screenshot(path):
    call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
         GLib.Variant("(su)", ("org.gnome.Screenshot", 4)))
    ok, _ = call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                 "org.gnome.Shell.Screenshot", "Screenshot",
                 GLib.Variant("(bbs)", (False, False, path)), "(bs)").unpack()
    if not ok:
        sys.exit("gnome: no screenshot")


def top_bar(path, rgb):
    image = GdkPixbuf.Pixbuf.new_from_file(path)
    pixels, stride, channels = image.get_pixels(), image.get_rowstride(), image.get_n_channels()
    n = sx = sy = 0
    for y in range(min(TOP_BAR, image.get_height())):
        for x in range(image.get_width()):
            i = y * stride + x * channels
            d = sum((pixels[i + k] - rgb[k]) ** 2 for k in range(3))
            if d < 2500:
                n, sx, sy = n + 1, sx + x, sy + y
    return (n, sx // n, sy // n) if n else (0, 0, 0)


def click(rgb, after):
    desktop = "org.gnome.Mutter.RemoteDesktop"
    session = call(desktop, "/org/gnome/Mutter/RemoteDesktop", desktop, "CreateSession",
                   reply="(o)").unpack()[0]
    interface = desktop + ".Session"
    call(desktop, session, interface, "Start")
    time.sleep(1)
    screenshot(after)
    n, x, y = top_bar(after, rgb)
    if not n:
        call(desktop, session, interface, "Stop")
        sys.exit("gnome: nothing of that colour in the top bar")
    # Relative motion only (absolute needs a screen cast stream): into the corner, then there.
    call(desktop, session, interface, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (-10000.0, -10000.0)))
    time.sleep(0.1)
    call(desktop, session, interface, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (float(x), float(y))))
    time.sleep(0.2)
    for pressed in (True, False):
        call(desktop, session, interface, "NotifyPointerButton", GLib.Variant("(ib)", (272, pressed)))  # BTN_LEFT
    time.sleep(1)
    screenshot(after)
    call(desktop, session, interface, "Stop")
    print(f"{x} {y}")


def main():
    verb = sys.argv[1] if len(sys.argv) > 1 else ""
    if verb == "screenshot" and len(sys.argv) == 3:
        screenshot(sys.argv[2])
    elif verb == "top-bar" and len(sys.argv) == 6:
        print(*top_bar(sys.argv[2], [int(v) for v in sys.argv[3:6]]))
    elif verb == "click" and len(sys.argv) == 6:
        click([int(v) for v in sys.argv[2:5]], sys.argv[5])
    else:
        sys.exit(__doc__)


main()
