# A caller on the session bus that repeats itself, as a hostile or broken program might, written
# with GDBus (run under /usr/bin/python3, which has Debian's python3-gi):
#   bus_caller.py eventgroup SERVICE ID N   one EventGroup call on the item's menu that lists a
#                                           "clicked" of entry ID N times
#   bus_caller.py activate SERVICE N        N Activate(x, y) calls on the item, sent at once;
#                                           prints how many were answered and how many failed
#   bus_caller.py activate-as NAME SERVICE  own the bus name NAME, then one Activate: prints the
#                                           answer ("ok" or the error's name)
#   bus_caller.py second-start N            N calls of org.quorix.Client.Activate, sent at once
#   bus_caller.py click SERVICE ID          one Event(ID, "clicked") on the item's menu
import sys
import time

from gi.repository import Gio, GLib

ITEM_PATH = "/StatusNotifierItem"
MENU_PATH = "/MenuBar"
MENU = "com.canonical.dbusmenu"
ITEM = "org.kde.StatusNotifierItem"

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(service, path, interface, method, args):
    return bus.call_sync(service, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 10000, None)


def burst(count, service, path, interface, method, args):
    """Sends COUNT calls without waiting, then waits for every answer."""
    loop = GLib.MainLoop()
    answers = {"ok": 0, "failed": 0}

    def answered(source, result):
        try:
            bus.call_finish(result)
            answers["ok"] += 1
        except GLib.Error:
            answers["failed"] += 1
        if answers["ok"] + answers["failed"] == count:
            loop.quit()

    for _ in range(count):
        bus.call(service, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 30000, None, answered)
    loop.run()
    print("answered=%d failed=%d" % (answers["ok"], answers["failed"]))


def main(argv):
    verb = argv[1]
    if verb == "eventgroup":
        service, item, n = argv[2], int(argv[3]), int(argv[4])
        events = [(item, "clicked", GLib.Variant("s", ""), 0)] * n
        call(service, MENU_PATH, MENU, "EventGroup", GLib.Variant("(a(isvu))", (events,)))
        print("ok")
    elif verb == "activate":
        burst(int(argv[3]), argv[2], ITEM_PATH, ITEM, "Activate", GLib.Variant("(ii)", (10, 10)))
    elif verb == "activate-as":
        name, service = argv[2], argv[3]
        owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "RequestName", GLib.Variant("(su)", (name, 4)), None, Gio.DBusCallFlags.NONE,
                              10000, None)
        if owned.unpack()[0] != 1:
            print("cannot own %s" % name)
            return 1
        time.sleep(0.5)  # the client hears of the new owner
        try:
            call(service, ITEM_PATH, ITEM, "Activate", GLib.Variant("(ii)", (10, 10)))
            print("ok")
        except GLib.Error as e:
            print(Gio.DBusError.get_remote_error(e) or e.message)
    elif verb == "second-start":
        burst(int(argv[2]), "org.quorix.Client", "/org/quorix/Client", "org.quorix.Client", "Activate", None)
    elif verb == "click":
        call(argv[2], MENU_PATH, MENU, "Event",
             GLib.Variant("(isvu)", (int(argv[3]), "clicked", GLib.Variant("s", ""), 0)))
        print("ok")
    else:
        print("usage: bus_caller.py eventgroup|activate|activate-as|second-start|click ...", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
