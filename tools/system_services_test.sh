#!/usr/bin/env bash
# disable_system_service (tools/system-services.sh) against real snmpd
# agents: only the process of the system's pid file is stopped, never
# another agent of the same executable, and nothing without a pid file.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
if [ ! -x /usr/sbin/snmpd ] || [ ! -x /etc/init.d/snmpd ]; then
  echo "snmpd is not installed (tools/bootstrap installs it)" >&2
  exit 1
fi

# The service commands are recorded, not run.
mkdir -p "$work/bin" "$work/run"
for tool in update-rc.d systemctl; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod 755 "$work/bin/$tool"
done

# An agent on a free loopback port; its pid in $agent.
start_agent() {
  local conf="$work/snmpd$1.conf"
  printf 'agentaddress udp:127.0.0.1:0\nrocommunity public 127.0.0.1\n' >"$conf"
  /usr/sbin/snmpd -f -Ln -C -c "$conf" -I -all udp:127.0.0.1:0 &
  agent=$!
  pids+=("$agent")
}
alive() { kill -0 "$1" 2>/dev/null && [ "$(readlink "/proc/$1/exe")" = /usr/sbin/snmpd ]; }

start_agent 1
system=$agent
start_agent 2
test_agent=$agent
sleep 0.5

failed=0
check() {
  if ! eval "$2"; then
    echo "FAILED: $1" >&2
    failed=1
  fi
}

run() { (PATH="$work/bin:$PATH" VEL_RUN_DIR="$work/run" sudo="" && . "$here/system-services.sh" &&
  PATH="$work/bin:$PATH" VEL_RUN_DIR="$work/run" disable_system_service snmpd); }

# No pid file: disabled, nothing stopped.
run
check "no pid file: the service is disabled" 'grep -qx "update-rc.d snmpd disable" "$work/calls"'
check "no pid file: the first agent runs on" 'alive $system'
check "no pid file: the second agent runs on" 'alive $test_agent'

# The system's pid file: that agent alone is stopped.
echo "$system" >"$work/run/snmpd.pid"
run
sleep 0.2
check "pid file: its agent is stopped" '! alive $system'
check "pid file: the other agent runs on" 'alive $test_agent'

# A pid file naming a process of another program stops nothing.
sleep 30 &
other=$!
pids+=("$other")
echo "$other" >"$work/run/snmpd.pid"
run
check "pid file of another program: it runs on" 'kill -0 $other 2>/dev/null'
check "pid file of another program: the agent runs on" 'alive $test_agent'
check "the init script is never called" '! grep -q "init.d" "$work/calls"'

exit $failed
