#!/usr/bin/env bash
# scripts/qln-ports: the simulator's ports set into a copy of QLN.INI for a
# run, and the user's own [Ports] lines put back afterwards, byte for byte.
set -euo pipefail
tool="$1/scripts/qln-ports"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0
check() {   # name, expected file, actual file
  if ! cmp -s "$2" "$3"; then
    echo "FAIL $1"; diff <(cat -A "$2") <(cat -A "$3") || true
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

# A [Ports] section of the user's, with another key and a port of its own.
printf '[Setup]\r\nLanguage=1\r\n\r\n[ports]\r\nCOM2 = /dev/ttyUSB0\r\ncom1=/dev/old\r\n\r\n[Normal]\r\nX=1\r\n' > "$dir/user"
"$tool" "$dir/user" "$dir/run" COM1=/dev/pts/9 COM3=/dev/pts/9 COM4=/dev/pts/9
printf '[Setup]\r\nLanguage=1\r\n\r\n[ports]\r\nCOM2 = /dev/ttyUSB0\r\ncom1=/dev/pts/9\r\nCOM3=/dev/pts/9\r\nCOM4=/dev/pts/9\r\n\r\n[Normal]\r\nX=1\r\n' > "$dir/expected"
check "ports set where they stand, new ones at the section's end" "$dir/expected" "$dir/run"
"$tool" "$dir/run" "$dir/back" COM1=/dev/old COM3= COM4=
check "the user's lines come back" "$dir/user" "$dir/back"

# No QLN.INI yet: the run's copy gets a [Ports] section, and going back
# leaves nothing.
"$tool" "$dir/none" "$dir/run" COM1=/dev/pts/4
printf '[Ports]\r\nCOM1=/dev/pts/4\r\n' > "$dir/expected"
check "a missing file gets the section" "$dir/expected" "$dir/run"
"$tool" "$dir/run" "$dir/back" COM1=
: > "$dir/empty"
check "an emptied section goes" "$dir/empty" "$dir/back"

# A file without [Ports]: the section is added after a blank line, and what
# Quilder wrote meanwhile is kept when the ports go back.
printf '[Setup]\r\nLanguage=1\r\n' > "$dir/user"
"$tool" "$dir/user" "$dir/run" COM2=/dev/pts/5
printf '[Setup]\r\nLanguage=1\r\n\r\n[Ports]\r\nCOM2=/dev/pts/5\r\n' > "$dir/expected"
check "the section is added at the end" "$dir/expected" "$dir/run"
printf '[Setup]\r\nLanguage=0\r\n\r\n[Ports]\r\nCOM2=/dev/pts/5\r\n\r\n[Normal]\r\nX=2\r\n' > "$dir/written"
"$tool" "$dir/written" "$dir/back" COM2=
printf '[Setup]\r\nLanguage=0\r\n\r\n[Normal]\r\nX=2\r\n' > "$dir/expected"
check "the run's other changes stay" "$dir/expected" "$dir/back"

[ "$failures" -eq 0 ]
