#pragma once
// A job-header item under test: a table model, a job information record
// and a runner that puts every item's lines through the strict checker.
#include <gtest/gtest.h>

#include <string>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/testing/item_model_mgr.h"
#include "jobheader/testing/pjl_checker.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf::testing {

class ItemTest : public velwin::testing::SysRootTest {
 protected:
  template <typename Item>
  std::string Run(PjlStyle style, LONG pdl, const PjlExtraData* extra = nullptr, bool* failed = nullptr) {
    Item item(&mgr, &job);
    const std::string out = item.Run(style, pdl, extra);
    if (failed) *failed = item.Failed();
    const auto result = CheckPjlLines(out, style, pdl == 0 ? "\r\n" : "\n");
    EXPECT_TRUE(result.ok) << result.error << " in " << out;
    return out;
  }
  // Style 3 attribute line with the PCL line end.
  static std::string Attr(const std::string& code, const std::string& value) {
    return "@PJL SET JOBATTR=\"@" + code + "=" + value + "\"\n";
  }
  // Style 3 SET line with the PCL line end.
  static std::string Set(const std::string& name, const std::string& value) {
    return "@PJL SET " + name + "=" + value + "\n";
  }

  ItemModelMgr mgr;
  JobInfoRecord job;
};

}  // namespace Qvpf::testing
