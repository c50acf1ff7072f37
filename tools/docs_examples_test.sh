#!/usr/bin/env bash
# The docs pages' examples, run as a reader would run them: every block
# fenced as `sh` of a page, in the page's order, from the top of the source
# tree on the machine the main job leaves (made here in a folder of its own,
# the examples' /tmp/ folders under it). A page whose examples fail, or that
# lost them, fails the test.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
if ! VEL_MAIN_ROOT="$root" "$top/tools/main-job" >"$work/main-job.log" 2>&1; then
  cat "$work/main-job.log"
  echo "the main job failed" >&2
  exit 1
fi
failed=0
for page in printing user-interface; do
  doc="$top/docs/$page.md"
  # The sh blocks' lines; the machine is the one made above.
  awk '/^```sh$/ {inside = 1; next} /^```/ {inside = 0} inside' "$doc" |
    sed -e "s|/tmp/|$work/$page-|g" -e "s|^export VEL_SYSROOT=.*|export VEL_SYSROOT=$root|" >"$work/$page.sh"
  if [ "$(grep -c '^build/bin/' "$work/$page.sh")" -lt 2 ]; then
    echo "docs/$page.md lost its examples:" >&2
    cat "$work/$page.sh" >&2
    failed=1
  elif ! out=$(cd "$top" && bash -euo pipefail -x "$work/$page.sh" 2>&1); then
    echo "an example of docs/$page.md failed:" >&2
    echo "$out" | tail -n 30 >&2
    failed=1
  fi
done
exit $failed
