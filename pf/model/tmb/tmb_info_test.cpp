/*
 * Checks that a block survives a round trip through each store, and that missing or damaged stores
 * either fail or fall back. The fixture installs a printer and points the model's DocPropFileName
 * option at an ini file under the test root. Blocks are saved and usually loaded by separate
 * CTmbInfo objects, so a match must come from the store and not from memory.
 */
#include "model/tmb/tmb_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/ini.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::PrinterHandle;
using testing::TableModelMgr;

// Includes a null, line-end bytes and values above 0x7F, which a store treating the block as text
// would cut short or alter.
const std::vector<BYTE> kBlock = {0x00, 0x01, 0xFE, 0xFF, 0x7F, 0x80, 0x0A, 0x0D};
constexpr char16_t kDocProp[] = u"C:\\docprop\\job.ini";

class TmbInfoTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    testing::InstallPrinter(u"Corvus", u"Corvus Driver", {});
    printer = std::make_unique<PrinterHandle>(u"Corvus");
    ASSERT_NE(static_cast<HANDLE>(*printer), nullptr);
    // LoadDocPropFile and SaveDocPropFile learn the path from this option only.
    mgr.options["DocPropFileName"] = velwin::ToUtf8(kDocProp);
    std::filesystem::create_directories(velwin::HostPath(u"C:\\docprop"));
  }

  // The object dies on return, so only what reached the store remains.
  void SaveTo(int kind, const std::vector<BYTE>& block) {
    CTmbInfo tmb(mgr);
    tmb.SetData(block);
    ASSERT_TRUE(tmb.Save(*printer, kind)) << kind;
  }

  TableModelMgr mgr;
  std::unique_ptr<PrinterHandle> printer;
};

TEST_F(TmbInfoTest, EveryStoreKeepsTheBytes) {
  for (int kind : {CTmbInfo::kPrinterData, CTmbInfo::kUserKey, CTmbInfo::kDocPropFile}) {
    SaveTo(kind, kBlock);
    CTmbInfo tmb(mgr);
    EXPECT_TRUE(tmb.Load(*printer, kind)) << kind;
    EXPECT_EQ(tmb.GetData(), kBlock) << kind;
    EXPECT_EQ(tmb.GetSize(), kBlock.size()) << kind;
  }
  // The file holds the keys in their hex form.
  WCHAR text[64] = {};
  // The key is "TMBInfoSize" with each character as four hex digits, and 0038 is the digit 8, the
  // number of bytes in kBlock.
  GetPrivateProfileStringW(u"TMBInfo", u"0054004d00420049006e0066006f00530069007a0065", u"", text, 64, kDocProp);
  EXPECT_EQ(velwin::WideView(text), u"0038");
}

TEST_F(TmbInfoTest, SaveBeforeSetDataWritesNothing) {
  CTmbInfo tmb(mgr);
  // 4 is the read-only file kind and 9 is no kind at all; neither writes, and both report success.
  for (int kind : {1, 2, 3, 4, 9}) EXPECT_TRUE(tmb.Save(*printer, kind));
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(kDocProp)));
  EXPECT_FALSE(tmb.Load(*printer, CTmbInfo::kPrinterData));
  EXPECT_TRUE(tmb.Load(*printer, 7));  // unknown kind: nothing to read
}

TEST_F(TmbInfoTest, PrinterDataOfTheWrongShapeFails) {
  std::u16string text = u"not binary";
  // The length is valid, so the failure must come from the data being REG_SZ and not binary.
  ASSERT_TRUE(SetPrinterDataDword(*printer, u"TMBInfo", u"TMBInfoSize", 4));
  ASSERT_EQ(SetPrinterDataExW(*printer, u"PrinterDriverData\\TMBInfo", u"TMBInfo", REG_SZ,
                              reinterpret_cast<LPBYTE>(text.data()), static_cast<DWORD>((text.size() + 1) * 2)),
            ERROR_SUCCESS);
  CTmbInfo tmb(mgr);
  EXPECT_FALSE(tmb.Load(*printer, CTmbInfo::kPrinterData));
  // Here length and data agree at zero, yet LoadPrinterData refuses an empty block.
  SaveTo(CTmbInfo::kPrinterData, {});
  EXPECT_FALSE(tmb.Load(*printer, CTmbInfo::kPrinterData));  // empty binary value
  // A length that disagrees with the bytes.
  SaveTo(CTmbInfo::kPrinterData, kBlock);
  // Overwrites the length 8 just saved while the eight bytes stay.
  ASSERT_TRUE(SetPrinterDataDword(*printer, u"TMBInfo", u"TMBInfoSize", 4096));
  EXPECT_FALSE(tmb.Load(*printer, CTmbInfo::kPrinterData));
  EXPECT_TRUE(tmb.GetData().empty());
}

TEST_F(TmbInfoTest, UserKeyAndFileFallBackToPrinterData) {
  // Only printer data is filled, so getting kBlock through another kind proves the fallback.
  SaveTo(CTmbInfo::kPrinterData, kBlock);
  CTmbInfo tmb(mgr);
  EXPECT_TRUE(tmb.Load(*printer, CTmbInfo::kUserKey));
  EXPECT_EQ(tmb.GetData(), kBlock);

  // Each file stops LoadDocPropFile at a different step. The lengths decode to "12a", to nothing,
  // to 9999, which is more than the file holds, and to 2 with data that is not valid hex.
  const struct {
    const char* name;
    const char* file;
  } damaged[] = {
      {"size not all digits", "[TMBInfo]\r\n0054004d00420049006e0066006f00530069007a0065=003100320061\r\n"},
      {"no size", "[TMBInfo]\r\n"},
      {"size beyond the file", "[TMBInfo]\r\n0054004d00420049006e0066006f00530069007a0065=0039003900390039\r\n"},
      {"damaged data",
       "[TMBInfo]\r\n0054004d00420049006e0066006f00530069007a0065=0032\r\n0054004d00420049006e0066006f=ABCDZZ00\r\n"},
  };
  for (const auto& d : damaged) {
    std::ofstream(velwin::HostPath(kDocProp), std::ios::binary | std::ios::trunc) << d.file;
    CTmbInfo fromFile(mgr);
    EXPECT_TRUE(fromFile.Load(*printer, CTmbInfo::kDocPropFile)) << d.name;
    EXPECT_EQ(fromFile.GetData(), kBlock) << d.name;
  }
  // With no path, saving has nowhere to go and fails, while loading still reaches printer data.
  mgr.options.erase("DocPropFileName");
  CTmbInfo noFile(mgr);
  noFile.SetData(kBlock);
  EXPECT_FALSE(noFile.Save(*printer, CTmbInfo::kDocPropFile));
  EXPECT_TRUE(noFile.Load(*printer, CTmbInfo::kDocPropFileReadOnly));
}

}  // namespace
}  // namespace Qvpf
