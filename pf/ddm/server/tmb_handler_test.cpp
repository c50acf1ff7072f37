#include "ddm/server/tmb_handler.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf::testing {
namespace {

class TmbHandler : public SampleModelTest {};

// Whatever the model says of the interaction, no TMB step runs: the
// handler has no data to offer and says so.
TEST_F(TmbHandler, NoModelTakesPart) {
  for (const char* capability : {"", "*CapSupport_ENABLE_TMB_INTERACTION: True\n"}) {
    Build(false, capability);
    CTmbHandler handler(*printer_, data_.get());
    EXPECT_FALSE(handler.IsInteractionEnabled()) << capability;
    EXPECT_EQ(handler.LoadData(), 2);
    EXPECT_EQ(handler.Check(), -1);
    EXPECT_FALSE(handler.HasData());
  }
  Set("PDLKind", "PCL");
  EXPECT_EQ(CTmbHandler(*printer_, data_.get()).LanguageName(), "PCLXL");
  Set("PDLKind", "RQTM");
  EXPECT_EQ(CTmbHandler(*printer_, data_.get()).LanguageName(), "RQTM");
}

}  // namespace
}  // namespace Qvpf::testing
