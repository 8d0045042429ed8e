; The Windows installer: the program, its map, the licence and the read-me
; under Program Files, a Start menu entry, and an uninstaller that removes
; them again. 64-bit, as the program is: the 64-bit Program Files, and a
; wine without 32-bit support runs it (the default 32-bit stub installs
; nothing there and still ends with 0). scripts/package-windows.sh runs
; makensis -DVERSION=1.0 -DSOURCE=<the zip's folder> -DOUT=<installer.exe>
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Tolvar's raycaster"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TolvarRaycaster"

Name "${NAME}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Tolvar's raycaster"
RequestExecutionLevel admin
LicenseData "${SOURCE}\LICENSE.txt"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "LegalCopyright" "MIT licence, the raycaster developers"
VIAddVersionKey "FileVersion" "${VERSION}"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${SOURCE}\raycaster.exe"
  File "${SOURCE}\LICENSE.txt"
  File "${SOURCE}\README.txt"
  SetOutPath "$INSTDIR\data"
  File "${SOURCE}\data\map1.txt"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\raycaster.exe"
  WriteRegStr HKLM "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${KEY}" "Publisher" "Tolvar"
  WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\raycaster.exe"
  WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\data\map1.txt"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\raycaster.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${KEY}"
SectionEnd
