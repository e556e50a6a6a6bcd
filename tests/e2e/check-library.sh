#!/bin/bash
# Checks a plug-in library's boundary: it exports VSTPluginMain and main and
# nothing else, and a Windows DLL imports only Windows system DLLs.
#   usage: check-library.sh <library>
set -euo pipefail
lib=$1
case "$lib" in
  *.dll)
    dump=$(x86_64-w64-mingw32-objdump -p "$lib")
    exports=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t\[/ {print $NF}' | sort | tr '\n' ' ')
    imports=$(echo "$dump" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
    for dll in $imports; do
      case "$dll" in
        kernel32.dll|msvcrt.dll|user32.dll|gdi32.dll|shell32.dll|wininet.dll|advapi32.dll|comdlg32.dll) ;;
        *) echo "imports a non-system DLL: $dll"; exit 1 ;;
      esac
    done
    ;;
  *)
    exports=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort | tr '\n' ' ')
    ;;
esac
if [ "$exports" != "VSTPluginMain main " ]; then
  echo "exports: '$exports'"
  exit 1
fi
echo "$lib: exports VSTPluginMain and main only"
