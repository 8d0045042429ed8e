#!/usr/bin/env bash
# The Windows installer, silent (/S) as an administrator's script runs it:
# the program, its map, the licence, the read-me and the uninstaller under
# Program Files, a Start menu entry, the installed program answering
# --version; then the uninstaller, silent too, leaves none of it. Run inside
# scripts/wine-test.sh, whose fresh prefix is the machine installed on.
# Usage: check-installer.sh INSTALLER VERSION
set -uo pipefail
installer=$(realpath "$1")
version=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }
drive=$WINEPREFIX/drive_c
folder="$drive/Program Files/Tolvar's raycaster"
entry="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Tolvar's raycaster.lnk"

wine "$installer" /S
status=$?
[ $status -eq 0 ] || fail "the installer ended with status $status"
for file in raycaster.exe data/map1.txt LICENSE.txt README.txt uninstall.exe; do
  [ -f "$folder/$file" ] || fail "the installer left out $file"
done
[ -f "$entry" ] || fail "the installer made no Start menu entry"
answer=$(wine "$folder/raycaster.exe" --version | tr -d '\r')
[ "$answer" = "raycaster $version" ] || fail "the installed program's --version says \"$answer\""

wine "$folder/uninstall.exe" /S
# The uninstaller runs on from a copy of itself in the temporary folder.
for _ in $(seq 100); do [ -e "$folder" ] || [ -e "$entry" ] || break; sleep 0.1; done
[ -e "$folder" ] && fail "the uninstaller left $(cd "$folder" && find . | paste -sd ' ')"
[ -e "$entry" ] && fail "the uninstaller left the Start menu entry"
[ $failed -eq 0 ] && echo "check-installer.sh: installs, starts and uninstalls silently"
exit $failed
