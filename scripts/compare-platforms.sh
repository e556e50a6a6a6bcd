#!/bin/bash
# Renders the same noise through each plug-in with every band active, once
# with the Linux build and once with the Windows build under wine64, and
# compares the two outputs sample by sample (32-bit float files).
# Run after scripts/build.sh.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$ROOT/build/compare
mkdir -p "$OUT"
LINUX=$ROOT/dist/linux-x86_64
WINDOWS=$ROOT/dist/windows-x64
export WINEDEBUG=-all WINEPREFIX=$ROOT/build/compare/wineprefix
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1

"$LINUX/vsthost" tone "$OUT/in.wav" --freq 97 --seconds 2 --amp 0.5 --channels 2 --format float >/dev/null

settings() {
  local n=$1 i
  for ((i = 1; i <= n; i++)); do
    echo --set "$i=0.$(( (i * 37) % 90 + 10 ))"
  done
}

status=0
for entry in Kettleby:33 Tonarium:216 Harmonard:33; do
  plug=${entry%%:*}
  mapfile -t args < <(settings "${entry##*:}" | tr ' ' '\n')
  "$LINUX/vsthost" render "$LINUX/$plug.so" "$OUT/in.wav" "$OUT/$plug-linux.wav" --format float "${args[@]}" >/dev/null
  (cd "$OUT" && /usr/lib/wine/wine64 "$WINDOWS/vsthost.exe" render "Z:$WINDOWS/$plug.dll" in.wav \
     "$plug-windows.wav" --format float "${args[@]}" >/dev/null)
  python3 "$ROOT/scripts/compare-wav.py" "$OUT/$plug-linux.wav" "$OUT/$plug-windows.wav" "$plug" || status=1
done
exit $status
