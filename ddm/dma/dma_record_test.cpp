// The DM-access session record as the module and callers of either
// library width see it: every field keeps its offset.
#include <gtest/gtest.h>

#include <cstddef>

#include "velwin/module.h"

#include "dma/dma_module.h"
#include "dma/dma_record.h"
#include "dma/dma_store.h"

namespace Qvps::ddm {
namespace {

#define VEL_FIELD(name) #name, offsetof(DmaRecord, name), offsetof(DmaRecord32, name)

TEST(DmaRecordLayout, FieldsSitWhereBothLibraryWidthsPutThem) {
  const struct {
    const char* field;
    size_t actual64, actual32, offset64, offset32;
  } cases[] = {
      {VEL_FIELD(devmodeStamp), 0, 0},        {VEL_FIELD(printerDataStamp), 2, 2},
      {VEL_FIELD(printerName), 4, 4},         {VEL_FIELD(driverName), 264, 264},
      {VEL_FIELD(devmode), 528, 524},         {VEL_FIELD(printerData), 536, 528},
      {VEL_FIELD(version), 544, 532},         {VEL_FIELD(recordSize), 548, 536},
      {VEL_FIELD(faxHeader), 552, 540},       {VEL_FIELD(faxAddresses), 560, 544},
      {VEL_FIELD(margins), 584, 560},         {VEL_FIELD(stamps), 608, 576},
      {VEL_FIELD(senders), 632, 592},         {VEL_FIELD(senders2), 656, 608},
      {VEL_FIELD(mode), 680, 624},            {VEL_FIELD(driverKind), 684, 628},
      {VEL_FIELD(devmodeSize), 688, 632},     {VEL_FIELD(printerDataSize), 692, 636},
      {VEL_FIELD(nDev), 696, 640},            {VEL_FIELD(nDevSize), 704, 644},
      {VEL_FIELD(tmb), 712, 648},             {VEL_FIELD(tmbSize), 720, 652},
      {VEL_FIELD(fontTable), 728, 656},       {VEL_FIELD(fontTableSize), 736, 660},
      {VEL_FIELD(tempFileName), 744, 664},    {VEL_FIELD(module), 752, 668},
      {VEL_FIELD(entries), 760, 672},         {VEL_FIELD(userSetting), 960, 772},
      {VEL_FIELD(userSettingSize), 968, 776}, {VEL_FIELD(spInfo), 976, 780},
      {VEL_FIELD(spInfoSize), 984, 784},      {VEL_FIELD(printerNameW), 988, 788},
      {VEL_FIELD(userKey), 1508, 1308},       {VEL_FIELD(senderKey), 1768, 1568},
      {VEL_FIELD(senderKey2), 2028, 1828},    {VEL_FIELD(dc), 2288, 2088},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.actual64, c.offset64) << c.field;
    EXPECT_EQ(c.actual32, c.offset32) << c.field;
  }
  EXPECT_EQ(sizeof(DmaRecord), 2296u);
  EXPECT_EQ(sizeof(DmaRecord32), 2092u);
  EXPECT_EQ(sizeof(DmaListLayout<uint32_t>), 16u);
  EXPECT_EQ(sizeof(DdmDocPropInfo), 4 * 2 * sizeof(void*));
}

#undef VEL_FIELD

TEST(DmaRecordLayout, PrinterKeyTakesTheIdInUpperCaseHex) {
  const BYTE id[16] = {0x01, 0xAB, 0x00, 0xFF, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
  EXPECT_EQ(PrinterIdSuffix(id), "01AB00FF102030405060708090A0B0C0");
}

TEST(DmaModuleBinding, AModuleLackingARequiredEntryPointIsNotUsed) {
  const struct {
    const char16_t* module;
    bool bound;
  } cases[] = {
      {u"veldma.dll", true},
      {u"veldma_nofontsetter.dll", false},  // DMA_SetLogFontData
      {u"veldma_nousersetter.dll", false},  // DMA_GetUserSettingInfo without its setter
  };
  for (const auto& c : cases) {
    HMODULE module = LoadLibraryW(c.module);
    ASSERT_NE(module, nullptr);
    DmaEntries entries{};
    EXPECT_EQ(DdmBindDmaFunctions(module, &entries), c.bound);
    if (c.bound) {
      EXPECT_NE(entries.setFont, nullptr);
      EXPECT_NE(entries.querySwSupport, nullptr);
      EXPECT_EQ(entries.extractOneTimeEx, nullptr);  // optional, and absent
    }
    FreeLibrary(module);
  }
}

}  // namespace
}  // namespace Qvps::ddm
