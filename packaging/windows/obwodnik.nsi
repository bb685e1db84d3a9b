; The Windows installer of OBWODNIK (makensis, from scripts/windows.sh).
;   makensis -DVERSION=1.0.0 -DLISTS=<folder of files.nsh, unfiles.nsh> -DOUTFILE=<setup.exe> obwodnik.nsi
; files.nsh installs each staged file, unfiles.nsh removes each again.
; Installs for the user who runs it (no administrator needed): the program,
; obwodnik-check, the libraries they load, a Start-menu entry and an
; uninstaller. The station folder it asks for (a network share is a normal
; choice) becomes the working directory of the Start-menu entry; a folder
; without tables gets a copy of the example station, and no existing file
; of a station is ever written over or removed.
; Silent: obwodnik-setup.exe /S [/STATION=<folder>] [/D=<program folder>]

; A 64-bit installer for the 64-bit program.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "OBWODNIK"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SETTINGS_KEY "Software\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${SETTINGS_KEY}" "InstallDir"
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"

Var StationDir

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Folder stacji"
!define MUI_PAGE_HEADER_SUBTEXT "Wybierz folder z tablicami stacji, w którym program będzie pracował."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Program pracuje w folderze stacji: tam są tablice MER.DBF, CZESTOTL.DBF, ODCINKI.DBF, plany i strony opisów. Może to być folder w sieci. Jeżeli w wybranym folderze nie ma tablic, instalator skopiuje do niego stację przykładową; istniejących plików nie zmienia."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Folder stacji"
!define MUI_DIRECTORYPAGE_VARIABLE $StationDir
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Uruchom ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Polish"

Function .onInit
  ReadRegStr $StationDir HKCU "${SETTINGS_KEY}" "StationDir"
  StrCmp $StationDir "" 0 +2
    StrCpy $StationDir "$DOCUMENTS\${PRODUCT}\stacja"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/STATION=" $R1
  IfErrors +2
    StrCpy $StationDir $R1
FunctionEnd

Function StartProgram
  SetOutPath "$StationDir"
  Exec '"$INSTDIR\obwodnik.exe"'
FunctionEnd

Section "${PRODUCT}"
  SetOutPath "$INSTDIR"
  !include "${LISTS}\files.nsh"

  ; A station folder with no tables gets the example station; one that has
  ; them is the user's and is left as it is.
  CreateDirectory "$StationDir"
  IfFileExists "$StationDir\MER.DBF" station_ready
    CopyFiles /SILENT "$INSTDIR\station\*.*" "$StationDir"
  station_ready:

  ; The shortcut's working directory is the folder current when it is made.
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  SetOutPath "$StationDir"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\obwodnik.exe" "" "$INSTDIR\obwodnik.exe" 0 \
    SW_SHOWNORMAL "" "Obwody torowe: urządzenia EOT, moduły MER, odcinki stacji"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\Odinstaluj ${PRODUCT}.lnk" "$INSTDIR\odinstaluj.exe"
  SetOutPath "$INSTDIR"

  WriteUninstaller "$INSTDIR\odinstaluj.exe"
  WriteRegStr HKCU "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${SETTINGS_KEY}" "StationDir" "$StationDir"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\obwodnik.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\odinstaluj.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\odinstaluj.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what was installed goes; the station folder stays as it is.
Section "Uninstall"
  !include "${LISTS}\unfiles.nsh"
  Delete "$INSTDIR\odinstaluj.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Odinstaluj ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
SectionEnd
