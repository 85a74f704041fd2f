#!/usr/bin/env bash
# The setup program and its uninstaller run interactively, page by page, in
# one language, in a fresh Wine prefix of this test's own whose system
# language is that language:
#
#   interactive_test.sh <en-US|de-DE> <win32 tree> <work folder>
#
# installer_pages.exe walks the pages (checking what each shows and saving
# <tree>/screenshots/<locale>/install-*.png); this script checks what the
# walk did: installed files and the uninstall entry, then, with the user's
# settings kept (the box left unticked), everything setup installed gone.
# The setup program comes from Installer.BuildsTheSetupProgramAndTheKit.
# Runs inside the test environment (scripts/with-test-env: display). Each
# check prints "ok: ..." or "FAIL: ..."; the test fails at the first FAIL.
set -uo pipefail
# With several test environments, scripts/with-test-env puts a wine first in
# PATH that runs each program in a prefix of its own choosing; this test's
# prefix is its own, so it runs Wine itself.
real_wine=${SBP_WINE:-wine}
wine() { command "$real_wine" "$@"; }
locale=${1:?locale}
build=$(cd "${2:?win32 tree}" && pwd)
work=${3:?work folder}
mkdir -p "$work"
work=$(cd "$work" && pwd)

version=$(sed -n 's/^#define SBP_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/sbp_version.h")
setup=$work/package/SheafBatchPrint-$version-setup.exe
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\SheafBatchPrint'
printing_key='HKCU\Software\AppDataLow\Software\Vantrel\Plansight\Preferences\Printing'
settings_key='HKCU\SOFTWARE\Vantrel\Plansight\Settings'
here=$work/interactive-$locale

fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

case $locale in
  en-US) unix_locale=en_US.UTF-8 language_id=1033 ;;
  de-DE) unix_locale=de_DE.UTF-8 language_id=1031 ;;
  *) fail "no such locale $locale" ;;
esac
[ -f "$setup" ] || fail "no setup program $setup (Installer.BuildsTheSetupProgramAndTheKit makes it)"

started_prefix=
xvfb=""
cleanup() {
  [ -n "$started_prefix" ] && WINEPREFIX=$started_prefix wineserver -k >/dev/null 2>&1
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  true
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The system language is the Unix locale Wine starts with. The machine need
# not have it: it is compiled into the test's own folder when missing.
rm -rf "$here"
mkdir -p "$here/locales"
if ! LANG=$unix_locale LC_ALL=$unix_locale locale 2>&1 | grep -q 'Cannot set'; then
  :
else
  localedef -i "${unix_locale%%.*}" -f UTF-8 "$here/locales/$unix_locale" >"$here/localedef.log" 2>&1 ||
    fail "could not make the locale $unix_locale (see $here/localedef.log)"
  export LOCPATH=$here/locales
fi
unset LC_ALL LC_MESSAGES LC_CTYPE LANGUAGE
export LANG=$unix_locale

# A display of this test's own (with the run's cookie): on the test
# environment's display, windows of the tests running beside this one would
# lie over the pages in the screenshots.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
: >"$here/xvfb.display"
"$repo/scripts/lib/unlocked" Xvfb -displayfd 3 -auth "${XAUTHORITY:?the test environment sets XAUTHORITY}" \
  -screen 0 1024x768x24 -nolisten tcp 3>"$here/xvfb.display" >"$here/xvfb.log" 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 1 600); do
  [ -s "$here/xvfb.display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$here/xvfb.display" ] || fail "no display of the test's own (see $here/xvfb.log)"
export DISPLAY=":$(tr -d '[:space:]' <"$here/xvfb.display")"

# A fresh prefix of this test's own; Wine's output goes to a log, never to a
# pipe (its background processes would hold the pipe open).
export WINEPREFIX=$here/prefix HOME=$here/home
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
log=$here/wine.log
mkdir -p "$WINEPREFIX" "$HOME"
started_prefix=$WINEPREFIX
wineserver -p >/dev/null 2>&1 </dev/null
wineboot --init >>"$log" 2>&1 </dev/null || fail "wineboot failed in $WINEPREFIX (see $log)"
# The caption buttons' font (scripts/setup provides it), listed by the next
# server of the prefix.
caption_font=/usr/local/share/sheafbatchprint/marlett.ttf
if [ -s "$caption_font" ]; then
  cp "$caption_font" "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
  wineserver -k >/dev/null 2>&1 </dev/null
  wineserver -w >/dev/null 2>&1 </dev/null
  wineserver -p >/dev/null 2>&1 </dev/null
fi
# Wine draws its own frames (Xvfb has no window manager); 96 DPI.
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:00000060\r\n' \
  >"$here/test.reg"
wine regedit /S "$(printf 'Z:%s' "${here//\//\\}")\\test.reg" >>"$log" 2>&1 </dev/null || fail "could not set up the prefix's registry"
wine_user=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public -printf '%f\n' | head -n 1)

winpath() { printf 'Z:%s' "${1//\//\\}"; }
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
has_key() { wine reg query "$1" >/dev/null 2>&1 </dev/null; }

# The walk's own lines, then whether it passed.
walk() {
  local what=$1 program=$2 out=$here/$1.txt
  wine "$build/bin/installer_pages.exe" "$what" "$program" "$locale" "$(winpath "$build/screenshots")" \
    >"$out" 2>>"$log" </dev/null
  local code=$?
  tr -d '\r' <"$out"
  [ "$code" -eq 0 ] || fail "the $what walk exited $code"
}

folder_windows="C:\\users\\$wine_user\\AppData\\Local\\Programs\\Vantrel\\SheafBatchPrint"
folder=$WINEPREFIX/drive_c/users/$wine_user/AppData/Local/Programs/Vantrel/SheafBatchPrint

walk install "$(winpath "$setup")"

for expected in SheafBatchPrint.dll SheafMeridanViewer.dll SheafViewerDemo.exe SheafInstallCheck.exe \
  en-US/SheafBatchPrintRes.dll de-DE/SheafBatchPrintRes.dll uninstall.exe; do
  [ -f "$folder/$expected" ] || fail "$expected was not installed into $folder"
done
samples=$(find "$folder/Samples" -maxdepth 1 -type f -iname '*.sheaf*' 2>/dev/null | wc -l)
[ "$samples" -gt 0 ] || fail "no sample documents were installed"
ok "the files are installed in $folder_windows ($samples samples)"
[ "$(reg_value "HKCU\\$uninstall_key" InstallLocation)" = "$folder_windows" ] &&
  [ "$(reg_value "HKCU\\$uninstall_key" DisplayVersion)" = "$version" ] &&
  [ "$(reg_value "HKCU\\$uninstall_key" UninstallString)" = "\"$folder_windows\\uninstall.exe\"" ] ||
  fail "no uninstall entry under HKCU for $version in $folder_windows"
has_key "HKLM\\$uninstall_key" && fail "an uninstall entry under HKLM too"
[ "$(reg_value "HKCU\\$uninstall_key" "Installer Language")" = "$language_id" ] ||
  fail "setup did not remember the language $language_id for the uninstaller"
ok "uninstall entry under HKCU names $folder_windows, version $version, language $language_id"

# The user's settings meanwhile, which the uninstaller keeps with the box
# left unticked.
wine reg add "$settings_key" /v Locale /d "$locale" /f >>"$log" 2>&1 </dev/null
wine reg add "$printing_key" /v LastBPJFilePath /d 'C:\jobs' /f >>"$log" 2>&1 </dev/null

walk uninstall "$folder_windows\\uninstall.exe"

[ ! -e "$folder" ] || fail "the install folder is still there: $(cd "$folder" && find . -mindepth 1 | head -n 5 | tr '\n' ' ')"
has_key "HKCU\\$uninstall_key" && fail "the uninstall entry is still there"
ok "the uninstall removed the install folder and the uninstall entry"
[ "$(reg_value "$settings_key" Locale)" = "$locale" ] && [ "$(reg_value "$printing_key" LastBPJFilePath)" = 'C:\jobs' ] ||
  fail "the user's settings went with the uninstall although the box was left unticked"
ok "the user's settings are kept"
