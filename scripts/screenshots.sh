#!/usr/bin/env bash
# Takes screenshots of the program as a user sees it, under Xvfb with the
# openbox window manager: the start screen, the main window with a preview of
# accented, indented, long and control-character lines, the detail below the
# list for a control-character line and for a long one, the box refusing a
# command with a syntax error, the About box, the question about files that
# have a backup already, the question before a run, the report of a run with
# failures, a folder added (the folder chooser, the walk choices, the walk's
# progress window), the list of its many files, All changes and a row of it
# opened, the manual, Open recent with a folder, the backups named at exit,
# a Latin-1 file refusing a command, and the list showing changed lines only.
# Needs: xvfb openbox xdotool imagemagick.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
out=$(mkdir -p "${2:-screenshots}" && cd "${2:-screenshots}" && pwd)
work=$(mktemp -d /tmp/lnw-shots-XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/home/.config" "$work/files"
printf 'Grüße aus Köln\n    indented by four\n\tafter a tab\nplain=value\n%s\nabc\000def\001\033[1m\n' \
  "$(head -c 5000 /dev/zero | tr '\0' x)" >"$work/files/mixed.txt"
printf 'alpha=1\nbeta=2\n' >"$work/files/settings.txt"
printf 'one\ntwo\n' >"$work/files/blocked.txt"
printf 'old backup\n' >"$work/files/blocked.txt.bak"

# The folder added: a few hand-written files, and enough generated ones
# (150,000 records in five folders) that the walk lasts long enough for its
# progress window to be seen.
mkdir -p "$work/files/tree/docs" "$work/files/tree/src"
for n in 1 2 3; do printf 'name = item%d\nsize = %d\n# note\n' $n $n >"$work/files/tree/src/part$n.conf"; done
printf 'name = guide\n' >"$work/files/tree/docs/guide.md"
printf 'build/\n' >"$work/files/tree/.gitignore"
for part in alpha beta gamma delta epsilon; do
  mkdir -p "$work/files/tree/records/$part"
  (cd "$work/files/tree/records/$part" &&
    seq 1 30000 | awk -v part=$part '{ printf "name = %s%d\nsize = %d\n", part, $1, $1 % 977 }' |
    split -l 2 -a 5 -d --additional-suffix=.conf - record-)
done

cat >"$work/session.sh" <<INNER
set -u
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
openbox >/dev/null 2>&1 &
sleep 1
shot() { sleep 1; import -window root "$out/\$1.png"; }
wait_for() { timeout 20 xdotool search --sync --onlyvisible --name "\$1" | head -n 1; }
# A shown window of that name other than the one given.
wait_for_other() {
  for _ in \$(seq 200); do
    other=\$(xdotool search --onlyvisible --name "\$1" 2>/dev/null | grep -vx "\$2" | head -n 1)
    [ -n "\$other" ] && { echo "\$other"; return; }
    sleep 0.1
  done
}
# The window has handled what came before (the About box opens only then).
settle() {
  xdotool key --clearmodifiers alt+h; sleep 0.5; xdotool key a
  wait_for 'About' >/dev/null
  xdotool key Escape; sleep 0.5
}
wait_gone() {
  for _ in \$(seq 600); do
    xdotool search --onlyvisible --name "\$1" >/dev/null 2>&1 || return
    sleep 0.1
  done
}

cd /
"$build/linewright" &
program=\$!
wait_for '^Linewright\$' >/dev/null
shot start-screen
kill \$program; wait \$program 2>/dev/null

# The folder chooser of Add folder opens in the folder chosen last: the tree.
printf '[FileDialogs]\nLastFolder=%s\n' "$work/files/tree" >"$work/home/.config/lnwright.conf"
cd "$work/files"
"$build/linewright" mixed.txt settings.txt blocked.txt &
program=\$!
window=\$(wait_for 'Linewright\$')
xdotool windowactivate --sync "\$window" 2>/dev/null
xdotool key ctrl+a
xdotool type --delay 20 '[n][T]'
xdotool key Return
shot main-window

# A row clicked in the list: its line whole in the detail below. Rows start
# below the menu, the tabs and the headings; each is 23 pixels high. The
# file pages lie right of the list of files.
row() {
  xdotool mousemove --window "\$window" 520 \$((116 + 23 * (\$1 - 1)))
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
row 6
shot control-characters
xdotool key alt+c ctrl+a
xdotool type --delay 20 '[T1-40][U][T41-]'
row 5
shot detail-area

xdotool key alt+c ctrl+a
xdotool type --delay 20 'Line [C]: [T3x]'
xdotool key ctrl+Return
wait_for '^Linewright\$' >/dev/null
shot syntax-error
xdotool key Return; sleep 0.5
xdotool key alt+c ctrl+a
xdotool type --delay 20 '[n][T]'

xdotool key --clearmodifiers alt+h; sleep 0.5; xdotool key a
wait_for 'About' >/dev/null
shot about
xdotool key Escape; sleep 0.5

# blocked.txt has a backup already: the run first asks about it.
xdotool key --clearmodifiers alt+f; sleep 0.5; xdotool key s
shot old-backups-question
xdotool key Escape; sleep 0.5
# A folder under the backup name is no backup: the run fails that file.
rm "$work/files/blocked.txt.bak"; mkdir "$work/files/blocked.txt.bak"
xdotool key --clearmodifiers alt+f; sleep 0.5; xdotool key s
shot rewrite-question
xdotool key Return
shot failure-report
xdotool key Return; sleep 0.5

# A folder added: the chooser, the choices, the walk's progress window,
# then the list of every file and All changes. The chooser and the dialog
# of choices have the same title: the dialog is the other window of it.
xdotool key alt+c ctrl+a
xdotool type --delay 20 '[B; =] := [U][A;= ]'
xdotool key ctrl+shift+a
chooser=\$(wait_for '^Add folder\$')
xdotool windowactivate --sync "\$chooser" 2>/dev/null
shot folder-chooser
# It opens in the tree: Open takes the folder it shows.
xdotool key Return
choices=\$(wait_for_other '^Add folder\$' "\$chooser")
xdotool windowactivate --sync "\$choices" 2>/dev/null
# No tooltip over the choices: the pointer goes to the corner.
xdotool mousemove 0 0
shot add-folder
xdotool key Return
# The progress window shows while the walk lasts (some seconds): taken once
# it has had the time to paint.
wait_for '^Looking for files\$' >/dev/null
sleep 0.5
import -window root "$out/walk-progress.png"
wait_gone '^Looking for files\$'
settle
shot files-list
# The tabs of the side pane, above the list at its left.
xdotool mousemove --window "\$window" 125 60 click 1
shot all-changes
xdotool mousemove --window "\$window" 120 150 click 1
shot all-changes-opened

xdotool key F1
wait_for 'manual' >/dev/null
shot help-viewer

kill \$program 2>/dev/null; wait \$program 2>/dev/null

# The command the next start begins with.
set_command() {
  local stored=$work/home/.config/lnwright.conf
  grep -qs '^LastCommand=' "\$stored" || printf '[Preferences/CommandLine]\\nLastCommand=\\n' >>"\$stored"
  sed -i "s/^LastCommand=.*/LastCommand=\$1/" "\$stored"
}

# Folders named at the start are recent; after a run, leaving names the
# backups kept.
set_command '[U][T]'
"$build/linewright" tree/src tree/docs &
program=\$!
window=\$(wait_for 'Linewright\$')
xdotool windowactivate --sync "\$window" 2>/dev/null
xdotool key --clearmodifiers alt+f; sleep 0.5; xdotool key r
shot recent-menu
xdotool key Escape Escape; sleep 0.5
xdotool key ctrl+Return; sleep 1; xdotool key Return; sleep 1; xdotool key Return; sleep 0.5
xdotool key ctrl+q
shot exit-summary
xdotool key Return
wait \$program 2>/dev/null

# A Latin-1 file and a command with a character Latin-1 lacks.
printf 'caf\\351 cr\\350me\\nna\\357ve\\n' >latin1.txt
set_command '[T] \\xce\\xa9'
"$build/linewright" latin1.txt &
program=\$!
wait_for 'Linewright\$' >/dev/null
xdotool mousemove 1200 850
shot latin1-tab
kill \$program 2>/dev/null; wait \$program 2>/dev/null

# Changed lines only, switched on with its key, a row of it selected; then
# at 800 pixels wide.
printf 'name = one\n# KEPT\nsize = 1\n# KEPT TOO\nname = two\n' >switch.txt
set_command '[U][T]'
"$build/linewright" switch.txt &
program=\$!
window=\$(wait_for 'Linewright\$')
xdotool windowactivate --sync "\$window" 2>/dev/null
xdotool windowsize "\$window" 1100 640
xdotool key --clearmodifiers alt+l
sleep 0.5
xdotool mousemove --window "\$window" 400 132 click 1
xdotool mousemove 0 0
shot changed-only
xdotool windowsize "\$window" 800 600
shot changed-only-800
xdotool key --clearmodifiers alt+l
kill \$program 2>/dev/null; wait \$program 2>/dev/null
INNER
# -noreset: the session polls the display with xdotool as openbox and the
# program connect, and a reset as a poll leaves would drop their connections.
xvfb-run -a -s "-screen 0 1280x900x24 -noreset" bash "$work/session.sh"
ls "$out"
