// What a procedure's guard answers and logs when the work it runs throws.
#include "procedure_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "description/layout/layout_name_error.h"
#include "velwin/debug.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

TEST(ProcedureGuardTest, AnswersZeroAndLogsWhatFailed) {
  struct Case {
    std::function<LRESULT()> work;
    LRESULT answer;
    const char* logged;  // empty: nothing
  };
  const Case cases[] = {
      {[] { return LRESULT(7); }, 7, ""},
      {[]() -> LRESULT { throw CLayoutNameError("CLayoutHandler::GetLayoutTypeID()", "DLG_D099_Gone"); }, 0,
       "UI: message 0x0111 stopped: the layout declares no \"DLG_D099_Gone\" (CLayoutHandler::GetLayoutTypeID()); "
       "nothing was opened\n"},
      {[]() -> LRESULT { throw std::runtime_error("disk full"); }, 0, "UI: message 0x0111 stopped: disk full\n"},
  };
  for (const Case& c : cases) {
    velwin::debug::ClearOutput();
    EXPECT_EQ(GuardProcedure(0x111, c.work), c.answer);
    const auto said = velwin::debug::Output();
    if (*c.logged) {
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(velwin::ToUtf8(said[0]), c.logged);
    } else {
      EXPECT_TRUE(said.empty());
    }
  }
}

}  // namespace
}  // namespace Qvpf
