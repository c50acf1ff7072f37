#!/usr/bin/env bash
# The main job's machine as a user then finds it: the printer it installs
# opens its printing preferences and its properties in velui-run, since the
# driver's files include the UI plug-in; so does the fax model's printer.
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
printf 'snap basic\nok\n' >"$work/script.txt"
failed=0
for printer in "VEL Office MFP" "VEL Office Fax"; do
  for sheet in document device; do
    if ! out=$(VEL_SYSROOT="$root" "$top/build/bin/velui-run" "$sheet" "$printer" "$work/script.txt" \
      --out "$work/out-$sheet" 2>&1); then
      echo "velui-run $sheet on the main job's printer $printer: $out" >&2
      failed=1
    elif [[ $out != *"sheet closed with OK"* ]]; then
      echo "velui-run $sheet on $printer did not close with OK: $out" >&2
      failed=1
    fi
  done
done
exit $failed
