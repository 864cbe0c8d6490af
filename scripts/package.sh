#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it: the desktop
# entry, the AppStream metainfo and the manual page pass their validators, the
# package unpacks (dpkg -x) into a scratch root with every file in its place,
# lintian reports neither an error nor a warning, and apt could install it with
# its dependencies.
# Usage: scripts/package.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=${1:-build}
scripts/build.sh "$dir"

echo "== validators"
desktop-file-validate src/app/quorvin.desktop
appstreamcli validate --no-net src/app/org.quorvin.Quorvin.metainfo.xml
warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z docs/quorvin.1 2>&1)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
echo "quorvin.1: no warnings"

echo "== package"
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$dir"/quorvin_*.deb | head -n 1)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
dpkg-deb --contents "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
for file in usr/bin/quorvin usr/share/applications/quorvin.desktop \
  usr/share/metainfo/org.quorvin.Quorvin.metainfo.xml usr/share/man/man1/quorvin.1.gz \
  usr/share/doc/quorvin/copyright usr/share/doc/quorvin/changelog.gz; do
  [ -s "$root/$file" ] || { echo "package: $file is missing" >&2; exit 1; }
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvin.png"
  [ "$(file -b "$icon" 2>/dev/null | grep -o "$size x $size")" = "$size x $size" ] ||
    { echo "package: the ${size} px icon is missing or of another size" >&2; exit 1; }
done
[ -x "$root/usr/bin/quorvin" ] || { echo "package: usr/bin/quorvin is not executable" >&2; exit 1; }
desktop-file-validate "$root/usr/share/applications/quorvin.desktop"
echo "package: $deb unpacks with every file in place"
echo "== lintian"
# Errors and warnings fail the package; the informational tags are printed.
lintian --info --display-info --fail-on error,warning "$deb"
echo "lintian: no errors, no warnings"
apt-get install --simulate --no-install-recommends "./$deb" | grep -E '^(Inst|Conf) quorvin'
