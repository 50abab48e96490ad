#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB in the build folder) and checks it without installing it on
# this machine: its file list, lintian, the desktop entry and the AppStream metadata; then, extracted
# into a temporary root with the MIME and desktop databases updated there, that a .cif file is
# chemical/x-cif and MorvelGUI one of its programs; the command line; and a whole job from the packaged
# desktop entry as an unprivileged user (scripts/desktop-check.sh --root, skipped without Xvfb).
#
# Usage:  bash scripts/package-check.sh
#   MORVEL_BUILD_DIR   build folder (default: build/)
# Needs: dpkg-dev lintian desktop-file-utils appstream shared-mime-info libglib2.0-bin (scripts/test.sh
# installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVEL_BUILD_DIR:-$root/build}
app_id=org.morvelgui.MorvelGUI

# Lintian tags accepted (the README says why); any other warning or error fails the check.
accepted_tags=()

step() { echo "== $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

step "package ($build)"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -f "$build"/morvelgui_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/morvelgui_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"
dpkg-deb -f "$deb" Package Version Section Depends Recommends

tmp=$(mktemp -d "${TMPDIR:-/tmp}/morvelgui-package.XXXXXX")
chmod 755 "$tmp" # the unprivileged user of the desktop check reaches the package in here
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT

step "files"
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sed 's|^\./||' | sort >"$tmp/files"
cat "$tmp/files"
expected=(usr/bin/MorvelGUI usr/libexec/morvelgui/cif_parser usr/libexec/morvelgui/morvel
          usr/share/morvelgui/binaries.txt usr/share/morvelgui/version.txt usr/share/morvelgui/morvelpartxt.txt
          "usr/share/applications/$app_id.desktop" "usr/share/mime/packages/$app_id.xml"
          "usr/share/metainfo/$app_id.metainfo.xml" "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
          usr/share/man/man1/MorvelGUI.1.gz usr/share/doc/morvelgui/copyright usr/share/doc/morvelgui/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
printf '%s\n' "${expected[@]}" | sort >"$tmp/expected"
diff -u "$tmp/expected" "$tmp/files" || fail "the package's files are not the expected ones"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no dependency on Qt Widgets (dpkg-shlibdeps)"

step "lintian"
suppress=()
[ ${#accepted_tags[@]} -eq 0 ] || suppress=(--suppress-tags "$(IFS=,; echo "${accepted_tags[*]}")")
status=0
lintian --fail-on error,warning "${suppress[@]}" "$deb" >"$tmp/lintian" 2>&1 || status=$?
grep -v 'root privileges' "$tmp/lintian" || echo "(nothing)"
[ "$status" -eq 0 ] || fail "lintian reports an error or a warning that is not accepted"

step "extract into $tmp/root"
pkg=$tmp/root
dpkg-deb -x "$deb" "$pkg"
share=$pkg/usr/share
desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=MorvelGUI %f' "$share/applications/$app_id.desktop" || fail "the entry's Exec= is not MorvelGUI %f"
grep -qx 'Path=/usr/share/morvelgui' "$share/applications/$app_id.desktop" || fail "the entry's Path= is not /usr/share/morvelgui"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$share/metainfo/$app_id.metainfo.xml" \
  || fail "the AppStream metadata has no release $version"
zcat "$share/doc/morvelgui/changelog.gz" | head -n 1 | grep -q "^morvelgui ($version)" \
  || fail "the changelog's latest entry is not version $version"

step "file type: chemical/x-cif"
update-mime-database "$share/mime"
update-desktop-database "$share/applications" >/dev/null 2>&1 # (it notes that the folder is not searched)
mkdir "$tmp/data-home" "$tmp/cif"
printf 'data_x\n_cell_length_a 4.5\n' >"$tmp/cif/rutile.cif"
cp "$tmp/cif/rutile.cif" "$tmp/cif/QUARTZ.CIF"
export XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$tmp/data-home
for f in rutile.cif QUARTZ.CIF; do
  type=$(gio info -a standard::content-type "$tmp/cif/$f" | sed -n 's/^ *standard::content-type: //p')
  echo "gio info $f: $type"
  [ "$type" = chemical/x-cif ] || fail "$f is $type, not chemical/x-cif"
done
# GIO lists an entry only when its Exec= program is on the PATH, as it is once installed.
PATH=$pkg/usr/bin:$PATH gio mime chemical/x-cif | tee "$tmp/handlers"
grep -q "$app_id.desktop" "$tmp/handlers" || fail "MorvelGUI is not among chemical/x-cif's programs"
unset XDG_DATA_DIRS XDG_DATA_HOME

step "command line, without a display"
program=$pkg/usr/bin/MorvelGUI
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${nodisplay[@]}" "$program" --version) || fail "--version exits with $?"
echo "$out"
[ "$out" = "MorvelGUI $version" ] || fail "--version prints '$out'"
out=$("${nodisplay[@]}" "$program" --help) || fail "--help exits with $?"
grep -q 'Usage: MorvelGUI \[options\] \[FILE\]' <<<"$out" && grep -q 'current directory' <<<"$out" \
  || fail "--help says no usage or where the configuration is read: $out"
# Refused before the display is looked for: with none, the display message would come otherwise.
status=0
err=$("${nodisplay[@]}" "$program" --no-such-option 2>&1 >/dev/null) || status=$?
echo "--no-such-option: exit $status, $err"
[ "$status" -eq 2 ] && grep -q "Unknown option 'no-such-option'" <<<"$err" || fail "an unknown option is not refused"

step "a whole job from the packaged entry as an unprivileged user"
if [ "$(id -u)" -eq 0 ]; then
  as=(--user nobody)
else
  as=()
  chmod -R a-w "$pkg/usr" # as root owns it once installed
fi
status=0
MORVEL_BUILD_DIR=$build MORVEL_SCREENSHOT=$build/package-desktop.png \
  bash "$root/scripts/desktop-check.sh" --open-with --root "$pkg" "${as[@]}" rutile.cif || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "desktop check of the package"
[ "$status" -eq 0 ] || echo "desktop check skipped (no Xvfb or xdotool)"
echo "package check passed: $deb"
