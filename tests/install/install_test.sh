#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installation as a
# user meets it: every file in place, the menu entry and metainfo valid, and
# the installed program started from / showing its start screen under Xvfb.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(mktemp -d /tmp/lnw-install-XXXXXX)
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
for file in bin/linewright bin/lnw \
    share/linewright/data/dialogs/start_screen.xrc share/linewright/data/main_panel.xrc \
    share/linewright/data/dialogs/preferences.xrc share/linewright/lnw.htb \
    share/applications/org.linewright.linewright.desktop \
    share/metainfo/org.linewright.linewright.metainfo.xml \
    share/icons/hicolor/scalable/apps/linewright.svg \
    share/man/man1/lnw.1.gz share/man/man1/linewright.1.gz; do
  [[ -s $prefix/$file ]] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/linewright.png
  [[ $(file -b "$png" 2>/dev/null) == "PNG image data, $size x $size,"* ]] ||
    fail "no ${size}x${size} PNG icon"
done
[[ -x $prefix/bin/linewright && -x $prefix/bin/lnw ]] || fail "the programs are not executable"

desktop-file-validate "$share/applications/org.linewright.linewright.desktop" ||
  fail "desktop-file-validate"
# Valid with no hint at all, the pedantic ones (P:) included.
appstream=$(appstreamcli validate --pedantic --strict --no-net \
  "$share/metainfo/org.linewright.linewright.metainfo.xml") || fail "appstreamcli validate"
grep -E '^[EWIP]: ' <<<"$appstream" && fail "appstreamcli validate --pedantic has hints"
for page in lnw linewright; do
  zcat "$share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^} 1" || fail "man page $page(1)"
done

cd /
# --help and --version need no graphical session.
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/linewright" --help) || fail "--help exit status"
[[ $help == "Usage: linewright [FILE...]"* ]] || fail "--help on standard output"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/linewright" --version) ||
  fail "--version exit status"
[[ $version == "Linewright "* ]] || fail "--version on standard output: $version"
[[ $(printf 'abc\n' | "$prefix/bin/lnw" '[U][T]') == ABC ]] || fail "the installed lnw"

# Started from /, with a fresh home, the installed program shows its start
# screen (a window titled Linewright) and waits there.
mkdir -p "$root/home/.config"
cat >"$root/started.sh" <<INNER
cd /
HOME=$root/home XDG_CONFIG_HOME=$root/home/.config "$prefix/bin/linewright" 2>"$root/stderr" &
program=\$!
window=\$(timeout $((20 * ${LNW_TIMEOUT_SCALE:-1})) xdotool search --sync --onlyvisible --name '^Linewright\$' | head -n 1)
alive=no
kill -0 \$program 2>/dev/null && alive=yes
kill \$program 2>/dev/null
wait \$program 2>/dev/null
echo "window=\$window alive=\$alive"
INNER
result=$(xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/started.sh")
[[ $result == "window="[0-9]*" alive=yes" ]] ||
  fail "no start screen from /: $result; stderr: $(cat "$root/stderr")"
[[ ! -e $root/home/.config/lnwright.conf ]] || fail "the start screen wrote a configuration"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed program checked"
