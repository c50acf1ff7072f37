// The fixture of the tests that work the sample's document sheet through
// velui-run: the sample installed, a script run on the sheet, the files it
// writes read back, and its snapshots checked.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

#include "velctl_fixture.h"
#include "velwin/testing/png_compare.h"

namespace velui_run_test {

class SampleSheetFixture : public velctl_test::VelctlFixture {
 protected:
  void SetUp() override {
    VelctlFixture::SetUp();
    InstallSample(true);
  }
  // The sheet worked by the script ("document" the printing preferences,
  // "device" the printer properties) with velui-run's further options
  // (" --no-permission"); its exit code and output.
  velwin::testing::ToolRun Sheet(const std::string& script, const std::string& sheet = "document",
                                 const std::string& options = "") {
    const auto path = root() / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(path) << script;
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run " + sheet + " Corvus " + path.string() +
                                    " --out " + (root() / "out").string() + options);
  }
  // A file the run wrote into its output folder.
  std::string Read(const std::string& name) const {
    std::ifstream in(root() / "out" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The journal's record of the menu that was shown.
  std::string MenuLine() {
    const std::string journal = Read("journal.txt");
    const size_t at = journal.find("menu shown: ");
    if (at == std::string::npos) return journal;
    return journal.substr(at, journal.find('\n', at) - at);
  }
  // The line of a state dump that shows the control with this id.
  static std::string DumpLine(const std::string& dump, int id) {
    const size_t at = dump.find(" id=" + std::to_string(id) + " ");
    if (at == std::string::npos) return {};
    const size_t start = dump.rfind('\n', at) + 1;
    return dump.substr(start, dump.find('\n', at) - start);
  }
  // The line "FEATURE = VALUE" of velctl's listing, for the failure text.
  static std::string Setting(const std::string& features, const std::string& name) {
    const size_t at = features.find("\n" + name + " = ");
    return at == std::string::npos ? "(missing)" : features.substr(at + 1, features.find('\n', at + 1) - at - 1);
  }
  // The same line of the snapshot NAME's dump.
  std::string SnapLine(const std::string& name, int id) const { return DumpLine(Read(name + ".txt"), id); }
  // Which of the pictures FOLDER/PATTERN (a glob) the snapshot shows
  // inside the control's area, found pixel for pixel (magenta, the
  // transparent colour, matching anything): its file name and a newline,
  // or "none".
  std::string PictureShown(const std::string& snap, int id, const std::filesystem::path& folder,
                           const std::string& pattern) const {
    std::smatch m;
    const std::string dump = Read(snap + ".txt");
    const std::regex rect("Static id=" + std::to_string(id) + " [^\\n]*rect=\\((\\d+),(\\d+)\\)-\\((\\d+),(\\d+)\\)");
    if (!std::regex_search(dump, m, rect)) return "no control";
    const auto look = velwin::testing::RunTool(
        "/usr/bin/python3 -c " +
        velwin::testing::ShellQuoted(
            "import glob, os, sys\nfrom PIL import Image, ImageChops\n"
            "l, t, r, b = map(int, sys.argv[4:8])\narea = Image.open(sys.argv[1]).convert('RGB').crop((l, t, r, b))\n"
            "found = 'none'\n"
            "for f in sorted(glob.glob(os.path.join(sys.argv[2], sys.argv[3]))):\n"
            "  pic = Image.open(f).convert('RGB')\n"
            "  key = Image.new('RGB', pic.size, (255, 0, 255))\n"
            "  mask = ImageChops.difference(pic, key).convert('L').point(lambda v: 255 if v else 0).convert('RGB')\n"
            "  for y in range(area.height - pic.height + 1):\n"
            "    for x in range(area.width - pic.width + 1):\n"
            "      part = area.crop((x, y, x + pic.width, y + pic.height))\n"
            "      if ImageChops.multiply(ImageChops.difference(part, pic), mask).getbbox() is None:\n"
            "        found = os.path.basename(f)\n"
            "print(found)\n") +
        " " + velwin::testing::ShellQuoted(root() / "out" / (snap + ".png")) + " " +
        velwin::testing::ShellQuoted(folder) + " " + velwin::testing::ShellQuoted(pattern) + " " + m[1].str() + " " +
        m[2].str() + " " + m[3].str() + " " + m[4].str());
    return look.exit_code == 0 ? look.out : "failed: " + look.out;
  }
  // The snapshot NAME laid out (the journal's layout check) and as
  // pages/corvus_NAME.png shows it: at most 200 pixels differing, each
  // channel by at most 64 (VEL_UPDATE_REFERENCES rewrites the reference).
  void ExpectPicture(const std::string& name) {
    EXPECT_TRUE(Has(Read("journal.txt"), "layout of " + name + ": no finding")) << Read("journal.txt");
    const auto picture = root() / "out" / (name + ".png");
    const auto reference = std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages" / ("corvus_" + name + ".png");
    velwin::testing::UpdateReferenceIfAsked(picture, reference);
    std::string why;
    EXPECT_TRUE(velwin::testing::PngMatches(picture, reference, 200, 64, &why)) << name << ": " << why;
  }

  // The printer installed again from a fresh copy of the sample whose FILE
  // `edit` changed (a model the sample itself is not); each call starts from
  // the sample again.
  void InstallEditedSample(const std::string& file, const std::function<void(std::string& text)>& edit) {
    const std::filesystem::path copy = root() / ("model" + std::to_string(++models_));
    std::filesystem::create_directories(copy);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VEL_SAMPLES) + "/corvus/"))
      if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), copy / entry.path().filename());
    std::string text;
    {
      std::ifstream in(copy / file, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    edit(text);
    std::ofstream(copy / file, std::ios::binary) << text;
    sampleFolder_ = copy.string() + "/";
    ASSERT_EQ(Admin("printer remove Corvus"), 0);
    ASSERT_EQ(Admin("driver remove 'VEL Corvus C40'"), 0);
    InstallSample(true);
  }

 private:
  int scripts_ = 0;
  int models_ = 0;
};

}  // namespace velui_run_test
