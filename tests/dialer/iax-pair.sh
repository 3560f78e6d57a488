#!/bin/sh
# Runs two iaxmodem, A on UDP port 4570 and B on 4571, each calling the other,
# inside the network namespace this script is started in (unshare -n): the
# loopback is brought up, the configurations are written to DIR, and each
# modem's pid goes to DIR/A.pid and DIR/B.pid. The devices are DIR/ttyA and
# DIR/ttyB. Ends when both modems have ended.
set -e
dir=$1
ip link set lo up
for m in A B; do
  if [ $m = A ]; then port=4570; other=4571; else port=4571; other=4570; fi
  cat > "$dir/cfg$m" <<CFG
device		$dir/tty$m
owner		root:root
mode		600
port		$port
refresh		0
server		127.0.0.1:$other
peername	modem$m
secret		quilder
cidname		Quilder $m
cidnumber	$port
codec		slinear
CFG
  # iaxmodem reads its configuration from /etc/iaxmodem/NAME.
  iaxmodem "../..$dir/cfg$m" > "$dir/$m.log" 2>&1 &
  echo $! > "$dir/$m.pid"
done
wait
