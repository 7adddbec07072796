; The per-user setup program: vornhall.exe into %LOCALAPPDATA%\Programs\Vornhall, a Start-menu
; entry, an entry in the system's list of installed programs, and an uninstaller. Nothing needs
; administrator rights. The user's workspaces and settings (%APPDATA%\Vornhall) are never touched,
; so a later install finds them again. A running program (it lives in the tray and starts at
; sign-in) holds its executable locked: the setup program and the uninstaller first ask it to
; end ("vornhall.exe --quit", which waits until it has) and then replace or remove the file.
;
; Defines given by the build: PROGRAM (vornhall.exe), ICON, VERSION (1.2.2), FILE_VERSION
; (1.2.2.0), OUTFILE.
; A 64-bit setup for a 64-bit program: it needs no 32-bit subsystem.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vornhall"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "Vornhall"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vornhall"
Icon "${ICON}"
UninstallIcon "${ICON}"
BrandingText "Vornhall ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "Vornhall"
VIAddVersionKey "CompanyName" "Vornhall"
VIAddVersionKey "FileDescription" "Vornhall Setup"
VIAddVersionKey "FileVersion" "${FILE_VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Vornhall"

; Asks the installed program, if it runs, to end, and waits for it (the program's own --quit).
!macro QuitRunningProgram
  IfFileExists "$INSTDIR\vornhall.exe" 0 +2
    ExecWait '"$INSTDIR\vornhall.exe" --quit'
!macroend

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Vornhall"
  SetShellVarContext current
  !insertmacro QuitRunningProgram
  SetOutPath "$INSTDIR"
  File "/oname=vornhall.exe" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Vornhall.lnk" "$INSTDIR\vornhall.exe" "" "$INSTDIR\vornhall.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vornhall"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vornhall"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vornhall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro QuitRunningProgram
  Delete "$INSTDIR\vornhall.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Vornhall.lnk"
  ; The sign-in start entry would name a program that is gone; the page window's browser profile
  ; is the program's, not the user's work.
  DeleteRegValue HKCU "${RUN_KEY}" "Vornhall"
  RMDir /r "$LOCALAPPDATA\Vornhall\PageWindow"
  RMDir "$LOCALAPPDATA\Vornhall"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
