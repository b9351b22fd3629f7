#!/bin/sh
# A scripted run of the recovery question and the Language menu. The first start finds what an
# ended run left, is answered No, and chooses French, whose pack lies in the program's "Lang"
# folder; the second start asks in French and its No leaves the undo folder empty.
# Usage: recovery_language_run.sh PROGRAM WORK_FOLDER
set -e
d="$2"
rm -rf "$d" && mkdir -p "$d/bin/Lang" "$d/home"
ln "$1" "$d/bin/tarnix" 2>/dev/null || cp "$1" "$d/bin/tarnix"
printf '456\tRécupérer le dernier projet\n801\tRedémarrage nécessaire\n802\tRedémarrez le logiciel.\n' > "$d/bin/Lang/VEMO5_FR.dll"
root="$d/cache/Holvane/_tarnix2/ru"
ended() { sh -c 'echo $$'; }
p1=$(ended); mkdir -p "$root/$p1/1"; echo broken > "$root/$p1/1/_vemoauto_0"
printf 'png-active %s/question.png\ntexts-active %s/question.txt\nbutton-active 7\ncommand 33424\ntexts-active %s/restart.txt\nclose-active\nclose\n' "$d" "$d" "$d" > "$d/first.script"
export HOME="$d/home" XDG_CACHE_HOME="$d/cache" XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data" TMPDIR="$d"
"$d/bin/tarnix" --headless --nosplash --script "$d/first.script"
test ! -e "$root/$p1"
test -z "$(ls "$root")"
p2=$(ended); mkdir -p "$root/$p2/1"; echo broken > "$root/$p2/1/_vemoauto_0"
printf 'texts-active %s/again.txt\nbutton-active 7\nclose\n' "$d" > "$d/second.script"
"$d/bin/tarnix" --headless --nosplash --script "$d/second.script"
test ! -e "$root/$p2"
grep -qx 'Recover Last Project' "$d/question.txt"
grep -qx '&No' "$d/question.txt"
grep -qx 'Redémarrage nécessaire' "$d/restart.txt"
grep -qx 'Redémarrez le logiciel.' "$d/restart.txt"
grep -qx 'Récupérer le dernier projet' "$d/again.txt"
test -s "$d/question.png"
