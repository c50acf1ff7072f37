#pragma once
// The UI plug-in's side of the fax library: the library named by the
// description, loaded from the plug-in's folder and bound by name, and the
// prompts that ask it for a fax job's recipients.
#include <cstdint>
#include <string>
#include <vector>

#include "model/datamgr/data_mgr.h"
#include "system_ui_info.h"
#include "velwin/win_types.h"

namespace Qvpf {

// The cover-sheet record as the library fills it (texts are the library's).
struct FaxCoverSheetRecord {
  uint32_t wanted;
  uint8_t paper;
  uint8_t recipientForm;
  uint8_t sender;
  uint8_t reserved;
  const char16_t* recipientList;  // strings each with its NUL, closed by an empty one
  const char16_t* recipientText;
  const char16_t* comment;
  const char16_t* sender1;
  const char16_t* sender2;
  const char16_t* senderValue22551;
  const char16_t* senderValue22550;
  const char16_t* sender3;
};
static_assert(sizeof(FaxCoverSheetRecord) == 72);

// The host's answer to where the device is (kind 1: network, the address
// written; kind 0: local).
using FaxDeviceAddressCallback = BOOL (*)(uint16_t* kind, char16_t* address);

struct SvFaxBinding {
  using SetHelpFaxFn = BOOL (*)(const char16_t*);
  using PhonebookFn = int (*)(HWND, const char16_t*);
  using StartDocFaxAioFn = BOOL (*)(void*, HWND, void*);
  using StartDocFaxFn = BOOL (*)(void*, HWND, void*, DWORD);
  using StartDocFaxExFn = BOOL (*)(void*, HWND, void*, DWORD, HANDLE, FaxCoverSheetRecord*);
  using FreeMemoryFn = BOOL (*)(void*);
  using SetupCallbackFn = BOOL (*)(FaxDeviceAddressCallback);

  HMODULE module = nullptr;
  DWORD bound = 0;
  SetHelpFaxFn setHelpFax = nullptr;
  PhonebookFn uiPhonebook = nullptr;
  StartDocFaxFn startDocFax = nullptr;
  StartDocFaxExFn startDocFaxEx = nullptr;
  StartDocFaxAioFn startDocFaxAio = nullptr;
  FreeMemoryFn freeAllocatedMemory = nullptr;
  SetupCallbackFn setupCallback = nullptr;
};

inline constexpr size_t kFaxAnswerBufferSize = 25712;

// Option flags of the classic and the cover-sheet entry points.
inline constexpr DWORD kFaxFlagAlways = 0x20 | 0x100000;
inline constexpr DWORD kFaxFlagPostScript = 0x10;
inline constexpr DWORD kFaxFlagPhonebookExpansion = 0x02;
inline constexpr DWORD kFaxFlagReentry = 0x10000;
inline constexpr DWORD kFaxFlagRestrictMultiaddress = 0x20000;
inline constexpr DWORD kFaxFlagSpeeddial = 0x40000;
inline constexpr DWORD kFaxFlagAddressbook = 0x80000;
inline constexpr DWORD kFaxExFlagAlways = 0x04;
inline constexpr DWORD kFaxExFlagLetter = 0x08;


class CSvFaxHandlerProxy {
 public:
  // Loads and binds the library ("*SvFaxDLL:", a bare name in the folder
  // of `pluginModule`, the UI plug-in's module). The context is a print
  // job's or a property sheet's.
  CSvFaxHandlerProxy(CSystemUIInfo* context, IDataMgr* data, HMODULE pluginModule);
  virtual ~CSvFaxHandlerProxy();
  CSvFaxHandlerProxy(const CSvFaxHandlerProxy&) = delete;
  CSvFaxHandlerProxy& operator=(const CSvFaxHandlerProxy&) = delete;

  // 1 when the library answered with a fax job (its 8-bit answer in
  // `answer`); 0 otherwise, `cancelled` set when the user cancelled.
  int PromptAio(HWND parent, std::string* answer, bool* cancelled);
  int PromptClassic(HWND parent, std::string* answer, bool* cancelled);
  // Also replaces `coverSheet` with the flattened cover-sheet record.
  int PromptWithCoverSheet(HWND parent, std::string* answer, bool* cancelled, std::vector<BYTE>* coverSheet);
  int OpenPhonebook(HWND parent);

  int SetFaxHelpFile();
  DWORD GetFaxOptionFlags();
  DWORD GetFaxExFlags();
  // The document folder made and stored for the library; the key text, or
  // empty when any step failed.
  std::u16string PrepareFaxDocumentFolder();
  // Key prefix, "\" and the model name; empty when either is missing.
  std::u16string GetAddressBookKey();
  // Registers SupplyFaxDeviceAddress with this proxy's manager; false when
  // the library has no such entry point or refused it.
  bool RegisterDeviceAddressCallback();

  const SvFaxBinding& Binding() const { return binding_; }
  HANDLE Printer() const { return context_ ? context_->Printer() : nullptr; }

 protected:
  // A string of the description set's string resources.
  virtual bool LoadModelString(UINT id, std::u16string* text);

 private:
  bool OpenFaxLibrary(HMODULE pluginModule);
  bool OptionIs(const char* feature, const char* option);
  // Runs an entry point over a zeroed answer buffer holding `input`.
  template <typename Call>
  int Ask(const std::u16string& input, std::string* answer, bool* cancelled, bool present, Call call);

  CSystemUIInfo* context_;
  IDataMgr* data_;
  SvFaxBinding binding_;
};

// The flattened block's size: the header and each present text.
size_t GetFlatCoverSheetSize(const FaxCoverSheetRecord& record);
// Copies the record into the block (at least its header): the texts behind
// the header in slot order, each slot pointing at its copy. False when they
// would pass `size`.
bool FlattenFaxCoverSheet(const FaxCoverSheetRecord& record, BYTE* block, size_t size);

// The device-address callback: kind 0 for a local port, else kind 1 and
// the device's address. Uses the manager of the last registration.
BOOL SupplyFaxDeviceAddress(uint16_t* kind, char16_t* address);

}  // namespace Qvpf
