// The private escapes as applications deliver them to a device context:
// answers for well-formed, short and oversized input.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "description/system/system_queries.h"
#include "escape_base.h"
#include "oem_pdev.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

constexpr ULONG kBad = static_cast<ULONG>(-1);

class PrivateEscapes : public velwin::testing::SysRootTest {
 protected:
  PrivateEscapes() {
    devmode_.resize(sizeof(DEVMODEW) + 20, 0);
    auto* dm = reinterpret_cast<DEVMODEW*>(devmode_.data());
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmDriverExtra = 20;
    const WORD coreSize = 12;  // the core's part announces 12 bytes
    std::memcpy(devmode_.data() + sizeof(DEVMODEW) + 8, &coreSize, 2);
    pdev_.privateCopy.assign(16, 0xAB);
    const DWORD partSize = 16;
    std::memcpy(pdev_.privateCopy.data(), &partSize, 4);
    devobj_.pdevOEM = &pdev_;
    devobj_.pPublicDM = dm;
    surface_.dhpdev = reinterpret_cast<DHPDEV>(&devobj_);
  }
  ULONG Escape(ULONG code, std::vector<BYTE> in, std::vector<BYTE>* out = nullptr) {
    return CEscapeBase().Dispatch(&surface_, code, static_cast<ULONG>(in.size()), in.empty() ? nullptr : in.data(),
                                  out ? static_cast<ULONG>(out->size()) : 0, out ? out->data() : nullptr);
  }
  static std::vector<BYTE> Dwords(std::initializer_list<DWORD> values) {
    std::vector<BYTE> out(values.size() * 4);
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
  }

  std::vector<BYTE> devmode_;
  COemPDEVUni pdev_;
  DEVOBJ devobj_{sizeof(DEVOBJ), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  SURFOBJ surface_{};
};

TEST_F(PrivateEscapes, AnswerForTheirOwnCodesOnly) {
  const struct {
    DWORD asked;
    ULONG answer;
  } kCases[] = {{ZRWESC_JOBDATA, 1}, {ZRWESC_QUERY, 1}, {ZRWESC_DOCEVENTSTART, 1}, {ZRWESC_JOBINFOFILE, 1},
                {QVPVESC_STORE, 1},  {ZRWESC_PAGEDATA, 0}, {SETCOPYCOUNT, 0}};
  for (const auto& c : kCases) EXPECT_EQ(Escape(QUERYESCSUPPORT, Dwords({c.asked})), c.answer) << std::hex << c.asked;
  EXPECT_EQ(Escape(QUERYESCSUPPORT, {1, 2}), 0u) << "too short to name an escape";
  EXPECT_EQ(Escape(ZRWESC_PAGEDATA, Dwords({1, 2})), 0u) << "page data goes on to the module";
  EXPECT_EQ(CEscapeBase().Dispatch(nullptr, ZRWESC_QUERY, 0, nullptr, 0, nullptr), 0u);
}

TEST_F(PrivateEscapes, DocumentEventStartAndQueries) {
  EXPECT_EQ(Escape(ZRWESC_DOCEVENTSTART, Dwords({2, 0})), kBad);
  EXPECT_EQ(Escape(ZRWESC_DOCEVENTSTART, Dwords({1})), kBad) << "shorter than 8 bytes";
  std::vector<BYTE> out(8, 0xFF);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({2, 0}), &out), 8u);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(Escape(ZRWESC_DOCEVENTSTART, Dwords({1, 0})), 1u);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({2, 0}), &out), 8u);
  EXPECT_EQ(out[0], 2) << "announced";
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({6, 0}), &out), 8u);
  EXPECT_EQ(out[0], 0) << "not started yet";
  std::vector<BYTE> small(4);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({2, 0}), &small), kBad);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({2}), &out), kBad) << "a query is 8 bytes";
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({2, 0, 0}), &out), kBad);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({9, 0}), &out), kBad);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({5, 0}), &out), kBad) << "no document";
}

TEST_F(PrivateEscapes, DevmodeQueryCopiesOnlyIntoRoomForAll) {
  const ULONG whole = sizeof(DEVMODEW) + 12 + 16;
  std::vector<BYTE> tooSmall(whole - 1, 0x11);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({3, 0}), &tooSmall), whole);
  EXPECT_EQ(tooSmall, std::vector<BYTE>(whole - 1, 0x11)) << "nothing written";
  std::vector<BYTE> room(whole, 0);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({3, 0}), &room), whole);
  EXPECT_EQ(std::memcmp(room.data(), devmode_.data(), sizeof(DEVMODEW) + 12), 0);
  EXPECT_EQ(std::memcmp(room.data() + sizeof(DEVMODEW) + 12, pdev_.privateCopy.data(), 16), 0);
  EXPECT_EQ(Escape(ZRWESC_QUERY, Dwords({4, 0}), &room), sizeof(DEVMODEW) + 16)
      << "no PostScript part in 20 bytes of driver data";
}

TEST_F(PrivateEscapes, JobInfoFileTakesOnlyPlainNames) {
  auto name = [](std::u16string text) {
    std::vector<BYTE> bytes((text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * 2);
    return bytes;
  };
  EXPECT_EQ(Escape(ZRWESC_JOBINFOFILE, name(u"job.fif")), 1u) << "no separate job: nothing to do";
  EXPECT_EQ(pdev_.jobInfoFile, nullptr);
  pdev_.createdJob = 1;
  std::u16string folder;
  ASSERT_TRUE(GetTempFolderFromEnvironment(folder));
  if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
  std::filesystem::create_directories(velwin::HostPath(folder));
  for (const char16_t* bad : {u"..\\job.fif", u"sub\\job.fif", u"a/b", u"C:job.fif", u"x..fif"}) {
    EXPECT_EQ(Escape(ZRWESC_JOBINFOFILE, name(bad)), kBad) << std::u16string(bad).size();
    EXPECT_EQ(pdev_.jobInfoFile, nullptr);
  }
  std::vector<BYTE> unterminated = name(u"job.fif");
  unterminated.resize(unterminated.size() - 2);
  EXPECT_EQ(Escape(ZRWESC_JOBINFOFILE, unterminated), kBad) << "the name must end inside the escape";
  EXPECT_EQ(Escape(ZRWESC_JOBINFOFILE, name(u"job.fif")), 1u);
  ASSERT_NE(pdev_.jobInfoFile, nullptr);
  // The next job data goes into that file whole.
  EXPECT_EQ(Escape(ZRWESC_JOBDATA, Dwords({1, 2, 3})), 1u);
  EXPECT_EQ(pdev_.jobInfoFile, nullptr);
  EXPECT_EQ(std::filesystem::file_size(velwin::HostPath(folder + u"job.fif")), 12u);
}

}  // namespace
}  // namespace Qvpf
