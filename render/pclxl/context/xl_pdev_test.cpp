// The module's record across its life: the guard refuses a record whose
// magics are not all in place, and ResetPDEV carries the open job's fonts,
// graphics state and composer into the new record.
#include "pclxl/context/xl_pdev.h"

#include <gtest/gtest.h>

#include "pclxl/entry/xl_guard.h"
#include "pclxl/job/pages/page_transform.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// Rows after the first damage one magic of a freshly built record, and the first row shows that a
// default-constructed record already passes the guard.
TEST(XlGuardTest, EveryMagicMustBeInPlace) {
  struct Case {
    const char* name;
    void (*spoil)(XlDevData*);
    bool valid;
  } cases[] = {
      {"whole", [](XlDevData*) {}, true},
      {"first magic", [](XlDevData* d) { d->magicStart = 0; }, false},
      {"the core's last magic", [](XlDevData* d) { d->magicEnd = 1; }, false},
      {"the closing magic", [](XlDevData* d) { d->magicClose = 0x44504C58; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XlDevData dev;
    c.spoil(&dev);
    // Cleared for each row, so an accepted record must leave the last error at 0 and an old error
    // cannot pass for a new one.
    SetLastError(0);
    EXPECT_EQ(ValidateXlDevDataPointer(&dev) != nullptr, c.valid);
    EXPECT_EQ(GetLastError(), c.valid ? 0u : static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // A null record is refused with the same error as a spoiled one.
  SetLastError(0);
  EXPECT_EQ(ValidateXlDevDataPointer(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GuardXlSurface(nullptr), nullptr);
}

TEST(XlResetPdevTest, TheOpenJobMovesIntoTheNewRecord) {
  XlDevData from, to;
  from.flags = kDevDataDocumentOpen;
  from.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
  // &from is no font node, so nothing here may walk this list; the test follows the values alone.
  from.fonts = XlDownloadedFonts{2, 900, &from, 1234};
  from.gs.fillMode = 1;
  from.composer = XlCreatePageComposer(&from);
  // Taken before the move, since from.composer is null afterwards and could not be compared.
  XlPageComposer* composer = from.composer.get();
  ASSERT_TRUE(TransferJobState(&from, &to));
  EXPECT_EQ(to.composer.get(), composer);
  // The composer points back at its record, so moving ownership alone would leave it tied to the
  // old one.
  EXPECT_EQ(composer->owner, &to);
  EXPECT_EQ(from.composer, nullptr);
  EXPECT_EQ(to.fonts.count, 2);
  EXPECT_EQ(to.fonts.budget, 1234u);
  EXPECT_EQ(from.fonts.count, 0) << "the old record no longer owns the fonts";
  EXPECT_EQ(to.gs.fillMode, 1);
  EXPECT_TRUE(to.flags & kDevDataJobCarriedIn);
  EXPECT_TRUE(from.flags & kDevDataJobMovedAway);
}

// The job flags differ from the moving case by the open logical page, and that is what makes the
// transfer answer FALSE.
TEST(XlResetPdevTest, AJobWithAnOpenLogicalPageCannotMove) {
  XlDevData from, to;
  from.flags = kDevDataDocumentOpen;
  from.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobLogicalPageOpen;
  from.composer = XlCreatePageComposer(&from);
  EXPECT_FALSE(TransferJobState(&from, &to));
}

}  // namespace
