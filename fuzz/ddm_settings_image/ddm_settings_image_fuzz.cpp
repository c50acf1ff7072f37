// What a DM-access session takes from outside whole: the settings image
// of DdmDLL_SetDDMSetting, and the "N_Dev" block the printer stores (its
// payload and the fax addresses behind it). Whatever they hold, the
// session reads only inside them, and the image it writes afterwards is
// read back whole at the size it announced.
//
// Input: byte 0 bit 0 clear: the rest is a settings image handed to a
// session on fixed blocks; set: the rest is the session's "N_Dev" block.
// The module is the stand-in, linked in.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dma/dma_calls.h"
#include "dma/dma_session.h"
#include "testing/dma/dma_standin.h"
#include "velwin/devmode.h"

extern "C" {
LONG DMA_GetValue(void*, WORD, LONG*);
LONG DMA_GetStringData(void*, WORD, void*, LONG*);
LONG DMA_GetLogFontData(void*, WORD, void*, LONG*);
LONG DMA_SetValue(void*, WORD, LONG);
LONG DMA_SetStringData(void*, WORD, const void*, LONG);
LONG DMA_SetLogFontData(void*, WORD, const void*, LONG);
LONG DMA_GetUserSettingInfo(void*, void*, LONG*);
LONG DMA_SetUserSettingInfo(void*, const void*, LONG);
LONG DMA_ReplaceDocProp(void*, Qvps::ddm::DdmDocPropInfo*);
LONG DMA_ExtractDocProp(void*, Qvps::ddm::DdmDocPropInfo*);
LONG DMA_ExtractOneTime(void*, Qvps::ddm::DdmDocPropInfo*);
LONG DMA_QueryStructSize(LONG);
LONG DMA_GetNameFromInfo(const void*, LONG, LONG*, char*);
LONG DMA_AccessibleData(void*, LONG, LPCSTR);
LONG DMA_ApplyData(void*, LONG, LONG, LPCSTR);
LONG DMA_DeleteData(void*, LONG, LPCSTR);
LONG DMA_SetFaxAddressNum(void*, LONG, LONG);
LONG DMA_GetFaxAddressNum(const void*, LONG*);
LONG DMA_EnumDMAID_ByTargetInfo(void*, LONG, WORD*, void*);
LONG DMA_GetStringData_StrLength(void*, WORD, void*, LONG*);
LONG DMA_SetStringData_StrLength(void*, WORD, const void*, LONG);
LONG DMA_ExtractDocPropEx(void*, Qvps::ddm::DdmDocPropInfo*);
LONG DMA_QueryAttributes(void*, WORD*, const WORD*, void*);
LONG DMA_QuerySWSupportInfo(void*, WORD, void*);
}

namespace {

using Qvps::ddm::DmaSession;
namespace dma = Qvps::ddm::dma;
namespace si = Qvps::ddm::standin;

void Check(bool condition) {
  if (!condition) std::abort();
}

Qvps::ddm::DmaEntries Entries() {
  return {DMA_GetValue,         DMA_GetStringData,     DMA_GetLogFontData,          DMA_SetValue,
          DMA_SetStringData,    DMA_SetLogFontData,    DMA_GetUserSettingInfo,      DMA_SetUserSettingInfo,
          DMA_ReplaceDocProp,   DMA_ExtractDocProp,    DMA_ExtractOneTime,          DMA_QueryStructSize,
          DMA_GetNameFromInfo,  DMA_AccessibleData,    DMA_ApplyData,               DMA_DeleteData,
          DMA_SetFaxAddressNum, DMA_GetFaxAddressNum,  DMA_EnumDMAID_ByTargetInfo,  DMA_GetStringData_StrLength,
          DMA_SetStringData_StrLength, DMA_ExtractDocPropEx, nullptr,                DMA_QueryAttributes,
          DMA_QuerySWSupportInfo};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool nDevInput = (data[0] & 1) != 0;
  const std::vector<BYTE> input(data + 1, data + size);
  constexpr WORD kStamp = 0x5A17;
  std::vector<BYTE> devmode(sizeof(DEVMODEW) + 8, 0);
  std::memcpy(devmode.data() + sizeof(DEVMODEW), &kStamp, sizeof kStamp);
  const std::vector<BYTE> nDev = nDevInput ? input : si::InitialNDev();
  DmaSession* s = DmaSession::Make(Entries(), 3, "VEL Dma Test", devmode, si::InitialPrinterData(kStamp), nDev);
  if (!s) return 0;
  if (!nDevInput) dma::SetSettingsImage(*s, static_cast<LONG>(input.size()), input.data());
  LONG announced = 0;
  if (dma::GetSettingsImage(*s, &announced, nullptr) == Qvps::ddm::kTooSmall) {
    Check(announced >= 280);
    std::vector<BYTE> image(static_cast<size_t>(announced));
    LONG got = announced;
    Check(dma::GetSettingsImage(*s, &got, image.data()) == Qvps::ddm::kOk);
    DWORD total = 0;
    std::memcpy(&total, image.data() + 276, sizeof total);
    Check(total == image.size());
    dma::SetSettingsImage(*s, announced, image.data());
  }
  LONG names = 0;
  dma::GetSupportNameList(*s, 2, &names, nullptr);
  DmaSession::Close(s);
  return 0;
}
