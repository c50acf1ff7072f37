#pragma once
// A fresh, empty system root for one test (or one host run), removed again
// at the end; the previous root is restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace velwin::testing {

class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// Fixture whose every test runs in its own system root.
class SysRootTest : public ::testing::Test {
 protected:
  const std::filesystem::path& root() const { return root_.path(); }

 private:
  TempRoot root_;
};

// Folder of the built programs and libraries (set by CTest as VEL_BIN, else
// the folder of the running test program).
std::filesystem::path BinDir();
// BinDir() as the Windows side names it, ending in a backslash.
std::u16string WindowsBinFolder();

}  // namespace velwin::testing
