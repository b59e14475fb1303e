; The Windows installer: vadem.exe, vadem-data.exe and the sample register (data\ beside
; the program) under Program Files, a Start-menu shortcut that starts the program in its
; folder, and an uninstaller registered with Windows. /S installs and uninstalls silently.
; makensis -DVERSION=... -DBINDIR=... -DDATADIR=... -DOUTFILE=... vadem.nsi

; A 64-bit installer: a 32-bit one would install into the 32-bit Program Files and
; registry view, and does not start where only 64-bit Windows programs run.
Target amd64-unicode
Unicode true
SetCompressor /SOLID lzma
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Vadem"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vadem"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Arabic"

LangString ProgramSection ${LANG_ENGLISH} "Vadem and the drug register"
LangString ProgramSection ${LANG_ARABIC} "فادم وسجل الأدوية"
LangString ShortcutName ${LANG_ENGLISH} "Vadem"
LangString ShortcutName ${LANG_ARABIC} "Vadem"
LangString DataToolName ${LANG_ENGLISH} "Vadem register tool (vadem-data)"
LangString DataToolName ${LANG_ARABIC} "أداة سجل الأدوية (vadem-data)"

Function .onInit
    SetRegView 64
    ; Arabic or English pages; a silent install asks nothing.
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

; The program reads data\ from its working folder: it starts in the install folder.
Function StartProgram
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\vadem.exe"'
FunctionEnd

Section "!$(ProgramSection)" SecProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${BINDIR}\vadem.exe"
    File "${BINDIR}\vadem-data.exe"
    SetOutPath "$INSTDIR\data"
    File "${DATADIR}\GX"
    File "${DATADIR}\TX"
    File "${DATADIR}\PX"
    File "${DATADIR}\RX"
    File "${DATADIR}\PakX"
    File "${DATADIR}\COLX"
    File "${DATADIR}\LicTypeX"
    File "${DATADIR}\ID"
    File "${DATADIR}\UT"
    File "${DATADIR}\CX"

    ; The shortcut's working folder is the folder current when it is made.
    SetOutPath "$INSTDIR"
    SetShellVarContext all
    CreateShortcut "$SMPROGRAMS\$(ShortcutName).lnk" "$INSTDIR\vadem.exe" "" "$INSTDIR\vadem.exe" 0

    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vadem.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes what the installer wrote and what the data tool leaves beside the register
; (its lock file and the folders of an interrupted import), and nothing else: a folder the
; user chose may hold files of their own.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Vadem.lnk"
    Delete "$INSTDIR\vadem.exe"
    Delete "$INSTDIR\vadem-data.exe"
    RMDir /r "$INSTDIR\data"
    Delete "$INSTDIR\.data.lock"
    FindFirst $0 $1 "$INSTDIR\.data.import-*"
    loop:
        StrCmp $1 "" done
        RMDir /r "$INSTDIR\$1"
        FindNext $0 $1
        Goto loop
    done:
    FindClose $0
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
