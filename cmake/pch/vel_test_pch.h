// Headers that most test files include, precompiled once for all of them
// (cmake/VelTestBuild.cmake). Only headers that are cheap to see where unused:
// no macros beyond their own, nothing that changes how later code compiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"
