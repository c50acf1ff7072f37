#!/usr/bin/env bash
# tools/check-skips on test logs as CTest writes them: which skips pass.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '# test list\nneeds root\n^no IPv6\n' >"$work/allowed"

# One test's block in LastTest.log, with the given output lines and status.
block() {
  local name=$1 status=$2
  shift 2
  printf '1/9 Testing: %s\n1/9 Test: %s\nCommand: "x"\nOutput:\n----\n' "$name" "$name"
  printf '%s\n' "$@"
  printf '<end of output>\nTest time =   0.01 sec\n----\n%s\n----\n\n' "$status"
}
gskip() { printf '[ RUN      ] %s\n/src/x_test.cpp:7: Skipped\n%s\n[  SKIPPED ] %s (0 ms)\n' "$1" "$2" "$1"; }

failed=0
check() {
  local what=$1 want=$2 log=$3
  mkdir -p "$work/b/Testing/Temporary"
  printf '%s' "$log" >"$work/b/Testing/Temporary/LastTest.log"
  VEL_ALLOWED_SKIPS="$work/allowed" "$here/check-skips" "$work/b" >"$work/out" 2>&1
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAILED: $what: exit $got, want $want"; cat "$work/out"; failed=1
  else
    echo "ok: $what"
  fi
}

check "no skips" 0 "$(block A.Pass 'Test Passed.' '[ RUN      ] A.Pass' '[       OK ] A.Pass (0 ms)')"
check "allowed reason" 0 "$(block A.Root 'Test Pass Reason:' "$(gskip A.Root 'needs root for network namespaces')")"
check "allowed reason anchored at its start" 1 "$(block A.V6 'Test Pass Reason:' "$(gskip A.V6 'package for no IPv6 missing')")"
check "missing package" 1 "$(block A.Svc 'Test Pass Reason:' "$(gskip A.Svc 'this machine has no service entry for snmp')")"
check "no reason" 1 "$(block A.Bare 'Test Pass Reason:' "$(gskip A.Bare '')")"
check "reason over two lines" 0 "$(block A.Two 'Test Pass Reason:' "$(gskip A.Two $'no IPv6\non this machine')")"
check "one bad among good" 1 "$(block A.Root 'Test Pass Reason:' "$(gskip A.Root 'needs root')")$(block A.Svc 'Test Pass Reason:' "$(gskip A.Svc 'snmpd is not installed')")"
check "skipped by CTest itself" 1 "$(block plain 'Test Skipped.' 'nothing said')"
rm -f "$work/b/Testing/Temporary/LastTest.log"
VEL_ALLOWED_SKIPS="$work/allowed" "$here/check-skips" "$work/b" >/dev/null 2>&1
[ $? -eq 2 ] && echo "ok: no log" || { echo "FAILED: no log"; failed=1; }
exit $failed
