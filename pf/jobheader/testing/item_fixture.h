#pragma once
// A job-header item under test: a table model, a job information record
// and a runner that puts every item's lines through the strict checker.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/testing/item_model_mgr.h"
#include "jobheader/testing/pjl_checker.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf::testing {

// Mgr: the model the items ask (the table model with the constraint
// answers, or the plain table model).
template <typename Mgr>
class ItemTestOf : public velwin::testing::SysRootTest {
 protected:
  // The name the tests call the fixture by (ItemTest::SetUp()).
  using ItemTest = ItemTestOf;

 public:
  // Public, so that a test table can name an item's run by its fixture.
  template <typename Item>
  std::string Run(PjlStyle style, LONG pdl, const PjlExtraData* extra = nullptr, bool* failed = nullptr) {
    Item item(&mgr, &job);
    const std::string out = item.Run(style, pdl, extra);
    if (failed) *failed = item.Failed();
    const auto result = CheckPjlLines(out, style, pdl == 0 ? "\r\n" : "\n");
    EXPECT_TRUE(result.ok) << result.error << " in " << out;
    return out;
  }

 protected:
  // Style 3 attribute line with the PCL line end.
  static std::string Attr(const std::string& code, const std::string& value) {
    return "@PJL SET JOBATTR=\"@" + code + "=" + value + "\"\n";
  }
  // Style 3 SET line with the PCL line end.
  static std::string Set(const std::string& name, const std::string& value) {
    return "@PJL SET " + name + "=" + value + "\n";
  }

  Mgr mgr;
  JobInfoRecord job;
};

using ItemTest = ItemTestOf<ItemModelMgr>;

// Items checked by a table of cases: each case sets the model's options and
// the job type, runs one item at style 3 and compares its lines with those
// expected, written with "\n" line ends (PostScript's CR LF is put in).
class ItemCaseTest : public ItemTest {
 protected:
  using Runner = std::string (ItemTest::*)(PjlStyle, LONG, const PjlExtraData*, bool*);
  struct Case {
    const char* name;
    Runner run;
    std::map<std::string, std::string> options;
    LONG pdl;
    std::string expected;  // style 3, "\n" line ends
    const char* jobType = "NormalPrint";
  };
  void Check(const Case& c, const PjlExtraData* extra = nullptr) {
    SCOPED_TRACE(c.name);
    mgr.options = c.options;
    ASSERT_TRUE(job.SetStringA(kJobType, c.jobType));
    std::string expected = c.expected;
    if (c.pdl == 0) {
      for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2) expected.insert(at, "\r");
    }
    EXPECT_EQ((this->*c.run)(3, c.pdl, extra, nullptr), expected);
  }
};

}  // namespace Qvpf::testing
