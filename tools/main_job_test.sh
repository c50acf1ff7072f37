#!/usr/bin/env bash
# The main job's machine as a user then finds it: the printer it installs
# opens its printing preferences and its properties in velui-run, since the
# driver's files include the UI plug-in; so does the fax model's printer;
# it prints in PCL XL too, and the README's newcomer's day runs on it as
# the README writes it.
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
# It says what it did in a page or two and shows its result as pictures;
# the long listings are in files.
log_lines=$(wc -l <"$work/main-job.log")
if [ "$log_lines" -gt 600 ]; then
  echo "the main job printed $log_lines lines (its listings belong in files)" >&2
  failed=1
fi
for made in "$root-listings/features.txt" "$root/first-job/page-1.png" "$root/first-job-pclxl/page-1.png" \
  "$root/preferences/basic.png"; do
  if [ ! -s "$made" ] || ! grep -qF "$made" "$work/main-job.log"; then
    echo "the main job did not make or name $made" >&2
    failed=1
  fi
done
printf 'snap basic\nok\n' >"$work/script.txt"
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
# The whole driver is installed: the PCL XL render module too.
if ! out=$(VEL_SYSROOT="$root" "$top/build/bin/velprint" print "VEL Office MFP" "$top/samples/print/first-job.prn" \
  PDLKind=PCL 2>&1); then
  echo "a PCL XL job on the main job's printer: $out" >&2
  failed=1
fi
# The README's commands, in its order, with its folders under this test's.
sed -n "/^## A newcomer's day/,/^Every tool prints/p" "$top/README.md" | sed -n 's/^    //p' |
  grep -v '^export VEL_SYSROOT=' | sed "s|/tmp/|$work/|g" >"$work/day.sh"
if [ "$(grep -c '^build/bin/' "$work/day.sh")" -lt 5 ]; then
  echo "the README's newcomer's day lost its commands:" >&2
  cat "$work/day.sh" >&2
  failed=1
elif ! out=$(cd "$top" && VEL_SYSROOT="$root" bash -euo pipefail "$work/day.sh" 2>&1); then
  echo "the README's newcomer's day failed: $out" >&2
  failed=1
elif [ ! -f "$work/my-job/page-3.png" ] || [ ! -f "$work/my-sheet/corvus_preferences.png" ]; then
  echo "the README's newcomer's day left no pages or no sheet: $out" >&2
  failed=1
fi
exit $failed
