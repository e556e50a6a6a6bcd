#!/bin/bash
# The main job: installs what is missing, builds both platforms, then renders a
# short demo signal through each plug-in with the host tool, on Linux and on
# Windows (under wine64), prints what a host sees of each (its first
# parameters), and ends by saying where the plug-ins and the renders are.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
"$ROOT/scripts/setup.sh"
"$ROOT/scripts/build.sh"

OUT=$ROOT/build/demo
mkdir -p "$OUT"
LINUX=$ROOT/dist/linux-x86_64
WINDOWS=$ROOT/dist/windows-x64
export WINEDEBUG=-all WINEPREFIX=$ROOT/build/demo/wineprefix
wine() { /usr/lib/wine/wine64 "$WINDOWS/vsthost.exe" "$@"; }
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1

"$LINUX/vsthost" tone "$OUT/tone-800.wav" --freq 800 --seconds 2 --amp 0.25 --channels 2
"$LINUX/vsthost" tone "$OUT/tone-440.wav" --freq 440 --seconds 2 --amp 0.25 --channels 2

# plug-in, input, settings that make each one audible on its input
demo() {
  local plug=$1 input=$2
  shift 2
  echo
  echo "=== $plug: what a host sees"
  "$LINUX/vsthost" info "$LINUX/$plug.so" --params 12
  echo "=== $plug: rendering $input with $*"
  "$LINUX/vsthost" render "$LINUX/$plug.so" "$OUT/$input.wav" "$OUT/$plug-linux.wav" "$@"
  echo "=== $plug (Windows DLL under wine64)"
  (cd "$OUT" && wine render "Z:$WINDOWS/$plug.dll" "$input.wav" "$plug-windows.wav" "$@")
}

demo Kettleby tone-800 --set "Band 9 Gain=1"
demo Tonarium tone-440 --set "A4 Gain=0.75" --set "A4 Q=0.2307692"
demo Harmonard tone-800 --set "Band 16 Gain=1"

echo
echo "demo: rendered files (<plug-in>-linux.wav, <plug-in>-windows.wav) and their inputs in $OUT"
echo "demo: plug-ins and host tool for Linux in $LINUX, for Windows in $WINDOWS"
