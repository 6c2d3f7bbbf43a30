# The packages a Linux user installs: built with CPack, both unpacked into one root of their own
# as dpkg lays them out, checked (layout, relations, desktop file, AppStream metainfo, lintian),
# and the client run from that copy. The client package holds no engine; the simulated engine is
# a package of its own that says what it is. The RPMs alike: the same split, requirements by
# soname, rpmlint, installed by rpm into a root of their own with every file where the .debs put
# it, and the client run from there.
source "$(dirname "$0")/harness.sh"

cpack --config "$BUILD/CPackConfig.cmake" -B "$TMP/pkg" >"$OUT/cpack.log" 2>&1 || fail "cpack failed"
deb=$(ls "$TMP"/pkg/quorix_*.deb)
sim_deb=$(ls "$TMP"/pkg/quorix-engine-sim_*.deb)
R="$TMP/root"
for d in "$deb" "$sim_deb"; do dpkg-deb -x "$d" "$R"; done
# (grep reads a whole text, not a pipe: an early match would end the writer with SIGPIPE, which
# pipefail counts as a failure.)
in_package() { grep -qx "./$2" <<<"$(dpkg-deb -c "$1" | awk '{print $6}')"; }
for f in opt/quorix/bin/quorix opt/quorix/bin/quorix-feed opt/quorix/lib/libquorix_views.so \
    opt/quorix/libexec/quorix-service usr/share/polkit-1/actions/net.quorix.Quorix.policy \
    usr/share/applications/net.quorix.Quorix.desktop usr/share/metainfo/net.quorix.Quorix.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/net.quorix.Quorix.svg usr/share/doc/quorix/copyright; do
    in_package "$deb" "$f" || fail "the client package lacks /$f"
done
for f in opt/quorix/lib/lib_quorix.so opt/quorix/share/quorix/qrx opt/quorix/share/quorix/quorixd \
    opt/quorix/bin/quorix-sim usr/share/doc/quorix-engine-sim/copyright; do
    in_package "$sim_deb" "$f" || fail "the simulated engine's package lacks /$f"
    ! in_package "$deb" "$f" || fail "the client package holds the simulated engine's /$f"
done
[ "$(readlink "$R/usr/bin/quorix")" = /opt/quorix/bin/quorix ] || fail "no quorix command on PATH"
# No program or library, packaged or in the build tree, searches a relative folder for libraries:
# the loader reads an empty RUNPATH entry as the current directory.
while IFS= read -r -d '' elf; do
    head -c4 "$elf" | grep -q $'^\x7fELF' || continue
    line=$(readelf -d "$elf" | grep -E '\((RUNPATH|RPATH)\)') || continue
    path=${line##*[}
    path=${path%]}
    IFS=: read -r -a entries <<<"$path:"
    for entry in "${entries[@]}"; do
        case $entry in /* | '$ORIGIN'*) ;; *) fail "$elf searches '$entry' for libraries (RUNPATH $path)" ;; esac
    done
done < <(find "$R" "$BUILD/bin" "$BUILD/lib" -type f -print0)
for dep in libqt6widgets6 libqt6quick6 libqt6network6 quorix-engine; do
    grep -q "$dep" <<<"$(dpkg-deb -f "$deb" Depends)" || fail "the client does not depend on $dep"
done
[ "$(dpkg-deb -f "$sim_deb" Provides)" = quorix-engine ] || fail "the simulated engine does not provide quorix-engine"
grep -q 'simulated' <<<"$(dpkg-deb -f "$sim_deb" Description)" || fail "the simulated engine does not say what it is"
# dpkg takes the two together: the client's engine is the simulated one.
dpkg --dry-run -i "$deb" "$sim_deb" >"$OUT/dpkg.log" 2>&1 || fail "dpkg: $(tail -n2 "$OUT/dpkg.log")"
# The polkit action (and the macOS bundle's Info.plist, which no build here makes) are well-formed;
# the action names the installed helper, which is executable and writable by root alone.
for xml in "$R/usr/share/polkit-1/actions/net.quorix.Quorix.policy" "$(dirname "$0")/../../packaging/macos/Info.plist.in"; do
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$xml" ||
        fail "$xml is not well-formed XML"
done
grep -q '>/opt/quorix/libexec/quorix-service<' "$R/usr/share/polkit-1/actions/net.quorix.Quorix.policy" ||
    fail "the polkit action does not name /opt/quorix/libexec/quorix-service"
contents=$(dpkg-deb -c "$deb")
grep -qE '^-rwxr-xr-x root/root .* \./opt/quorix/libexec/quorix-service$' <<<"$contents" ||
    fail "the service helper is not root's executable file"
desktop-file-validate "$R/usr/share/applications/net.quorix.Quorix.desktop" || fail "desktop file"
appstreamcli validate --no-net "$R/usr/share/metainfo/net.quorix.Quorix.metainfo.xml" >"$OUT/appstream.log" 2>&1 ||
    fail "metainfo: $(cat "$OUT/appstream.log")"
# Each carries Simplified (zh_CN), Traditional (zh_TW) and plain Chinese (zh) texts.
python3 - "$R/usr/share/applications/net.quorix.Quorix.desktop" "$R/usr/share/polkit-1/actions/net.quorix.Quorix.policy" \
    "$R/usr/share/metainfo/net.quorix.Quorix.metainfo.xml" >"$OUT/languages.log" <<'PY' || fail "$(cat "$OUT/languages.log")"
import sys, xml.etree.ElementTree as ET
desktop, policy, metainfo = sys.argv[1:]
lang = "{http://www.w3.org/XML/1998/namespace}lang"
keys = {line.split("=", 1)[0] for line in open(desktop, encoding="utf-8") if "=" in line}
missing = []
for code in ("zh_CN", "zh_TW", "zh"):
    missing += [f"desktop {k}[{code}]" for k in ("Name", "GenericName", "Comment", "Keywords") if f"{k}[{code}]" not in keys]
    action = ET.parse(policy).find("action")
    missing += [f"policy {t} {code}" for t in ("description", "message")
                if not any(e.get(lang) == code for e in action.iter(t))]
    meta = code.replace("_", "-")
    missing += [f"metainfo {t} {meta}" for t in ("name", "summary", "p")
                if not any(e.get(lang) == meta for e in ET.parse(metainfo).iter(t))]
# Chinese prose takes full-width punctuation, and Taiwan says 網路 where the mainland says 组网.
import re
halfwidth = re.compile(r"[\u3400-\u9fff][;,:!?]|[;,:!?] ?[\u3400-\u9fff]")
texts = [(line.split("=", 1)[0], line.split("=", 1)[1].strip()) for line in open(desktop, encoding="utf-8")
         if "[zh" in line.split("=", 1)[0] and not line.startswith("Keywords")]
texts += [(f"{e.tag}[{e.get(lang)}]", " ".join(e.text.split())) for e in ET.parse(metainfo).iter()
          if (e.get(lang) or "").startswith("zh") and e.text]
texts += [(f"{e.tag}[{e.get(lang)}]", e.text) for e in ET.parse(policy).iter() if (e.get(lang) or "").startswith("zh")]
wrong = [f"half-width punctuation in {where}: {text}" for where, text in texts if halfwidth.search(text)]
wrong += [f"mainland usage in {line.strip()}" for line in open(desktop, encoding="utf-8") if "zh_TW" in line and "組網" in line]
wrong += [f"mainland usage in {where}: {text}" for where, text in texts if "TW" in where and "組網" in text]
print(", ".join((["no " + ", ".join(missing)] if missing else []) + wrong) or "every language")
sys.exit(1 if missing or wrong else 0)
PY

# Debian's checks: no errors in either (the bundle under /opt is overridden, and says why).
if command -v lintian >/dev/null; then
    lintian --fail-on error --tag-display-limit 0 "$deb" "$sim_deb" >"$OUT/lintian.log" 2>&1 ||
        fail "lintian: $(grep '^E:' "$OUT/lintian.log")"
fi

# The RPMs.
rpm_client=$(ls "$TMP"/pkg/quorix-[0-9]*.rpm)
rpm_sim=$(ls "$TMP"/pkg/quorix-engine-sim-[0-9]*.rpm)
if command -v rpmlint >/dev/null; then
    rpmlint -r "$(dirname "$0")/../../packaging/rpmlintrc" "$rpm_client" "$rpm_sim" >"$OUT/rpmlint.log" 2>&1 ||
        fail "rpmlint: $(grep -E ' E: |Error' "$OUT/rpmlint.log")"
fi
requires=$(rpm -qp --requires "$rpm_client")
for dep in 'libQt6Widgets.so.6()(64bit)' 'libQt6Quick.so.6()(64bit)' 'libQt6QuickControls2.so.6()(64bit)'     'libQt6Svg.so.6()(64bit)' /usr/bin/pgrep quorix-engine; do
    grep -qxF "$dep" <<<"$requires" || fail "the client RPM does not require $dep"
done
# Nothing an RPM distribution lacks: Qt 6, the C and C++ runtimes, a shell, pgrep and the engine
# (the libraries whose sonames vary, simdjson's and QCoro's, travel in the bundle; the sanitizer
# runtimes are the tests' build's).
soname='\(([A-Za-z_0-9.]*)\)\(64bit\)'
unexpected=$(grep -vE "^(libQt6[A-Za-z0-9]+\.so\.6$soname|lib(c|m|gcc_s|stdc\+\+)\.so\.[0-9]+$soname|ld-linux-x86-64\.so\.2$soname|lib(asan|ubsan)\.so\.[0-9]+$soname|/bin/sh|/usr/bin/pgrep|quorix-engine|rpmlib\(.*|rtld\(GNU_HASH\))\$" <<<"$requires" || true)
[ -z "$unexpected" ] || fail "the client RPM requires what an RPM distribution may lack: $(tr '\n' ' ' <<<"$unexpected")"
for lib in libsimdjson.so libQCoro6Core.so; do
    grep -q "^/opt/quorix/lib/$lib\.[0-9]" <<<"$(rpm -qpl "$rpm_client")" || fail "the client RPM does not carry $lib"
done
grep -qxF quorix-engine <<<"$(rpm -qp --provides "$rpm_sim")" || fail "the simulated engine's RPM does not provide quorix-engine"
! grep -q '^quorix' <<<"$(rpm -qp --requires "$rpm_sim")" || fail "the simulated engine's RPM requires the client"
for r in "$rpm_client" "$rpm_sim"; do
    [ "$(rpm -qp --qf '%{LICENSE}|%{GROUP}' "$r")" = "LicenseRef-Proprietary|Applications/Internet" ] ||
        fail "$(basename "$r"): license and group $(rpm -qp --qf '%{LICENSE}|%{GROUP}' "$r")"
    outside=$(rpm -qpl "$r" | grep -vE '^/(opt/quorix|usr/bin|usr/share)(/|$)' || true)
    [ -z "$outside" ] || fail "$(basename "$r") holds files outside /opt/quorix, /usr/bin and /usr/share: $outside"
done
grep -q 'simulated' <<<"$(rpm -qp --qf '%{SUMMARY} %{DESCRIPTION}' "$rpm_sim")" || fail "the simulated engine's RPM does not say what it is"
RR="$TMP/rpmroot"
mkdir -p "$RR"
rpm --root "$RR" --initdb
rpm --root "$RR" --nodeps -i "$rpm_client" "$rpm_sim" >"$OUT/rpm-install.log" 2>&1 || fail "rpm -i: $(tail -n3 "$OUT/rpm-install.log")"
# Every file where the .debs put it (lintian's overrides are theirs alone), with the same modes
# but for the libraries, which an RPM marks executable.
files() { (cd "$1" && find opt usr \( -type f -o -type l \) ! -path 'usr/share/lintian/*' -printf '%p %m\n' | sort); }
diff <(files "$R" | sed -E 's|^(opt/quorix/lib/[^ ]*\.so(\.[0-9]+)*) 644$|\1 755|') <(files "$RR") >"$OUT/rpm-vs-deb.diff" ||
    fail "the RPMs lay out files unlike the .debs: $(head -n5 "$OUT/rpm-vs-deb.diff")"
[ "$(readlink "$RR/usr/bin/quorix")" = /opt/quorix/bin/quorix ] || fail "the RPM's quorix command does not point at the bundle"

# The installed copy runs from its place (the command on PATH points at /opt/quorix, which this
# unpacked copy is not at).
start_installed() { # root, what it is
    CLIENT="$1/opt/quorix/bin/quorix" start_client
    await_icon "no tray icon from $2"
    wait_for 20 icon_is white || fail "$2 does not show the device connected"
    grep -q "appDir: $1/opt/quorix/bin" "$OUT/client.log" || fail "$2 does not run from its /opt/quorix"
}
"$SIM" login >/dev/null
start_daemon
start_desktop
start_installed "$R" "the copy dpkg laid out"
open_menu
screenshot installed_menu
xdotool key Escape
# Its views come from its own views library: 关于.
menu_pick 关于
wait_for 15 window_shown || fail "关于 showed no window"
sleep 1
screenshot installed_about
client_alive || fail "the installed copy ended"

# The copy rpm installed runs too.
stop_client
start_installed "$RR" "the copy rpm installed"
stop_client

# The main flows once more, each on a desktop of its own, against the installed copy.
for flow in menu_flows window_views menu_commands; do
    CLIENT="$R/opt/quorix/bin/quorix" bash "$(dirname "$0")/$flow.sh" "$BUILD" "$OUT/installed-$flow" \
        >"$OUT/installed-$flow.log" 2>&1 || fail "$flow against the installed copy: $(tail -n3 "$OUT/installed-$flow.log")"
done
echo "PASS: $(basename "$deb") with $(basename "$sim_deb"), and $(basename "$rpm_client") with $(basename "$rpm_sim"), install the bundle under /opt/quorix and run its main flows"
