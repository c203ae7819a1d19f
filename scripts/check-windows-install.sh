#!/usr/bin/env bash
# Checks what a Windows build gives a Windows user, under Wine:
#   1. both programs need no DLL beyond the system's own;
#   2. `cpack` makes the installer TolvarSplit-VERSION-setup.exe and the
#      archive TolvarSplit-VERSION-win64.zip, which holds the two programs;
#   3. the installer, run silently (/S) in a Wine prefix of its own, puts both
#      programs in Program Files, a Start-menu shortcut and the entry in Apps &
#      features, and the installed command line runs;
#   4. the uninstaller, run silently, takes all of it away again.
# Usage: scripts/check-windows-install.sh [BUILD_DIR]   (default: build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build-win}")"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
wine="$(sed -n 's/^TOLVAR_WINE64:FILEPATH=//p' "$build/CMakeCache.txt")"
prefix="$build/wineprefix-install"
programs=(TolvarSplit.exe tolvar-split.exe)
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tolvar Split'

fail() {
  echo "check-windows-install: $*" >&2
  exit 1
}
run() {
  cmake/wine-run.sh "$wine" "$prefix" "$@"
}
# The shortcut, for all users or for the one user, depending on the rights
# the installer ran with.
shortcut() {
  find "$prefix/drive_c" -path '*/Start Menu/Programs/Tolvar Split/Tolvar Split.lnk' 2>/dev/null | head -n 1
}

echo "-- only system DLLs"
# What every Windows 10 has in System32; the C runtime and the C++ library
# are linked into the programs.
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|ole32|oleaut32|advapi32|uxtheme|bcrypt|ws2_32|msvcrt|api-ms-win-[a-z0-9-]+)\.dll$'
for program in "${programs[@]}"; do
  [ -f "$build/$program" ] || fail "$program was not built"
  while read -r dll; do
    [[ "${dll,,}" =~ $system_dlls ]] || fail "$program needs $dll, which Windows does not have"
  done < <(x86_64-w64-mingw32-objdump -p "$build/$program" | sed -n 's/^\s*DLL Name: //p')
done

echo "-- the installer and the archive"
rm -f "$build"/TolvarSplit-*-setup.exe "$build"/TolvarSplit-*-win64.zip
(cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
setup="$build/TolvarSplit-$version-setup.exe"
archive="$build/TolvarSplit-$version-win64.zip"
[ -f "$setup" ] || fail "cpack made no $(basename "$setup")"
[ -f "$archive" ] || fail "cpack made no $(basename "$archive")"
held="$(unzip -Z1 "$archive" | sort)"
[ "$held" = "$(printf '%s\n' "${programs[@]}" | sort)" ] || fail "the archive holds: $held"

echo "-- silent install under Wine"
rm -rf "$prefix" "$prefix.lock"
run "$setup" /S
folder="$prefix/drive_c/Program Files/Tolvar Split"
for program in "${programs[@]}"; do
  [ -f "$folder/$program" ] || fail "the installer put no $program in Program Files"
done
[ -n "$(shortcut)" ] || fail "the installer made no Start-menu shortcut"
run reg query "$uninstall_key" /v DisplayName | grep -q 'Tolvar Split' ||
  fail "the installer made no entry in Apps & features"
run 'C:\Program Files\Tolvar Split\tolvar-split.exe' --version | grep -q "$version" ||
  fail "the installed tolvar-split.exe does not run"

echo "-- silent uninstall"
# The uninstaller copies itself away and returns at once; the copy does the work.
run 'C:\Program Files\Tolvar Split\Uninstall.exe' /S
for _ in $(seq 120); do
  [ -e "$folder/TolvarSplit.exe" ] || [ -e "$folder/tolvar-split.exe" ] || [ -n "$(shortcut)" ] || break
  sleep 0.5
done
for program in "${programs[@]}"; do
  [ ! -e "$folder/$program" ] || fail "the uninstaller left $program"
done
[ -z "$(shortcut)" ] || fail "the uninstaller left the Start-menu shortcut"
if run reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "the uninstaller left the entry in Apps & features"
fi
WINEPREFIX="$prefix" "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
rm -rf "$prefix" "$prefix.lock"
echo "check-windows-install: the installer, the archive and the uninstaller are as they should be"
