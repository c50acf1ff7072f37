// The list model and its operations on the sample model's settings.
#include "sp_list_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "sp_dialog_steps.h"
#include "sp_sample_test_util.h"

namespace Qvpf::testing {
namespace {

using SpecialPagesList = SpecialPagesSample;

// Two models on one data manager are used here: the default one writes and stores the list,
// instance 1 reads it. The second starts without the bytes, so a correct list there can only come
// from the stored setting.
TEST_F(SpecialPagesList, SummaryStoredAndReadBackRebuildsTheList) {
  SetAll({{"CoverOptions", "FrontOnly"}, {"SPPaperSize", "Legal"}, {"SPPaperColor", "White"},
          {"CoverPrintingOptions", "Front"}, {"SPCustomPageLength", "2970"}, {"SPCustomPageWidth", "2100"}});
  ASSERT_EQ(Model().ApplyCovers(data_.get()), kSPDone);
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "3"}, {"SPPaperSize", "A4"}, {"SPPaperType", "Tab1"}});
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  DWORD size = 0;
  const BYTE* bytes = Model().WriteSummary(&size);
  ASSERT_EQ(size, kSpecialPagesSummarySize);
  // Cover: options FrontOnly (1), size Legal (5), colour White (1), type
  // Plain (0), printing Front (2), inserter Off (0), units mm (0).
  const std::vector<BYTE> cover = {1, 14, 1, 5, 0, 1, 0, 2, 0, 0, 0x9A, 0x0B, 0x34, 0x08};
  // Records start at offset 4. Each opens with its type and its own length, here 1 and 14, so the
  // cover fills bytes 4 to 17. Two-byte numbers are stored low byte first: 0x9A, 0x0B is 0x0B9A,
  // or 2970, and 0x34, 0x08 is 0x0834, or 2100.
  EXPECT_EQ(std::vector<BYTE>(bytes + 4, bytes + 18), cover);
  // The insert follows directly at 4 + 14 = 18, with type 3.
  EXPECT_EQ(bytes[18], 3);
  EXPECT_EQ(bytes[24], 4);  // Tab1
  // An insert record takes 17 bytes, so the next type byte is at 18 + 17 = 35. Zero there ends the
  // list.
  EXPECT_EQ(bytes[35], 0);
  ASSERT_TRUE(StoreSummary(data_.get(), &Model()));

  CSP_ListViewDisplayInfo& fresh = *CSP_ListViewDisplayInfo::GetInstance(data_.get(), 1);
  ASSERT_TRUE(fresh.ReadSummary(data_.get()));
  ASSERT_EQ(fresh.Elements().size(), 2u);
  EXPECT_FALSE(fresh.Elements().front()->IsDifferent(Model().Elements().front().get()));
  EXPECT_FALSE(fresh.Elements().back()->IsDifferent(Model().Elements().back().get()));
  EXPECT_EQ(fresh.Elements().front()->GetState(), kSPSelected);
  EXPECT_EQ(Get("CoverOptions"), "FrontOnly");
  // Reading unchanged bytes keeps the list and its selection.
  fresh.Elements().front()->SetState(0);
  fresh.Elements().back()->SetState(kSPSelected);
  // The result is true here as well, although nothing is loaded. A rebuilt list would have its
  // first element selected, which is how the next check tells the two cases apart.
  ASSERT_TRUE(fresh.ReadSummary(data_.get()));
  EXPECT_EQ(fresh.Elements().back()->GetState(), kSPSelected);
  // After a reset the same bytes rebuild it.
  fresh.Reset();
  ASSERT_TRUE(fresh.ReadSummary(data_.get()));
  EXPECT_EQ(fresh.Elements().size(), 2u);
}

TEST_F(SpecialPagesList, DamagedSummaryReadsAsEmptyList) {
  std::vector<BYTE> item(kSpecialPagesSummarySize, 0);
  item[4] = 3;
  item[5] = 0;  // a length byte of 0 would never move on
  // True from LoadSummary only says that the bytes were new to the model, not that they made
  // sense. The emptiness of the list is what shows the damage.
  ASSERT_TRUE(Model().LoadSummary(data_.get(), item));
  EXPECT_TRUE(Model().Elements().empty());
  // The first record now has the full insert length and would be readable alone; the next one
  // starts at 4 + 17 = 21 and is too short. One bad record empties the whole list, so the good
  // insert must not survive.
  item[5] = 17;
  item[21] = 4;
  item[22] = 15;  // shorter than an exception
  ASSERT_TRUE(Model().LoadSummary(data_.get(), item));
  EXPECT_TRUE(Model().Elements().empty());
}

TEST_F(SpecialPagesList, DataLongerThanTheLargestListIsNeverTaken) {
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "3"}});
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  ASSERT_TRUE(StoreSummary(data_.get(), &Model()));
  DWORD size = 0;
  const BYTE* bytes = Model().WriteSummary(&size);
  std::vector<BYTE> longer(bytes, bytes + size);
  // The added 100 bytes are zeros after a valid list, so only the length is wrong, not the
  // content.
  longer.resize(size + 100, 0);
  // The setting holds the largest list and no more.
  EXPECT_NE(data_->SetBinaryValue(kSpecialPagesSummaryFeature, longer.data(), static_cast<DWORD>(longer.size())),
            S_OK);
  // The refused write must leave the earlier value in the setting, so the reader still finds the
  // single insert.
  CSP_ListViewDisplayInfo& reader = *CSP_ListViewDisplayInfo::GetInstance(data_.get(), 1);
  ASSERT_TRUE(reader.ReadSummary(data_.get()));
  EXPECT_EQ(reader.Elements().size(), 1u);
  // Bytes past the largest list that reach the model are cut there: what
  // is left equals the list already read.
  EXPECT_FALSE(reader.LoadSummary(data_.get(), longer));
  EXPECT_EQ(reader.Elements().size(), 1u);
}

TEST_F(SpecialPagesList, InsertsGoAfterTheirPagesAndBeforeTheFirstPage) {
  // Page 0 in the list stands for an insert before the first page, shown as i0. A number after the
  // i is the page that the insert follows.
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "0, 3-4"}});
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  EXPECT_EQ(Pages(), "i0 i3 i4");
  // InsertOptions is still "After" from the first step, as settings stay until they are set again.
  SetAll({{"InsertPages", "3"}, {"InsertQuantity", "2"}});
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  EXPECT_EQ(Pages(), "i0 i3 i3 i4");
  // Index 2 is the second i3. Its quantity of 2 shows that a later insert for the same page goes
  // behind the earlier one.
  auto it = std::next(Model().Elements().begin(), 2);
  EXPECT_EQ((*it)->GetQuantity(), 2);  // after the page-3 insert added first
  // With "Before" the page list is not looked at: the 7 has no effect and one more i0 appears.
  SetAll({{"InsertOptions", "Before"}, {"InsertPages", "7"}});
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  EXPECT_EQ(Pages(), "i0 i0 i3 i3 i4");
}

TEST_F(SpecialPagesList, InsertLimitHoldsOnEveryPath) {
  AppendInserts(1, 248);
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "300-302"}});
  // 248 inserts and 3 new pages make 251, one too many. The refusal is for the whole request;
  // pages 300 and 301 are not added on their own.
  EXPECT_EQ(Model().AddInserts(data_.get()), kSPInsertLimit);
  EXPECT_EQ(Count(kSPInsert), 248);
  // A reversed range counts nothing; it cannot make room for others.
  Set("InsertPages", "310-300, 300-302");
  // Counted plainly, 310-300 would be -9 pages, and 248 - 9 + 3 = 242 would pass. It has to count
  // as 0, which gives 251 again.
  EXPECT_EQ(Model().AddInserts(data_.get()), kSPInsertLimit);
  Set("InsertPages", "300-301");
  // 248 + 2 is exactly 250, which is still allowed.
  EXPECT_EQ(Model().AddInserts(data_.get()), kSPDone);
  EXPECT_EQ(Count(kSPInsert), 250);
  Set("InsertOptions", "Before");
  // "Before" adds one insert without a page list and has a check of its own, so the full list is
  // tried on that path separately.
  EXPECT_EQ(Model().AddInserts(data_.get()), kSPInsertLimit);
  EXPECT_EQ(Count(kSPInsert), 250);
}

TEST_F(SpecialPagesList, PagesBeyondSixteenBitsAreRefused) {
  // Pages are stored in 16-bit fields, where 65536 would come back as page 0.
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "65536"}});
  EXPECT_EQ(Model().AddInserts(data_.get()), kSPInsertLimit);
  Set("ExceptionPages", "70000-70001");
  EXPECT_EQ(Model().AddExceptions(data_.get()), kSPInsertLimit);
  // This is 2^32 + 1, which would become the harmless-looking page 1 if it were cut to 32 bits
  // along the way.
  Set("ExceptionPages", "4294967297");
  EXPECT_EQ(Model().AddExceptions(data_.get()), kSPInsertLimit);
  EXPECT_TRUE(Model().Elements().empty());
  // The highest page that fits. Both ends of the range are given, so the page list's maximum value
  // does not come into it.
  Set("InsertPages", "65535");
  EXPECT_EQ(Model().AddInserts(data_.get()), kSPDone);
}

TEST_F(SpecialPagesList, ExceptionRangesJoinOrCutByPaper) {
  SetAll({{"SPPaperSize", "A4"}, {"ExceptionPages", "1-4"}});
  ASSERT_EQ(Model().AddExceptions(data_.get()), kSPDone);
  Set("ExceptionPages", "5-8");
  ASSERT_EQ(Model().AddExceptions(data_.get()), kSPDone);
  // Same paper and neighbouring pages: 1-4 and 5-8 become one range.
  EXPECT_EQ(Pages(), "A4:1-8");
  Model().Reset();
  SetAll({{"SPPaperSize", "A5"}, {"ExceptionPages", "1-10"}});
  ASSERT_EQ(Model().AddExceptions(data_.get()), kSPDone);
  SetAll({{"SPPaperSize", "A4"}, {"ExceptionPages", "5-8"}});
  ASSERT_EQ(Model().AddExceptions(data_.get()), kSPDone);
  // With different paper the newer exception wins its pages, and the older 1-10 is cut into the
  // parts on either side.
  EXPECT_EQ(Pages(), "A5:1-4 A4:5-8 A5:9-10");
  // An exception starting on page 3 stands before an insert after page 3.
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "2, 12"}});
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  EXPECT_EQ(Pages(), "A5:1-4 i2 A4:5-8 A5:9-10 i12");
}

TEST_F(SpecialPagesList, SplitsPastTheExceptionLimitAreRefused) {
  // 249 exceptions of A5: 1-10 and single pages from 100 on.
  Model().Elements().push_back(
      std::make_unique<CSP_ExceptionElement>("A5", "White", "Plain", "Millimeter", 0, 0, 0, "None", 1, 10));
  AppendExceptions(100, 248, "A5");
  const std::string before = Pages();
  SetAll({{"SPPaperSize", "A4"}, {"SPPaperColor", "White"}, {"ExceptionPages", "5"}});
  // Page 5 cuts A5 1-10 into 1-4 and 6-10. That makes 248 single pages, two pieces and the new
  // range, 251 in all.
  EXPECT_EQ(Model().AddExceptions(data_.get()), kSPExceptionLimit);
  // By the time the limit is checked the exceptions have already been taken out of the list, so
  // this shows that the refusal puts them back.
  EXPECT_EQ(Pages(), before);
  // The same through editing several exceptions at once.
  Model().Elements().pop_back();
  AppendExceptions(5, 1, "A4");
  AppendExceptions(500, 1, "A4");
  Model().Elements().back()->SetState(kSPSelected);
  std::prev(Model().Elements().end(), 2)->get()->SetState(kSPSelected);
  // "Off" means that the field is to be written, so both selected exceptions change to B5 and keep
  // their colour, type and duplex.
  SetAll({{"SPPaperSize", "B5"}, {"SPPaperSizeNoChange", "Off"}, {"SPPaperColorNoChange", "On"},
          {"SPPaperTypeNoChange", "On"}, {"ExceptionDuplexNoChange", "On"}});
  const std::string edited = Pages();
  // 247 single A5 pages, the pieces 1-4 and 6-10, and two B5 ranges again come to 251.
  EXPECT_EQ(Model().EditExceptions(data_.get()), kSPExceptionLimit);
  EXPECT_EQ(Pages(), edited);
}

TEST_F(SpecialPagesList, CoverBuilders) {
  SetAll({{"CoverOptions", "FrontOnly"}, {"SPPaperSize", "A4"}});
  ASSERT_EQ(Model().SetFrontCover(data_.get()), kSPDone);
  // The same cover a second time is reported as unchanged, which also keeps the undo copy from
  // being replaced by an identical list.
  EXPECT_EQ(Model().SetFrontCover(data_.get()), kSPCoversUnchanged);
  // Only a back cover and a "Before" insert: the front cover keeps the
  // insert, both covers remove it.
  Model().Reset();
  SetAll({{"CoverOptions", "BackOnly"}});
  ASSERT_EQ(Model().SetBackCover(data_.get()), kSPDone);
  Model().AddInsertBefore(1, "A4", "White", "Plain", "Off", "Millimeter", 0, 0);
  EXPECT_EQ(Pages(), "i0 B");
  Set("CoverOptions", "Both");
  ASSERT_EQ(Model().SetBothCovers(data_.get()), kSPDone);
  EXPECT_EQ(Pages(), "F B");
  Set("CoverOptions", "None");
  // ApplyCovers gives kSPDone for each keyword, so the result says nothing about whether covers
  // were there to remove.
  EXPECT_EQ(Model().ApplyCovers(data_.get()), kSPDone);
  EXPECT_EQ(Pages(), "");
}

TEST_F(SpecialPagesList, EditingAndUndo) {
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "2, 9"}});
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  // The operations called here do not record the action themselves; the caller does so after each
  // success, and undo depends on it.
  Model().SetLastAction(kSPActionInsertsAdded);
  Set("InsertPages", "5");
  ASSERT_EQ(Model().AddInserts(data_.get()), kSPDone);
  Model().SetLastAction(kSPActionInsertsAdded);
  EXPECT_EQ(Pages(), "i2 i5 i9");
  ASSERT_TRUE(Model().Undo(data_.get()));
  EXPECT_EQ(Pages(), "i2 i9");
  EXPECT_EQ(Model().Elements().front()->GetState(), kSPSelected);  // where the add took place
  Model().SetLastAction(kSPActionUndone);
  // There is one undo step only: once the last action is an undo, the earlier add cannot be taken
  // back too.
  EXPECT_FALSE(Model().CanUndo(data_.get()));
  // One insert moved to another page is re-made; one undo brings it back.
  for (auto& e : Model().Elements()) e->SetState(0);
  Model().Elements().back()->SetState(kSPSelected);
  SetAll({{"InsertPages", "4"}, {"SPPaperSizeNoChange", "Off"}, {"SPPaperColorNoChange", "Off"},
          {"SPPaperTypeNoChange", "Off"}});
  // The page differs from that of the selected insert, so the edit removes it and adds a new one
  // through AddInserts. The undo copy must then be the list before the removal, or page 9 would be
  // lost.
  ASSERT_EQ(Model().EditInserts(data_.get()), kSPDone);
  EXPECT_EQ(Pages(), "i2 i4");
  Model().SetLastAction(kSPActionEdited);
  ASSERT_TRUE(Model().Undo(data_.get()));
  EXPECT_EQ(Pages(), "i2 i9");
  // Deleting the selected last element selects the first.
  for (auto& e : Model().Elements()) e->SetState(0);
  Model().Elements().back()->SetState(kSPSelected);
  ASSERT_TRUE(Model().DeleteSelected());
  EXPECT_EQ(Pages(), "i2");
  EXPECT_EQ(Model().Elements().front()->GetState(), kSPSelected);
}

TEST_F(SpecialPagesList, MovingInsertsOfOnePage) {
  AppendInserts(3, 1);
  AppendInserts(3, 1);
  AppendInserts(5, 1);
  Model().Elements().back()->SetQuantity(7);
  std::next(Model().Elements().begin())->get()->SetState(kSPSelected);
  EXPECT_TRUE(Model().CanMoveUp());
  // The element below belongs to page 5, and an insert moves only among those of its own page.
  EXPECT_FALSE(Model().CanMoveDown());
  ASSERT_TRUE(Model().MoveSelectionUp());
  EXPECT_EQ(Model().Elements().front()->GetState(), kSPSelected);
  EXPECT_FALSE(Model().CanMoveUp());
  EXPECT_TRUE(Model().CanMoveDown());
}

TEST_F(SpecialPagesList, ModelsAreKeptPerDataManager) {
  CSP_ListViewDisplayInfo* mine = CSP_ListViewDisplayInfo::GetInstance(data_.get(), 0);
  EXPECT_EQ(mine, CSP_ListViewDisplayInfo::GetInstance(data_.get(), 0));
  EXPECT_NE(mine, CSP_ListViewDisplayInfo::GetInstance(data_.get(), 1));
  int other = 0;
  // The address serves as a key and no data manager lies behind it, so the lookup must not call
  // through it.
  auto* foreign = reinterpret_cast<const IDataMgr*>(&other);
  EXPECT_NE(mine, CSP_ListViewDisplayInfo::GetInstance(foreign, 0));
  // The model is kept under the address of a local variable. It has to go before that address can
  // be used again for something else.
  CSP_ListViewDisplayInfo::ReleaseInstances(foreign);
}

TEST_F(SpecialPagesList, OkOfTheInsertsDialogStoresOrNamesTheLimit) {
  Model().SetOpenMode(kSPOpenAddInserts);
  OpenAddDialog(data_.get(), &Model(), SPDialog::kInserts);
  EXPECT_EQ(Get("IsOpenAddInsertsDialog"), "True");
  SetAll({{"InsertOptions", "After"}, {"InsertPages", "1-251"}});
  std::string limit;
  // Pages 1-251 are one more than an empty list can take.
  EXPECT_EQ(ConfirmAddDialog(data_.get(), &Model(), SPDialog::kInserts, &limit), kSPInsertLimit);
  EXPECT_EQ(limit, "InsertPages");
  // The dialog counts as closed after a refused OK too.
  EXPECT_EQ(Get("IsOpenAddInsertsDialog"), "False");
  Set("InsertPages", "1-3");
  EXPECT_EQ(ConfirmAddDialog(data_.get(), &Model(), SPDialog::kInserts, &limit), kSPDone);
  EXPECT_TRUE(limit.empty());
  CSP_ListViewDisplayInfo& reader = *CSP_ListViewDisplayInfo::GetInstance(data_.get(), 1);
  reader.ReadSummary(data_.get());
  // Three elements show that OK also stored the list, and that the refused attempt left nothing
  // behind.
  EXPECT_EQ(reader.Elements().size(), 3u);
}

}  // namespace
}  // namespace Qvpf::testing
