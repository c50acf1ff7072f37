// The document events' entry: the filter answer for each core and the
// settings-management client's mutex, and the event objects' lifetime per
// printer handle.
#include <gtest/gtest.h>

#include <vector>

#include "doc_event_entry.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/printoemui.h"
#include "velwin/sync.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using DocEventEntryTest = velwin::testing::SysRootTest;

struct FilterAnswer {
  int result;
  UINT returned, needed;
  std::vector<DWORD> codes;
};

FilterAnswer QueryFilter(int kind, UINT allocated) {
  std::vector<BYTE> buffer(sizeof(DOCEVENT_FILTER) + 20 * sizeof(DWORD), 0xCD);
  auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(buffer.data());
  filter->cbSize = static_cast<UINT>(buffer.size());
  filter->cElementsAllocated = allocated;
  filter->cElementsNeeded = 0xCDCDCDCD;
  filter->cElementsReturned = 0xCDCDCDCD;
  FilterAnswer answer{};
  answer.result = DocumentEventEntry(nullptr, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr,
                                     static_cast<ULONG>(buffer.size()), filter, nullptr, kind);
  answer.returned = filter->cElementsReturned;
  answer.needed = filter->cElementsNeeded;
  if (answer.returned <= 20) answer.codes.assign(filter->aDocEventCall, filter->aDocEventCall + answer.returned);
  return answer;
}

TEST_F(DocEventEntryTest, FilterByCoreAndClientMutex) {
  const struct {
    const char* name;
    int kind;
    bool clientAtWork;
    std::vector<DWORD> codes;
  } kCases[] = {
      {"PostScript", 1, false, {1, 4, 5, 6, 10, 13, 14}},
      {"PostScript with the client", 1, true, {1, 4, 5, 6, 10, 11, 13, 14}},
      {"Unidrv", 3, false, {1, 4, 5, 7, 8, 10, 13, 14}},
      {"Unidrv with the client", 3, true, {1, 4, 5, 7, 8, 10, 11, 13, 14}},
      {"another core", 2, true, {1, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    HANDLE client = nullptr;
    if (c.clientAtWork) {
      client = CreateMutexA(nullptr, TRUE, DdmClientMutexName(c.kind == 1 ? 1 : 3));
      ASSERT_NE(client, nullptr);
    }
    const FilterAnswer answer = QueryFilter(c.kind, 16);
    EXPECT_EQ(answer.result, DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(answer.codes, c.codes);
    EXPECT_EQ(answer.needed, c.codes.size());
    if (client) CloseHandle(client);
  }
}

TEST_F(DocEventEntryTest, FilterKeepsToTheCallersArray) {
  // Two places for eight codes: the first two, and the count it needs.
  const FilterAnswer small = QueryFilter(3, 2);
  EXPECT_EQ(small.result, DOCUMENTEVENT_SUCCESS);
  EXPECT_EQ(small.codes, (std::vector<DWORD>{1, 4}));
  EXPECT_EQ(small.needed, 8u);
  const FilterAnswer none = QueryFilter(1, 0);
  EXPECT_EQ(none.returned, 0u);
  EXPECT_EQ(none.needed, 7u);
  // Kind 5 is answered 0 before anything else, the filter untouched.
  const FilterAnswer ignored = QueryFilter(5, 16);
  EXPECT_EQ(ignored.result, DOCUMENTEVENT_UNSUPPORTED);
  EXPECT_EQ(ignored.returned, 0xCDCDCDCDu);
  // No buffer for the answer fails the query.
  EXPECT_EQ(DocumentEventEntry(nullptr, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, 0, nullptr, nullptr, 3),
            DOCUMENTEVENT_FAILURE);
}

TEST_F(DocEventEntryTest, ProbeLeavesNoMutexBehind) {
  for (int kind : {1, 3}) {
    QueryFilter(kind, 16);
    const std::u16string name = velwin::ToUtf16(DdmClientMutexName(kind));
    EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr) << kind;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

int Event(HANDLE printer, int event, int kind = 3, void* in = nullptr, ULONG inSize = 0) {
  return DocumentEventEntry(printer, nullptr, event, inSize, in, 0, nullptr, nullptr, kind);
}

TEST_F(DocEventEntryTest, OneObjectPerPrinterHandle) {
  HANDLE first = reinterpret_cast<HANDLE>(0x1001);
  HANDLE other = reinterpret_cast<HANDLE>(0x1002);
  DOCEVENT_CREATEDCPRE info{nullptr, nullptr, nullptr, TRUE};
  EXPECT_EQ(Event(first, DOCUMENTEVENT_CREATEDCPRE, 3, &info, sizeof info), DOCUMENTEVENT_SUCCESS);
  EXPECT_FALSE(HasDocEventObject(first)) << "an information context gets no object";
  EXPECT_EQ(Event(first, DOCUMENTEVENT_STARTPAGE), DOCUMENTEVENT_UNSUPPORTED);

  for (int kind : {1, 3}) {
    SCOPED_TRACE(kind);
    info.bIC = FALSE;
    EXPECT_EQ(Event(first, DOCUMENTEVENT_CREATEDCPRE, kind, &info, sizeof info), DOCUMENTEVENT_SUCCESS);
    EXPECT_TRUE(HasDocEventObject(first));
    // A second device context on the handle replaces the object; the first
    // DELETEDC ends it for both.
    EXPECT_EQ(Event(first, DOCUMENTEVENT_CREATEDCPRE, kind), DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(Event(other, DOCUMENTEVENT_CREATEDCPOST, kind), DOCUMENTEVENT_UNSUPPORTED) << "never seen";
    EXPECT_EQ(Event(first, DOCUMENTEVENT_CREATEDCPOST, kind), DOCUMENTEVENT_SUCCESS);
    EXPECT_EQ(Event(first, DOCUMENTEVENT_DELETEDC, kind), DOCUMENTEVENT_SUCCESS) << "deletion never unsupported";
    EXPECT_FALSE(HasDocEventObject(first));
    EXPECT_EQ(Event(first, DOCUMENTEVENT_CREATEDCPOST, kind), DOCUMENTEVENT_UNSUPPORTED);
  }
  EXPECT_EQ(Event(first, DOCUMENTEVENT_CREATEDCPRE, 2), DOCUMENTEVENT_UNSUPPORTED) << "no object for another core";
  EXPECT_FALSE(HasDocEventObject(first));
}

TEST(ModelCapability, OnlyExactlyTrue) {
  Qvpf::testing::TableModelMgr model;
  model.globals = {{"*CapA:", "True"}, {"*CapB:", "true"}, {"*CapC:", "TRUE"}, {"*CapD:", "False"}};
  const struct {
    const char* name;
    bool expected;
  } kCases[] = {{"CapA", true}, {"CapB", false}, {"CapC", false}, {"CapD", false}, {"CapE", false}};
  for (const auto& c : kCases) EXPECT_EQ(IsModelCapabilityTrue(&model, c.name), c.expected) << c.name;
  EXPECT_FALSE(IsModelCapabilityTrue(nullptr, "CapA"));
}

}  // namespace
