#!/usr/bin/env bash
# tools/check-layers on small trees of its own: which includes pass.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker="$here/check-layers"
. "$here/check_tree_test_support.sh"

# A tree of three layers: base <- middle <- top, and "side" beside middle.
tree() {
  rm -rf "$work/t"
  mkdir -p "$work/t/tools" "$work/t/docs" "$work/t/base" "$work/t/middle/testing" "$work/t/top" "$work/t/side"
  cat >"$work/t/tools/layers" <<'TABLE'
base    libbase   base    -       : the bottom
middle  libmid    middle  base    : the middle
side    libside   side    base    : beside the middle
top     libtop    top     middle,side : the top
TABLE
  printf 'intro\n<!-- layer map: made by tools/check-layers --readme from tools/layers -->\n<!-- end of layer map -->\n' \
    >"$work/t/docs/building-and-ci.md"
  echo '#pragma once' >"$work/t/base/b.h"
  printf '#include "base/b.h"\n' >"$work/t/middle/m.h"
  printf '#include "middle/m.h"\n#include "b.h"\n' >"$work/t/top/t.cpp"
  echo '#pragma once' >"$work/t/side/s.h"
  python3 "$here/check-layers" --readme "$work/t" >/dev/null 2>&1
}

tree
check "includes down, direct and through a layer" 0

tree
printf '#include "top/t.cpp"\n' >"$work/t/base/up.cpp"
check "an include up two layers" 1 "base/up.cpp:1: includes top/t.cpp: layer base may not use top"

tree
printf '#include "side/s.h"\n' >>"$work/t/middle/m.h"
check "an include sideways" 1 "layer middle may not use side"

tree
printf '#include "top/t.cpp"\n' >"$work/t/middle/testing/fixture.h"
printf '#include "top/t.cpp"\n' >"$work/t/middle/m_test.cpp"
check "test code above what it tests" 0

tree
printf '#include "top/t.cpp"\n' >"$work/t/base/up.cpp"
printf 'base/up.cpp -> top/t.cpp\n' >"$work/t/tools/layers-pending"
check "a pending include" 0

tree
printf 'base/gone.cpp -> top/t.cpp\n' >"$work/t/tools/layers-pending"
check "a pending include that is gone" 1 "no longer runs up a layer"

tree
mkdir -p "$work/t/other"; echo x >"$work/t/other/o.cpp"
check "a file in no layer" 1 "other/o.cpp: in no layer"

tree
mkdir -p "$work/t/side/x"; echo '#pragma once' >"$work/t/side/x/b.h"
check "an include that names two files" 1 'names 2 files'

tree
echo 'extra  libx  extra  base : added' >>"$work/t/tools/layers"
check "a map that differs from the table" 1 "layer map differs"

tree
printf 'base libbase base top : cycle\nmiddle libmid middle base : m\nside libside side base : s\ntop libtop top middle,side : t\n' \
  >"$work/t/tools/layers"
check "layers in a cycle" 1 "cycle"

# Two folders kept apart under one root: top/a and top/b both have job/.
apart() {
  tree
  mkdir -p "$work/t/top/a/job" "$work/t/top/b/job"
  echo 'int Start(int dev);' >"$work/t/top/a/job/flow.h"
  echo 'int BStart(long dev);' >"$work/t/top/b/job/steps.h"
  printf '#include "a/job/flow.h"\n' >"$work/t/top/b/job/steps.cpp"
  printf '#include "flow.h"\n' >"$work/t/top/a/job/flow.cpp"
  echo 'apart top top/a,top/b : two folders of like sub-folders' >>"$work/t/tools/layers"
}

apart
check "apart: includes from the root and beside, names of their own" 0

apart
printf '#include "job/flow.h"\n' >>"$work/t/top/b/job/steps.cpp"
check "apart: an include from inside a kept-apart folder" 1 '"job/flow.h" names top/a/job/flow.h: include it as "a/job/flow.h"'

apart
printf '#include "job/flow.h"\n' >"$work/t/top/b/job/steps_test.cpp"
check "apart: test code includes from the root too" 1 'include it as "a/job/flow.h"'

apart
echo 'int Start(long dev);' >>"$work/t/top/b/job/steps.h"
check "apart: a function declared in both" 1 '"Start" is declared in top/a/job/flow.h:1 and in top/b/job/steps.h:2'

apart
printf 'struct Flow {};\ninline constexpr int kFlow = 1;\n' >>"$work/t/top/a/job/flow.h"
printf 'struct Flow {};\ninline constexpr int kFlow = 2;\n' >>"$work/t/top/b/job/steps.h"
check "apart: a type and a constant declared in both" 1 '"kFlow" is declared in'

apart
mkdir -p "$work/t/top/b/testing"
echo 'int Start(long dev);' >"$work/t/top/b/testing/fake.h"
check "apart: test code may reuse a name" 0

exit $failed
