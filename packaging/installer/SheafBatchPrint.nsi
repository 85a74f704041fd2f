; The setup program of SheafBatchPrint: the batch print module, its resource
; modules, the viewer control, the demo host (also the printing instance) and
; the sample documents.
;
; Per user (default, no administrator rights): into the user's programs
; folder, control and uninstall entry under HKCU. Per machine (/ALLUSERS or
; the choice on the page): into Program Files, under HKLM.
; Silent: /S [/ALLUSERS] [/D=<folder>]; exit code 0 done, 1 cancelled or
; failed, 2 refused (per machine without rights, a folder that is neither
; empty nor an earlier install, an older version over a newer one, a program
; of the product running from the folder).
; Uninstaller: /S, /REMOVESETTINGS (also remove the user's settings).
;
; makensis -DVERSION=<a.b.c.d> -DPAYLOAD=<staged folder> -DOUTFILE=<exe>
;          -DFILES=<install list> -DUNFILES=<removal list> -DSIZE_KB=<n>
Unicode true
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include nsDialogs.nsh

!ifndef VERSION | PAYLOAD | OUTFILE | FILES | UNFILES | SIZE_KB
  !error "VERSION, PAYLOAD, OUTFILE, FILES, UNFILES and SIZE_KB must be defined"
!endif

!define PRODUCT "SheafBatchPrint"
!define PUBLISHER "Vantrel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SheafBatchPrint"
; The user's settings: the module's printing key and the host product's
; settings key (where the locale is chosen).
!define PRINTING_KEY "Software\AppDataLow\Software\Vantrel\Plansight\Preferences\Printing"
!define PRINTING_KEY_OLD "Software\Vantrel\Plansight\Preferences\Printing"
!define PRODUCT_SETTINGS_KEY "SOFTWARE\Vantrel\Plansight\Settings"

Name "${PRODUCT} ${VERSION}"
; The line above the buttons names the product, not the tool that made setup.
BrandingText "${PRODUCT} ${VERSION} - ${PUBLISHER}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir ""
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

Var AllUsers          ; "1" per machine, "0" per user
Var ModeUser          ; the radio buttons of the mode page
Var ModeMachine
Var DirChosen         ; "1" once the user or /D chose the folder
Var RemoveSettings    ; uninstaller: "1" removes the user's settings
Var RemoveBox

!define MUI_ABORTWARNING
!define MUI_LANGDLL_ALLLANGUAGES
; The language chosen in setup is kept with the uninstall entry, so that the
; uninstaller speaks it without asking again.
!define MUI_LANGDLL_REGISTRY_ROOT SHCTX
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "Installer Language"
; The progress pages stay once done, so that the details they show can be
; read; Next goes on to the finish page.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE

!insertmacro MUI_PAGE_WELCOME
Page custom ModePage ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The finish pages' titles take three lines: the German ones, with the
; product's name and version, do not fit in two.
!define MUI_FINISHPAGE_TITLE_3LINES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.SettingsPage un.SettingsPageLeave
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE_3LINES
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_RESERVEFILE_LANGDLL

!include "strings.nsh"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Plansight"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

; ---------------------------------------------------------------- checks

; Ends setup with the given exit code, after saying why (in a window unless
; silent).
!macro Refuse code text
  ${IfNot} ${Silent}
    MessageBox MB_ICONSTOP|MB_OK "${text}"
  ${EndIf}
  SetErrorLevel ${code}
  Quit
!macroend

; Per user or per machine: the shell folders, the registry root of SHCTX and
; the proposed folder follow the mode.
Function ApplyMode
  ${If} $AllUsers == 1
    SetShellVarContext all
    ${If} $DirChosen != 1
      StrCpy $INSTDIR "$PROGRAMFILES\Vantrel\${PRODUCT}"
    ${EndIf}
  ${Else}
    SetShellVarContext current
    ${If} $DirChosen != 1
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Vantrel\${PRODUCT}"
    ${EndIf}
  ${EndIf}
FunctionEnd

; $0 = "1" when this account may install for every user.
Function HasMachineRights
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $0 1
  ${Else}
    StrCpy $0 0
  ${EndIf}
FunctionEnd

; $0 = "1" when a program of the product runs from $INSTDIR.
Function IsInUse
  StrCpy $0 0
  ${If} ${FileExists} "$INSTDIR\*.*"
    InitPluginsDir
    File "/oname=$PLUGINSDIR\SheafInstallCheck.exe" "${PAYLOAD}\SheafInstallCheck.exe"
    nsExec::Exec '"$PLUGINSDIR\SheafInstallCheck.exe" "$INSTDIR"'
    Pop $1
    ${If} $1 == 1
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Everything that decides whether setup may go on into $INSTDIR; refuses
; with exit code 2 when not, or (interactive) returns $0 = "0" to stay on
; the page.
Function CheckTarget
  StrCpy $0 1
  ${If} $AllUsers == 1
    Call HasMachineRights
    ${If} $0 != 1
      !insertmacro Refuse 2 "$(NoMachineRights)"
    ${EndIf}
  ${EndIf}

  ; A folder that holds anything must be an earlier install.
  ${If} ${FileExists} "$INSTDIR\*.*"
    ${DirState} "$INSTDIR" $1
    ${If} $1 == 1
    ${AndIfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${If} ${Silent}
        !insertmacro Refuse 2 "$(FolderNotEmpty)"
      ${EndIf}
      MessageBox MB_ICONEXCLAMATION|MB_OK "$(FolderNotEmpty)"
      StrCpy $0 0
      Return
    ${EndIf}
  ${EndIf}

  Call IsInUse
  ${If} $0 == 1
    ${If} ${Silent}
      !insertmacro Refuse 2 "$(InUse)"
    ${EndIf}
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(InUse)"
    StrCpy $0 0
    Return
  ${EndIf}
  StrCpy $0 1

  ; An older version over a newer one: asked, or refused when silent.
  ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $1 != ""
    ${VersionCompare} "$1" "${VERSION}" $2
    ${If} $2 == 1
      ${If} ${Silent}
        !insertmacro Refuse 2 "$(NewerInstalled)"
      ${EndIf}
      MessageBox MB_ICONQUESTION|MB_YESNO|MB_DEFBUTTON2 "$(NewerInstalledAsk)" IDYES older
      SetErrorLevel 1
      Quit
      older:
    ${EndIf}
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------- pages

Function .onInit
  StrCpy $DirChosen 0
  ${If} $INSTDIR != ""
    StrCpy $DirChosen 1
  ${EndIf}
  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ${IfNot} ${Silent}
    !insertmacro MUI_LANGDLL_DISPLAY
  ${EndIf}
  Call ApplyMode
  ${If} ${Silent}
    Call CheckTarget
  ${EndIf}
FunctionEnd

Function ModePage
  !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "$(ModeUser)"
  Pop $ModeUser
  ${NSD_CreateRadioButton} 0 30u 100% 12u "$(ModeMachine)"
  Pop $ModeMachine
  ${NSD_CreateLabel} 12u 46u 95% 24u "$(ModeMachineNote)"
  Pop $0
  ${If} $AllUsers == 1
    ${NSD_Check} $ModeMachine
  ${Else}
    ${NSD_Check} $ModeUser
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $ModeMachine $0
  ${If} $0 == ${BST_CHECKED}
    Call HasMachineRights
    ${If} $0 != 1
      MessageBox MB_ICONEXCLAMATION|MB_OK "$(NoMachineRights)"
      Abort
    ${EndIf}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ApplyMode
FunctionEnd

Function DirectoryLeave
  StrCpy $DirChosen 1
  Call CheckTarget
  ${If} $0 != 1
    Abort
  ${EndIf}
FunctionEnd

; ---------------------------------------------------------------- install

Section "-Install"
  SetOverwrite on
  ClearErrors
  !include "${FILES}"
  ${If} ${Errors}
    DetailPrint "$(CopyFailed)"
    SetErrorLevel 1
    Abort "$(CopyFailed)"
  ${EndIf}
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The control registers itself, per user or machine-wide.
  ${If} $AllUsers == 1
    StrCpy $1 "machine"
  ${Else}
    StrCpy $1 "user"
  ${EndIf}
  ExecWait '"$SYSDIR\regsvr32.exe" /s /n /i:$1 "$INSTDIR\SheafMeridanViewer.dll"' $0
  ${If} $0 != 0
    DetailPrint "$(RegisterFailed)"
    SetErrorLevel 1
    Abort "$(RegisterFailed)"
  ${EndIf}

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\SheafViewerDemo.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  SetErrorLevel 0
SectionEnd

; ---------------------------------------------------------------- uninstall

Function un.onInit
  StrCpy $RemoveSettings 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings 1
  ${EndIf}
  ; Per machine when the machine's entry names this folder.
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    SetShellVarContext all
  ${EndIf}
  !insertmacro MUI_UNGETLANGUAGE
  ${If} ${FileExists} "$INSTDIR\SheafInstallCheck.exe"
    nsExec::Exec '"$INSTDIR\SheafInstallCheck.exe" "$INSTDIR"'
    Pop $1
    ${If} $1 == 1
      !insertmacro Refuse 2 "$(InUse)"
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.SettingsPage
  !insertmacro MUI_HEADER_TEXT "$(SettingsTitle)" "$(SettingsSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateCheckbox} 0 10u 100% 12u "$(RemoveSettingsBox)"
  Pop $RemoveBox
  ${NSD_CreateLabel} 12u 26u 95% 24u "$(KeepsJobs)"
  Pop $0
  ${If} $RemoveSettings == 1
    ${NSD_Check} $RemoveBox
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function un.SettingsPageLeave
  ${NSD_GetState} $RemoveBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $RemoveSettings 1
  ${Else}
    StrCpy $RemoveSettings 0
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ${If} $AllUsers == 1
    StrCpy $1 "machine"
  ${Else}
    StrCpy $1 "user"
  ${EndIf}
  ExecWait '"$SYSDIR\regsvr32.exe" /s /u /n /i:$1 "$INSTDIR\SheafMeridanViewer.dll"' $0
  ; The user's class list may have been made for the control alone.
  ${If} $AllUsers != 1
    DeleteRegKey /ifempty HKCU "Software\Classes\CLSID"
    DeleteRegKey /ifempty HKCU "Software\Classes"
  ${EndIf}

  ; Only what setup installed; a file of the user's keeps its folder.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  ${If} $RemoveSettings == 1
    DeleteRegValue HKCU "${PRINTING_KEY}" "BatchPrint"
    DeleteRegValue HKCU "${PRINTING_KEY}" "LastBPJFilePath"
    DeleteRegValue HKCU "${PRINTING_KEY_OLD}" "BatchPrint"
    DeleteRegValue HKCU "${PRINTING_KEY_OLD}" "LastBPJFilePath"
    DeleteRegValue HKCU "${PRODUCT_SETTINGS_KEY}" "Locale"
    ; Then each key up the path that this left empty.
    DeleteRegKey /ifempty HKCU "${PRINTING_KEY}"
    DeleteRegKey /ifempty HKCU "Software\AppDataLow\Software\Vantrel\Plansight\Preferences"
    DeleteRegKey /ifempty HKCU "Software\AppDataLow\Software\Vantrel\Plansight"
    DeleteRegKey /ifempty HKCU "Software\AppDataLow\Software\Vantrel"
    DeleteRegKey /ifempty HKCU "${PRINTING_KEY_OLD}"
    DeleteRegKey /ifempty HKCU "Software\Vantrel\Plansight\Preferences"
    DeleteRegKey /ifempty HKCU "${PRODUCT_SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Vantrel\Plansight"
    DeleteRegKey /ifempty HKCU "Software\Vantrel"
  ${EndIf}
  ; Last, so that whoever waits for the uninstaller sees it done; a
  ; user's list of uninstall entries may have been made for this one alone.
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${If} $AllUsers != 1
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ${EndIf}
SectionEnd
