#!/usr/bin/env bash
# The setup program, its uninstaller and the kit, run as users, administrators
# and host developers run them, each case in fresh Wine prefixes of its own:
#
#   installer_test.sh build       <win32 tree> <work folder>   makes the setup
#                                 programs (this version and two others) and the kit
#   installer_test.sh per-user    ...   silent install, /print, silent uninstall
#   installer_test.sh per-machine ...   the same with /ALLUSERS into a folder with a space
#   installer_test.sh upgrade     ...   newer over older keeps the settings,
#                                 older over newer is refused, a foreign folder too
#   installer_test.sh kit         ...   the kit's minimal host, built from the kit
#                                 alone, runs the installed module's wizard
#
# Runs inside the test environment (scripts/with-test-env: display, spooler,
# SBP_CUPS_PDF_FOLDER). Each check prints "ok: ..." or "FAIL: ..."; the case
# fails at the first FAIL.
set -uo pipefail
# With several test environments, scripts/with-test-env puts a wine first in
# PATH that runs each program in a prefix of its own choosing; these cases
# make fresh prefixes of their own, so they run Wine itself.
real_wine=${SBP_WINE:-wine}
wine() { command "$real_wine" "$@"; }
case_name=${1:?case}
build=$(cd "${2:?win32 tree}" && pwd)
work=${3:?work folder}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
mkdir -p "$work"
work=$(cd "$work" && pwd)

version=$(sed -n 's/^#define SBP_VERSION_TEXT "\(.*\)"$/\1/p' "$build/generated/sbp_version.h")
setup=$work/package/SheafBatchPrint-$version-setup.exe
newer_setup=$work/package-newer/SheafBatchPrint-99.0.0.0-setup.exe
older_setup=$work/package-older/SheafBatchPrint-1.0.0.0-setup.exe
kit=$work/package/SheafBatchPrint-$version-sdk.zip
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\SheafBatchPrint'
printing_key='HKCU\Software\AppDataLow\Software\Vantrel\Plansight\Preferences\Printing'
settings_key='HKCU\SOFTWARE\Vantrel\Plansight\Settings'

fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

# The class id of the viewer control, from its header:
#   CLSID_MeridanViewer = {
#       0x10D39CA6, 0x1C52, 0x447B, {0xBE, 0xB2, 0x88, ...}};
clsid=$(sed -n '/CLSID_MeridanViewer = {/{n;p}' "$root/include/SheafViewerControl.h" | tr -d ' {};' |
  awk -F, '{ gsub(/0x/, ""); printf "{%s-%s-%s-%s%s-%s%s%s%s%s%s}", $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11 }')
[[ $clsid =~ ^\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\}$ ]] || { echo "FAIL: no class id in SheafViewerControl.h ($clsid)"; exit 1; }

prefixes=()
background=()
cleanup() {
  for p in "${background[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${prefixes[@]}"; do WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true; done
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A fresh prefix of this case's own; Wine's output goes to a log, never to
# a pipe (its background processes would hold the pipe open).
fresh_prefix() {
  local name=$1
  export WINEPREFIX=$work/$case_name/$name/prefix
  export HOME=$work/$case_name/$name/home
  export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
  log=$work/$case_name/$name/wine.log
  rm -rf "$work/$case_name/$name"
  mkdir -p "$WINEPREFIX" "$HOME"
  prefixes+=("$WINEPREFIX")
  wineserver -p >/dev/null 2>&1 </dev/null
  wineboot --init >>"$log" 2>&1 </dev/null || fail "wineboot failed in $WINEPREFIX (see $log)"
  wine_user=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public -printf '%f\n' | head -n 1)
}
w() { wine "$@" >>"$log" 2>&1 </dev/null; }
# Windows path of a path in the prefix's drive C:.
unix_c() { local p=${1#C:\\}; printf '%s/drive_c/%s' "$WINEPREFIX" "${p//\\//}"; }
reg_value() { wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
has_key() { wine reg query "$1" >/dev/null 2>&1 </dev/null; }

# Every key and value of HKCU and HKLM\Software as sorted "key|value" lines.
registry_snapshot() {
  local out=$1 part
  : >"$out.raw"
  for part in HKEY_CURRENT_USER 'HKEY_LOCAL_MACHINE\Software'; do
    rm -f "$out.reg"
    wine regedit /E "$(winpath "$out.reg")" "$part" >>"$log" 2>&1 </dev/null
    iconv -f UTF-16LE -t UTF-8 "$out.reg" | tr -d '\r' >>"$out.raw"
  done
  awk '/^\[/ { key = $0; print key; next } /^$/ { next } { print key "|" $0 }' "$out.raw" | sort >"$out"
  rm -f "$out.raw" "$out.reg"
}
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# The installed files must carry the product's version, one and the same.
check_versions() {
  local folder=$1 out=$work/$case_name/versions.txt
  (cd "$folder" && wine "$build/bin/file_version_probe.exe" SheafBatchPrint.dll SheafMeridanViewer.dll \
    SheafViewerDemo.exe SheafInstallCheck.exe en-US\\SheafBatchPrintRes.dll de-DE\\SheafBatchPrintRes.dll \
    uninstall.exe >"$out" 2>>"$log" </dev/null) || fail "a file without a version resource: $(tr -d '\r' <"$out")"
  local line
  while IFS='|' read -r file fileversion productversion product company copyright description fixed; do
    if [ "$file" = uninstall.exe ]; then
      # The uninstaller carries the installer's own block, written by NSIS.
      [ "$fileversion" = "$version" ] || fail "uninstall.exe has version '$fileversion'"
      continue
    fi
    [ "$fileversion" = "$version" ] && [ "$productversion" = "$version" ] && [ "$fixed" = "$version" ] ||
      fail "$file has versions $fileversion/$productversion/$fixed, not $version"
    [ "$product" = Plansight ] && [ "$company" = Vantrel ] && [ -n "$copyright" ] && [ -n "$description" ] ||
      fail "$file has product '$product', company '$company', copyright '$copyright', description '$description'"
  done < <(tr -d '\r' <"$out")
  ok "every installed binary carries version $version with the product's names"
}

# Prints a job of the installed samples with the installed printing instance,
# unattended, and expects one PDF per document.
print_samples() {
  local folder_windows=$1 folder=$2
  local jobs=$WINEPREFIX/drive_c/jobs
  mkdir -p "$jobs"
  local count
  count=$(find "$folder/Samples" -maxdepth 1 -type f \( -iname '*.sheaf' -o -iname '*.sheafx' \) | wc -l)
  [ "$count" -gt 0 ] || fail "no sample documents were installed"
  local entry='PageSize="" Print_to_scale="100" Print_Style="0" Print_What="0" Fit_To_Paper="-1" Paper_Size="65535" Paper_Size_Width="-1" Paper_Size_Height="-1" Orientation="1" Number_of_copies="1" PrinterName="" Page_Range="1" Print_Range_Str="" Reverse_Order="0" Collate="0" printColor="0" MarkupColor="0" printAlignment="0" Use_Sheaf_Paper_Size="0" PrintasImage="0" PaperName="" useHPIP="0" HPIPMediaID="-1" HPIPExcludeEModel="-1" HPIPPaperName=""'
  printf '<configuration_file><Sheaf_File FileName="%s\\Samples" NoOfSections="%s" %s/></configuration_file>\n' \
    "$folder_windows" "$count" "$entry" >"$jobs/samples.bpj"
  local mark=$work/$case_name/print-mark pdfs=${SBP_CUPS_PDF_FOLDER:?the test environment sets SBP_CUPS_PDF_FOLDER}
  : >"$mark"
  (cd "$folder" && wine ./SheafViewerDemo.exe /print 'C:\jobs\samples.bpj' >>"$log" 2>&1 </dev/null)
  local code=$?
  [ "$code" -eq 0 ] || fail "/print of the installed samples exited $code (log: $(tr -d '\r' <"$jobs/samples.log" 2>/dev/null | tail -n 5))"
  local seen=0 tries=0
  while [ "$tries" -lt 600 ]; do
    seen=$(find "$pdfs" -maxdepth 2 -name '*.pdf' -newer "$mark" | wc -l)
    [ "$seen" -ge "$count" ] && break
    sleep 0.1
    tries=$((tries + 1))
  done
  [ "$seen" -eq "$count" ] || fail "$seen PDFs came out for $count documents"
  ok "/print from the install folder printed $count documents, one PDF each, exit 0"
}

# The uninstaller goes on from a copy of itself, so its end is seen: its
# own file gone and, its last step, the uninstall entry removed.
uninstall_silently() {
  local folder=$1 root_key=$2
  local started=$SECONDS
  (cd "$folder" && wine ./uninstall.exe /S >>"$log" 2>&1 </dev/null) || fail "the uninstaller exited $?"
  local tries=0
  while { [ -e "$folder/uninstall.exe" ] || has_key "$root_key\\$uninstall_key"; } && [ "$tries" -lt 300 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  [ ! -e "$folder/uninstall.exe" ] && ! has_key "$root_key\\$uninstall_key" ||
    fail "the uninstaller did not finish within a minute"
  ok "silent uninstall took $((SECONDS - started)) s"
}

install_and_uninstall() {
  local mode=$1 root_key root_other options=() folder_windows
  if [ "$mode" = machine ]; then
    root_key=HKLM root_other=HKCU
    folder_windows='C:\Program Files\Vantrel Test\Sheaf Batch Print'
    # As a user types it: /D= last and unquoted (NSIS takes the rest of
    # the command line), so its words reach Wine apart.
    read -ra options <<<"/ALLUSERS /D=$folder_windows"
  else
    root_key=HKCU root_other=HKLM
    folder_windows="C:\\users\\$wine_user\\AppData\\Local\\Programs\\Vantrel\\SheafBatchPrint"
  fi
  local folder
  folder=$(unix_c "$folder_windows")
  registry_snapshot "$work/$case_name/before.txt"

  local started=$SECONDS
  wine "$setup" /S "${options[@]}" >>"$log" 2>&1 </dev/null
  local code=$?
  [ "$code" -eq 0 ] || fail "silent install exited $code"
  ok "silent install per $mode took $((SECONDS - started)) s, exit 0"

  # What the setup program installed, and where it registered.
  local expected
  for expected in SheafBatchPrint.dll SheafMeridanViewer.dll SheafViewerDemo.exe en-US/SheafBatchPrintRes.dll \
    de-DE/SheafBatchPrintRes.dll uninstall.exe; do
    [ -f "$folder/$expected" ] || fail "$expected was not installed into $folder"
  done
  [ "$(reg_value "$root_key\\$uninstall_key" InstallLocation)" = "$folder_windows" ] ||
    fail "no uninstall entry under $root_key naming $folder_windows"
  has_key "$root_other\\$uninstall_key" && fail "an uninstall entry under $root_other too"
  local name value
  for name in DisplayName DisplayVersion Publisher UninstallString QuietUninstallString EstimatedSize; do
    value=$(reg_value "$root_key\\$uninstall_key" "$name")
    [ -n "$value" ] || fail "the uninstall entry has no $name"
  done
  [ "$(reg_value "$root_key\\$uninstall_key" DisplayVersion)" = "$version" ] || fail "the uninstall entry's version"
  [ "$(reg_value "$root_key\\$uninstall_key" QuietUninstallString)" = "\"$folder_windows\\uninstall.exe\" /S" ] ||
    fail "the uninstall entry's silent command"
  [ "$(reg_value "$root_key\\Software\\Classes\\CLSID\\$clsid\\InprocServer32" '')" = "$folder_windows\\SheafMeridanViewer.dll" ] ||
    wine reg query "$root_key\\Software\\Classes\\CLSID\\$clsid\\InprocServer32" 2>/dev/null </dev/null | grep -qF "$folder_windows\\SheafMeridanViewer.dll" ||
    fail "the viewer control is not registered under $root_key"
  ok "installed into $folder_windows; uninstall entry and control under $root_key"

  check_versions "$folder"
  print_samples "$folder_windows" "$folder"

  # What the user made meanwhile: settings, a job in the job folder, a job
  # saved into the install folder.
  w reg add "$settings_key" /v Locale /d de-DE /f
  w reg add "$printing_key" /v LastBPJFilePath /d 'C:\jobs' /f
  local job_folder="$WINEPREFIX/drive_c/users/$wine_user/AppData/Local/Vantrel/Plansight/9.0/userdata/batchprintjobs"
  mkdir -p "$job_folder"
  echo '<configuration_file/>' >"$job_folder/mine.bpj"
  echo '<configuration_file/>' >"$folder/saved here.bpj"

  uninstall_silently "$folder" "$root_key"
  local left
  left=$(cd "$folder" && find . -mindepth 1 | sort | tr '\n' ' ')
  [ "$left" = "./saved here.bpj " ] || fail "after uninstalling, the install folder holds: $left"
  [ -f "$job_folder/mine.bpj" ] || fail "the user's job file went with the uninstall"
  [ "$(reg_value "$settings_key" Locale)" = de-DE ] && [ "$(reg_value "$printing_key" LastBPJFilePath)" = 'C:\jobs' ] ||
    fail "the user's settings went with the uninstall"
  ok "uninstall removed every installed file, kept the user's file in the folder, the job file and the settings"

  # Nothing the setup program wrote stays in the registry: the only
  # differences are the user's own settings and the job's printing record.
  registry_snapshot "$work/$case_name/after.txt"
  comm -13 "$work/$case_name/before.txt" "$work/$case_name/after.txt" >"$work/$case_name/added.txt"
  comm -23 "$work/$case_name/before.txt" "$work/$case_name/after.txt" >"$work/$case_name/removed.txt"
  grep -iE 'SheafBatchPrint|Meridan|Uninstall\\SheafBatchPrint|'"${clsid//[\{\}]/}" "$work/$case_name/added.txt" \
    >"$work/$case_name/ours.txt" && fail "the registry still holds what setup wrote: $(head -n 5 "$work/$case_name/ours.txt")"
  # Where setup writes: the classes, the uninstall entries, the product's
  # keys. Anything added there, but for the user's own settings, is setup's.
  # (Elsewhere Wine itself adds keys as programs run: consoles, network cards.)
  local foreign
  foreign=$(grep -iE '^\[HKEY_[A-Z_]*\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion\\Uninstall|Vantrel|AppDataLow\\Software\\Vantrel)' \
    "$work/$case_name/added.txt" | grep -vE '\\Plansight\\(Settings|Preferences\\Printing)\]\|' |
    grep -vE '\\Plansight(\\Settings|\\Preferences|\\Preferences\\Printing)?\]$|\\Vantrel\]$|\\AppDataLow\\Software\]$' | head -n 5)
  [ -z "$foreign" ] || fail "uninstalling left keys or values besides the user's settings: $foreign"
  ok "registry after uninstall: $(wc -l <"$work/$case_name/added.txt") lines added (the user's settings and Wine's own), $(wc -l <"$work/$case_name/removed.txt") removed, none of setup's"
}

case $case_name in
  build)
    rm -rf "$work/package" "$work/package-newer" "$work/package-older"
    "$root/packaging/make-installer" "$build" "$work/package" >/dev/null || fail "could not make the setup program"
    "$root/packaging/make-installer" "$build" "$work/package-newer" 99.0.0.0 >/dev/null || fail "could not make a newer setup program"
    "$root/packaging/make-installer" "$build" "$work/package-older" 1.0.0.0 >/dev/null || fail "could not make an older setup program"
    "$root/packaging/make-kit" "$build" "$work/package" >/dev/null || fail "could not make the kit"
    ok "setup program $(du -k "$setup" | cut -f1) KiB, kit $(du -k "$kit" | cut -f1) KiB"
    ;;
  per-user)
    fresh_prefix user
    install_and_uninstall user
    ;;
  per-machine)
    fresh_prefix machine
    install_and_uninstall machine
    ;;
  upgrade)
    fresh_prefix upgrade
    folder_windows="C:\\users\\$wine_user\\AppData\\Local\\Programs\\Vantrel\\SheafBatchPrint"
    folder=$(unix_c "$folder_windows")
    # A folder that holds something else is refused, silently, with 2 (before
    # anything is installed, so that no other rule refuses it).
    mkdir -p "$WINEPREFIX/drive_c/Someone else"
    echo data >"$WINEPREFIX/drive_c/Someone else/report.txt"
    wine "$setup" /S /D=C:\\Someone else >>"$log" 2>&1 </dev/null
    code=$?
    [ "$code" -eq 2 ] || fail "installing into a foreign folder exited $code, not 2"
    [ "$(ls "$WINEPREFIX/drive_c/Someone else")" = report.txt ] || fail "the refused install wrote into the foreign folder"
    ok "a folder that is not empty and not an install: refused with exit code 2"
    wine "$setup" /S >>"$log" 2>&1 </dev/null || fail "installing $version exited $?"
    w reg add "$settings_key" /v Locale /d de-DE /f
    w reg add "$printing_key" /v LastBPJFilePath /d 'C:\jobs' /f
    w reg add "$printing_key" /v BatchPrint /d 'SheafBatchPrint-test-record' /f
    wine "$newer_setup" /S >>"$log" 2>&1 </dev/null || fail "installing 99.0.0.0 over $version exited $?"
    [ "$(reg_value "HKCU\\$uninstall_key" DisplayVersion)" = 99.0.0.0 ] || fail "the upgrade did not record 99.0.0.0"
    [ "$(reg_value "$settings_key" Locale)" = de-DE ] && [ "$(reg_value "$printing_key" LastBPJFilePath)" = 'C:\jobs' ] &&
      [ "$(reg_value "$printing_key" BatchPrint)" = 'SheafBatchPrint-test-record' ] || fail "the upgrade lost the user's settings"
    ok "99.0.0.0 over $version: replaced, settings kept"
    wine "$older_setup" /S >>"$log" 2>&1 </dev/null
    code=$?
    [ "$code" -eq 2 ] || fail "1.0.0.0 over 99.0.0.0 exited $code, not 2"
    [ "$(reg_value "HKCU\\$uninstall_key" DisplayVersion)" = 99.0.0.0 ] || fail "the refused downgrade changed the install"
    ok "1.0.0.0 over 99.0.0.0: refused with exit code 2"
    # While the demo host runs from the install folder, setup and the
    # uninstaller refuse.
    (cd "$folder" && exec "$real_wine" ./SheafViewerDemo.exe >>"$log" 2>&1 </dev/null) &
    background+=($!)
    tries=0
    until (cd "$folder" && wine ./SheafInstallCheck.exe "$folder_windows" >/dev/null 2>>"$log" </dev/null); [ $? -eq 1 ]; do
      tries=$((tries + 1)); [ "$tries" -lt 300 ] || fail "the demo host never showed in the process list"; sleep 0.1
    done
    wine "$newer_setup" /S >>"$log" 2>&1 </dev/null
    code=$?
    [ "$code" -eq 2 ] || fail "installing while the demo host runs exited $code, not 2"
    # Run in place (_?=), the uninstaller's exit code reaches us.
    (cd "$folder" && wine ./uninstall.exe /S "_?=$folder_windows" >>"$log" 2>&1 </dev/null)
    code=$?
    [ "$code" -eq 2 ] || fail "uninstalling while the demo host runs exited $code, not 2"
    [ -e "$folder/SheafBatchPrint.dll" ] && has_key "HKCU\\$uninstall_key" || fail "the uninstaller removed something while the demo host ran"
    ok "while the demo host runs: setup refuses with exit code 2, the uninstaller removes nothing"
    # Once it has ended, the uninstaller asked to remove the settings does,
    # and still keeps the user's job files.
    demo=${background[-1]}
    kill "$demo" 2>/dev/null
    tries=0
    until (cd "$folder" && wine ./SheafInstallCheck.exe "$folder_windows" >/dev/null 2>>"$log" </dev/null); do
      tries=$((tries + 1)); [ "$tries" -lt 300 ] || fail "the demo host never left the process list"; sleep 0.1
    done
    job_folder="$WINEPREFIX/drive_c/users/$wine_user/AppData/Local/Vantrel/Plansight/9.0/userdata/batchprintjobs"
    mkdir -p "$job_folder" && echo '<configuration_file/>' >"$job_folder/mine.bpj"
    (cd "$folder" && wine ./uninstall.exe /S /REMOVESETTINGS >>"$log" 2>&1 </dev/null) || fail "the uninstaller exited $?"
    tries=0
    while { [ -e "$folder/uninstall.exe" ] || has_key "HKCU\\$uninstall_key"; } && [ "$tries" -lt 300 ]; do
      sleep 0.2; tries=$((tries + 1))
    done
    [ ! -e "$folder/uninstall.exe" ] && ! has_key "HKCU\\$uninstall_key" || fail "the uninstaller did not finish within a minute"
    [ -z "$(reg_value "$settings_key" Locale)" ] && [ -z "$(reg_value "$printing_key" LastBPJFilePath)" ] &&
      [ -z "$(reg_value "$printing_key" BatchPrint)" ] || fail "/REMOVESETTINGS left the user's settings"
    has_key 'HKCU\SOFTWARE\Vantrel' && fail "/REMOVESETTINGS left the emptied product keys"
    [ -f "$job_folder/mine.bpj" ] || fail "/REMOVESETTINGS took the user's job file"
    ok "uninstalling with /REMOVESETTINGS removed the settings and their keys, and kept the job file"
    ;;
  kit)
    fresh_prefix kit
    folder_windows='C:\Program Files\Vantrel\SheafBatchPrint'
    folder=$(unix_c "$folder_windows")
    wine "$setup" /S /ALLUSERS >>"$log" 2>&1 </dev/null || fail "installing per machine exited $?"
    # Unpacked into an empty folder and built with nothing from the source tree.
    kit_dir=$work/$case_name/unpacked
    rm -rf "$kit_dir" && mkdir -p "$kit_dir"
    (cd "$kit_dir" && python3 -m zipfile -e "$kit" .) || fail "could not unpack the kit"
    kit_root=$(find "$kit_dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    (cd "$kit_root" && cmake -S . -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake &&
      cmake --build build) >"$work/$case_name/kit-build.log" 2>&1 || fail "the kit's host did not build: $(tail -n 5 "$work/$case_name/kit-build.log")"
    ok "the minimal host built from the kit alone"
    # The host lives outside the install folder; the module is found on PATH,
    # the control by its registration.
    host_dir=$WINEPREFIX/drive_c/host
    mkdir -p "$host_dir" && cp "$kit_root/build/minimal_host.exe" "$host_dir/"
    (cd "$host_dir" && WINEPATH="$folder_windows" exec "$real_wine" ./minimal_host.exe >>"$log" 2>&1 </dev/null) &
    background+=($!)
    wine "$build/bin/wizard_probe.exe" minimal_host.exe 60 >"$work/$case_name/probe.txt" 2>>"$log" </dev/null
    code=$?
    probe=$(tr -d '\r' <"$work/$case_name/probe.txt" | tr '\n' ';')
    [ "$code" -eq 0 ] || fail "driving the wizard of the minimal host: $probe"
    ok "the minimal host ran the installed module's wizard; the selection page made the installed control ($probe)"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
