# Sourced by the tests of the tree checks (check_layers_test.sh,
# check_setting_ids_test.sh): check WHAT WANT [EXPECT] runs $checker on the
# test's tree $work/t (a fresh folder, removed at exit) and compares its
# exit status and, when given, a line it must print. Sets failed=1 on a
# mismatch.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {
  local what=$1 want=$2 expect=${3:-}
  python3 "$checker" "$work/t" >"$work/out" 2>&1
  local got=$?
  if [ "$got" -ne "$want" ] || { [ -n "$expect" ] && ! grep -qF "$expect" "$work/out"; }; then
    echo "FAILED: $what: exit $got, want $want${expect:+ with \"$expect\"}"; cat "$work/out"; failed=1
  else
    echo "ok: $what"
  fi
}
