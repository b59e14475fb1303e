; The Windows installer: vadem.exe, vadem-data.exe and the sample register (sample\ beside
; the program, refreshed by every install) under Program Files, a Start-menu shortcut, and an
; uninstaller registered with Windows. The pharmacy's register is never the installer's: it
; lives in %ProgramData%\Vadem\data, which the installer makes and lets the PC's users change,
; and which no install, repair, upgrade or silent uninstall touches. /S installs and
; uninstalls silently.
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
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Arabic"

LangString ProgramSection ${LANG_ENGLISH} "Vadem and the drug register"
LangString ProgramSection ${LANG_ARABIC} "فادم وسجل الأدوية"
LangString ShortcutName ${LANG_ENGLISH} "Vadem"
LangString ShortcutName ${LANG_ARABIC} "Vadem"
LangString DataToolName ${LANG_ENGLISH} "Vadem register tool (vadem-data)"
LangString DataToolName ${LANG_ARABIC} "أداة سجل الأدوية (vadem-data)"
LangString UnProgramSection ${LANG_ENGLISH} "Vadem (the program and the sample)"
LangString UnProgramSection ${LANG_ARABIC} "فادم (البرنامج والسجل التجريبي)"
LangString RemoveRegister ${LANG_ENGLISH} "Also delete the drug register of this PC"
LangString RemoveRegister ${LANG_ARABIC} "احذف ايضا سجل الأدوية في هذا الجهاز"

Function .onInit
    SetRegView 64
    ; Arabic or English pages; a silent install asks nothing.
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

; The program finds its register by itself; it starts in its own folder, as the shortcut.
Function StartProgram
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\vadem.exe"'
FunctionEnd

!macro TEN_FILES DO DIR
    ${DO} "${DIR}\GX"
    ${DO} "${DIR}\TX"
    ${DO} "${DIR}\PX"
    ${DO} "${DIR}\RX"
    ${DO} "${DIR}\PakX"
    ${DO} "${DIR}\COLX"
    ${DO} "${DIR}\LicTypeX"
    ${DO} "${DIR}\ID"
    ${DO} "${DIR}\UT"
    ${DO} "${DIR}\CX"
!macroend

Section "!$(ProgramSection)" SecProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${BINDIR}\vadem.exe"
    File "${BINDIR}\vadem-data.exe"
    ; The sample is the installer's own: refreshed on every install, never the live register.
    SetOutPath "$INSTDIR\sample"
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

    ; The register's home, shared by every account of the PC. Made once; its content is the
    ; pharmacy's. Users (by SID: the group's name differs by language) may change it, and
    ; what they make in it inherits that.
    SetShellVarContext all
    CreateDirectory "$APPDATA\Vadem"
    nsExec::Exec '"$SYSDIR\icacls.exe" "$APPDATA\Vadem" /grant *S-1-5-32-545:(OI)(CI)M'
    Pop $0
    ; Up to 12.1 the register was data\ in the install folder: it moves to the home when the
    ; home holds none yet, and is otherwise left where it is (the program still finds it).
    IfFileExists "$INSTDIR\data\TX" 0 moved
    IfFileExists "$APPDATA\Vadem\data\TX" moved
    RMDir "$APPDATA\Vadem\data"
    Rename "$INSTDIR\data" "$APPDATA\Vadem\data"
    ; A moved folder keeps the rights of Program Files: it takes its new home's instead.
    nsExec::Exec '"$SYSDIR\icacls.exe" "$APPDATA\Vadem\data" /reset /T'
    Pop $0
    moved:

    ; The shortcut's working folder is the folder current when it is made.
    SetOutPath "$INSTDIR"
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

; Removes what the installer wrote, and nothing else: the register stays (a folder the user
; filled is never removed whole).
Section "un.$(UnProgramSection)" UnProgram
    SectionIn RO
    SetShellVarContext all
    Delete "$SMPROGRAMS\Vadem.lnk"
    Delete "$INSTDIR\vadem.exe"
    Delete "$INSTDIR\vadem-data.exe"
    !insertmacro TEN_FILES Delete "$INSTDIR\sample"
    RMDir "$INSTDIR\sample"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd

; Only when the user ticks it (never with /S): the register's ten files, the data tool's lock
; and the ten files of what interrupted imports left, each folder removed only when that
; emptied it.
Section /o "un.$(RemoveRegister)" UnRegister
    SetShellVarContext all
    !insertmacro TEN_FILES Delete "$APPDATA\Vadem\data"
    RMDir "$APPDATA\Vadem\data"
    Delete "$APPDATA\Vadem\.data.lock"
    ; The register an update replaced, kept so that it can be undone.
    !insertmacro TEN_FILES Delete "$APPDATA\Vadem\data.previous"
    RMDir "$APPDATA\Vadem\data.previous"
    Delete "$APPDATA\Vadem\.data.previous.lock"
    FindFirst $0 $1 "$APPDATA\Vadem\.data.previous.import-*"
    loopPrevious:
        StrCmp $1 "" donePrevious
        !insertmacro TEN_FILES Delete "$APPDATA\Vadem\$1"
        RMDir "$APPDATA\Vadem\$1"
        FindNext $0 $1
        Goto loopPrevious
    donePrevious:
    FindClose $0
    FindFirst $0 $1 "$APPDATA\Vadem\.data.import-*"
    loop:
        StrCmp $1 "" done
        !insertmacro TEN_FILES Delete "$APPDATA\Vadem\$1"
        RMDir "$APPDATA\Vadem\$1"
        FindNext $0 $1
        Goto loop
    done:
    FindClose $0
    ; The columns the program kept for published lists: its files are named by a hash of a
    ; header; a mapping the user wrote there under another name stays.
    Delete "$APPDATA\Vadem\data.mappings\????????????????.txt"
    Delete "$APPDATA\Vadem\data.mappings\????????????????.txt.new"
    RMDir "$APPDATA\Vadem\data.mappings"
    RMDir "$APPDATA\Vadem"
SectionEnd
