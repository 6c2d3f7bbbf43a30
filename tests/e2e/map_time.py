"""A real left click at X, Y (XTEST), and the milliseconds from it to the MapNotify of the first
window of WM_CLASS CLASS that maps after it, written to OUT. Fails when none maps within 10 s.

usage: map_time.py X Y CLASS OUT
"""
import sys
import time

from Xlib import X, display
from Xlib.ext import xtest

x, y, wanted, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
d = display.Display()
root = d.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
xtest.fake_input(d, X.MotionNotify, x=x, y=y)
d.sync()
time.sleep(0.3)
while d.pending_events():
    d.next_event()
start = time.monotonic()
xtest.fake_input(d, X.ButtonPress, 1)
xtest.fake_input(d, X.ButtonRelease, 1)
d.sync()
while time.monotonic() < start + 10:
    while d.pending_events():
        event = d.next_event()
        if event.type != X.MapNotify:
            continue
        try:
            names = event.window.get_wm_class() or ()
        except Exception:
            names = ()
        if wanted in names:
            with open(out, "w") as f:
                f.write("%d\n" % round((time.monotonic() - start) * 1000))
            sys.exit(0)
    time.sleep(0.002)
sys.exit(1)
