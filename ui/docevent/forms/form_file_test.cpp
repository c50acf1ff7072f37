// The body of a form file: where it starts and ends, the files refused, and
// the job name.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "form_file.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace {

// Nine bytes, ESC and eight characters: the hex escape stops at the percent sign, which is no hex
// digit. The tail cases below count on this length.
const std::string kUel = "\x1b%-12345X";

// Runs the search over a string in place of a file. The reader copies at most what is left behind
// the offset and returns 0 at or past the end, as a short read of a file would.
bool FindIn(const std::string& file, Qvpf::FormPdlBody* body) {
  auto read = [&](DWORD offset, void* buffer, DWORD count) -> DWORD {
    if (offset >= file.size()) return 0;
    const DWORD n = std::min<DWORD>(count, static_cast<DWORD>(file.size() - offset));
    std::memcpy(buffer, file.data() + offset, n);
    return n;
  };
  return Qvpf::FindPdlBody(read, static_cast<DWORD>(file.size()), body);
}

TEST(FormFile, FindsTheBody) {
  const std::string header = kUel + "@PJL JOB\r\n@PJL SET RESOLUTION=600\n";
  const struct {
    const char* name;
    std::string file;
    WORD kind;
    std::string body;  // from the start to the end found
  } kCases[] = {
      {"enter language", header + "@PJL ENTER LANGUAGE=PCLXL\nBODY" + kUel + "@PJL EOJ\n" + kUel, 2,
       "BODY" + kUel + "@PJL EOJ\n"},
      {"device's own marker", header + "@PL> RQTM\r\nBODY" + kUel, 1, "BODY"},
      {"the first marker counts", header + "@PL> A\n@PJL ENTER LANGUAGE=X\nB" + kUel, 1,
       "@PJL ENTER LANGUAGE=X\nB"},
      {"own job end behind the last UEL", header + "@PL> A\nBODY" + kUel + "@PJL EOJ\n@PJL COMMENT PRINTJOBINFO  END\n",
       3, "BODY"},
      {"own job end before the last UEL changes nothing",
       header + "@PL> A\nB\n@PJL COMMENT PRINTJOBINFO  END\n" + kUel, 1, "B\n@PJL COMMENT PRINTJOBINFO  END\n"},
      {"a line of 1,024 bytes ended by CR LF", std::string(1024, 'x') + "\r\n@PL> A\nB" + kUel, 1, "B"},
      {"UEL just within the last 1,024 bytes", "@PL> A\nB" + kUel + std::string(1015, 'y'), 1, "B"},
  };
  // In the edge case the UEL's 9 bytes and 1,015 of filler make 1,024, so its ESC is the last byte
  // the backward search may look at.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Qvpf::FormPdlBody body;
    ASSERT_TRUE(FindIn(c.file, &body));
    EXPECT_EQ(body.kind, c.kind);
    EXPECT_EQ(body.fileSize, c.file.size());
    // The end is the last UEL even for kind 3; running on to the end of the file is left to the
    // sender.
    EXPECT_EQ(c.file.substr(body.start, body.end - body.start), c.body);
  }
}

TEST(FormFile, RefusesFilesWithoutABody) {
  const struct {
    const char* name;
    std::string file;
  } kCases[] = {
      {"no marker line", "@PJL JOB\nBODY" + kUel},
      {"no UEL", "@PL> A\nBODY"},
      {"UEL more than 1,024 bytes before the end", "@PL> A\nB" + kUel + std::string(1016, 'y')},
      {"a 0 byte behind the last UEL", "@PL> A\nB" + kUel + std::string("\0x", 2)},
      {"a line of 1,025 bytes", std::string(1025, 'x') + "\n@PL> A\nB" + kUel},
      {"1,024 bytes then CR without LF", std::string(1024, 'x') + "\rz@PL> A\nB" + kUel},
      {"marker line behind the last UEL", "x" + kUel + "\n@PL> A\nzz"},
      {"empty", ""},
  };
  // One filler byte more than the accepted edge case puts the ESC 1,025 bytes from the end. With
  // the marker behind the UEL, the body would start at 18 (1 + 9 + 1 + 7) but end at 1.
  for (const auto& c : kCases) {
    Qvpf::FormPdlBody body;
    EXPECT_FALSE(FindIn(c.file, &body)) << c.name;
  }
}

TEST(FormFile, ReadsTheFileAndNamesTheJob) {
  velwin::testing::TempRoot root;
  const std::string content = "@PJL ENTER LANGUAGE=PCLXL\nBODY" + kUel;
  const std::u16string folder = u"C:\\forms";
  std::filesystem::create_directories(velwin::HostPath(folder));
  const struct {
    const char16_t* file;
    const char16_t* extension;
    const char16_t* name;
  } kCases[] = {{u"logo.frm", u".frm", u"logo"},
                {u"logo.frm.bak", u".frm", u"logo.frm.bak"},
                {u"logo.forms", u".forms", u"logo.forms"}};
  // Only the first name is shortened: in the second the extension does not end the name, and in
  // the third it has six characters, not four.
  for (const auto& c : kCases) {
    const std::u16string path = folder + u"\\" + c.file;
    std::ofstream(velwin::HostPath(path), std::ios::binary) << content;
    Qvpf::CQvFormFile form;
    ASSERT_TRUE(form.OpenForm(path.c_str(), Qvpf::CQvFile::kRead, c.extension));
    EXPECT_EQ(form.GetFormName(), c.name);
    ASSERT_TRUE(form.FindPdlBody());
    EXPECT_EQ(form.Body().kind, Qvpf::kFormPdlEnterLanguage);
    // The language line has 25 characters and an LF, so the four body bytes take offsets 26 to 29.
    EXPECT_EQ(form.Body().start, 26u);
    EXPECT_EQ(form.Body().end, 30u);
  }
}

}  // namespace
