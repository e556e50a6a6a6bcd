#!/bin/bash
# Pictures of the three editors for the README, taken from the real Windows
# DLLs under Wine: the host tool opens each editor in a window of its own and
# saves what the window shows. Needs the Windows build (scripts/build.sh).
#   usage: scripts/screenshots.sh [OUTPUT_DIR]   (default docs/img)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(realpath -m "${1:-$ROOT/docs/img}")
BUILD="$ROOT/build/windows"
WINE=/usr/lib/wine/wine64
export WINEDEBUG=-all WINEPREFIX="$BUILD/wineprefix-screenshots"

for file in "$BUILD/tools/vsthost/vsthost.exe" "$BUILD"/IPlug/{Kettleby,Tonarium,Harmonard}/*.dll; do
  [ -f "$file" ] || { echo "screenshots: $file is missing; run scripts/build.sh first"; exit 1; }
done
mkdir -p "$OUT"
# Wine's null display driver: windows, painting and capture without an X server.
"$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >/dev/null 2>&1
for plug in Kettleby Tonarium Harmonard; do
  lower=$(echo "$plug" | tr 'A-Z' 'a-z')
  "$WINE" "$BUILD/tools/vsthost/vsthost.exe" editor "Z:$BUILD/IPlug/$plug/$plug.dll" \
    "Z:$OUT/$lower-editor.png" --wait 500 | tr -d '\r' | grep '^picture'
done
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
