#!/usr/bin/env bash
# tools/check-setting-ids on small trees of its own: which setting reads pass.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker="$here/check-setting-ids"
. "$here/check_tree_test_support.sh"

tree() {
  rm -rf "$work/t"
  mkdir -p "$work/t/render/job" "$work/t/render/testing" "$work/t/pf/settingids" "$work/t/ui"
  printf 'inline constexpr uint16_t kOutputColor = 270;\n' >"$work/t/pf/settingids/setting_names.h"
  printf 'int a = SettingOrZero(dev, SettingId::kOutputColor);\nint b = Is(dev, SettingId::kOutputColor, 1);\n' \
    >"$work/t/render/job/reads.cpp"
  printf 'int c = s.Is(SettingId::kOutputColor, 1);\nFillSettingCache(dev, 1);\n' >>"$work/t/render/job/reads.cpp"
  printf 'manager.LoadSettings(printer, 0, false, false);\nint d = Is(bytes, 36);\n' >"$work/t/ui/other.cpp"
}

tree
check "named reads, values, flags and readers of all settings" 0

# A table of cases: a line added to a production file, and what is said.
while IFS='|' read -r what line expect; do
  tree
  printf '%s\n' "$line" >>"$work/t/render/job/reads.cpp"
  check "$what" 1 "$expect"
done <<'CASES'
a reader with the device first|int x = SettingOrZero(devdata, 270);|reads.cpp:5: SettingOrZero(... 270 ...)
a reader with the ID first|GetSettingValue(390, devdata, &type, &size, &value);|GetSettingValue(... 390 ...)
a template reader|ReadSettingNumberAs<int>(dev, 446, 8, 1, &mode);|ReadSettingNumberAs(... 446 ...)
a module helper|if (Is(dev, 404, 1)) return;|Is(... 404 ...)
a helper with the ID alone|job->collate = s.Flag(1285);|Flag(... 1285 ...)
a plug-in callback|CwrapperGetValue(pdev, 270, &value);|CwrapperGetValue(... 270 ...)
a name of its own|constexpr uint16_t kSettingColourMode = 270;|kSettingColourMode = 270: name setting 270
CASES

tree
printf 'int x = SettingOrZero(devdata, 270);\n' >"$work/t/render/job/reads_test.cpp"
printf 'int x = SettingOrZero(devdata, 270);\n' >"$work/t/render/testing/fake.h"
check "test code may read by number" 0

tree
printf 'if (Is(dev, 404, 1)) return;\n' >>"$work/t/ui/other.cpp"
check "the module helpers' names count in the render modules only" 0

exit $failed
