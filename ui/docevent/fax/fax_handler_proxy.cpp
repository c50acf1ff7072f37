// The fax library bound by name, and the prompts that ask it for a job.
#include "fax_handler_proxy.h"

#include <cstring>
#include <memory>

#include "description/driver/driver_files.h"
#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"
#include "description/userreg/current_user_reg.h"
#include "model/devicemodel/device_model_plugin.h"
#include "model/services/default_file_folder.h"
#include "velwin/files.h"
#include "velwin/module.h"

namespace Qvpf {
namespace {

// Loads the fax library once per proxy and keeps its entry points in one binding that the other
// methods consult. A prompt first passes the help file to the library, then builds a registry key
// text as input, and hands both the input and the entry point to a shared helper that runs the
// call and reads the answer. Failed preparation gives 0 or an empty string, so a caller can tell
// "no job" from a user's cancel by the separate flag alone.
constexpr UINT kDocumentFolderString = 26107;
constexpr UINT kDocumentFolderKeyString = 20835;
constexpr UINT kAddressBookKeyString = 20846;

}  // namespace

// The load result is not reported here: on failure the object still exists with `bound` at 0, and
// each prompt then returns 0. Both pointers are kept without ownership, so they must outlive the
// proxy.
CSvFaxHandlerProxy::CSvFaxHandlerProxy(CSystemUIInfo* context, IDataMgr* data, HMODULE pluginModule)
    : context_(context), data_(data) {
  OpenFaxLibrary(pluginModule);
}

CSvFaxHandlerProxy::~CSvFaxHandlerProxy() {
  // The bound function pointers lead into this module, so none may be called once the proxy is
  // gone.
  if (binding_.module) FreeLibrary(binding_.module);
}

bool CSvFaxHandlerProxy::OpenFaxLibrary(HMODULE pluginModule) {
  binding_ = SvFaxBinding{};
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(pluginModule, path, MAX_PATH);
  // A return of MAX_PATH means the path was cut off, and a cut path would name the wrong folder.
  if (length == 0 || length >= MAX_PATH || !data_) return false;
  std::string name;
  if (data_->GetDescriptionString("*SvFaxDLL:", &name) != S_OK || name.empty()) return false;
  std::u16string folder(path, length);
  folder.erase(folder.find_last_of(u'\\') + 1);
  // The name comes from the description: a bare file name of the plug-in's
  // own folder, never a path (loading runs the library's constructors).
  HMODULE module = velwin::LoadLibraryFromFolder(folder, Utf8ToWString(name), LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return false;
  binding_.module = module;
  binding_.setHelpFax = velwin::ProcAs<SvFaxBinding::SetHelpFaxFn>(GetProcAddress(module, "SetHelpFax"));
  binding_.uiPhonebook = velwin::ProcAs<SvFaxBinding::PhonebookFn>(GetProcAddress(module, "uiPhonebook"));
  binding_.startDocFax = velwin::ProcAs<SvFaxBinding::StartDocFaxFn>(GetProcAddress(module, "StartDocFax"));
  binding_.startDocFaxEx = velwin::ProcAs<SvFaxBinding::StartDocFaxExFn>(GetProcAddress(module, "StartDocFaxEx"));
  binding_.startDocFaxAio = velwin::ProcAs<SvFaxBinding::StartDocFaxAioFn>(GetProcAddress(module, "StartDocFaxAio"));
  binding_.freeAllocatedMemory =
      velwin::ProcAs<SvFaxBinding::FreeMemoryFn>(GetProcAddress(module, "FreeAllocatedMemory_Fax"));
  binding_.setupCallback = velwin::ProcAs<SvFaxBinding::SetupCallbackFn>(GetProcAddress(module, "SetupGDPCallbackAio"));
  // Bound means loaded, not complete: an export the library lacks leaves its pointer null, so each
  // one is tested before use.
  binding_.bound = 1;
  return true;
}

// An empty string counts as a failure, so callers need not test the text again. Virtual, so that a
// subclass can supply the strings without a description.
bool CSvFaxHandlerProxy::LoadModelString(UINT id, std::u16string* text) {
  IDeviceModelMgr* manager = data_ ? data_->GetDeviceModelMgr() : nullptr;
  if (!manager || !manager->GetDescription()) return false;
  FeatureResourceRef reference(manager->GetDescription(), id);
  return reference.resources && reference.resources->GetString(reference.description, id, text) && !text->empty();
}

// An option that cannot be read counts as not matching.
bool CSvFaxHandlerProxy::OptionIs(const char* feature, const char* option) {
  std::string value;
  return data_ && data_->GetOption(feature, &value) == S_OK && value == option;
}

// Every prompt and the phone book call this first and stop on 0, so a driver without a help file
// opens no dialog.
int CSvFaxHandlerProxy::SetFaxHelpFile() {
  if (!binding_.bound || !context_) return 0;
  std::u16string help;
  if (!context_->GetHelpFile(&help) || help.empty() || !binding_.setHelpFax) return 0;
  return binding_.setHelpFax(help.c_str()) ? 1 : 0;
}

DWORD CSvFaxHandlerProxy::GetFaxOptionFlags() {
  DWORD flags = kFaxFlagAlways;
  if (OptionIs("PDLKind", "PS")) flags |= kFaxFlagPostScript;
  if (OptionIs("PhonebookExpansion", "True")) flags |= kFaxFlagPhonebookExpansion;
  if (OptionIs("ReentryFaxAddress", "On")) flags |= kFaxFlagReentry;
  if (OptionIs("RestrictMultiaddressSend", "On")) flags |= kFaxFlagRestrictMultiaddress;
  if (OptionIs("AddressSpecifyingMethod", "Speeddial")) flags |= kFaxFlagSpeeddial;
  if (OptionIs("AddressSpecifyingMethod", "Addressbook")) flags |= kFaxFlagAddressbook;
  return flags;
}

DWORD CSvFaxHandlerProxy::GetFaxExFlags() {
  // With PostScript, phone-book expansion, speed dial and Letter: 0x100020 | 0x10 | 0x02 | 0x40000
  // gives 0x140032, and 0x04 | 0x08 on top gives 0x14003e.
  DWORD flags = GetFaxOptionFlags() | kFaxExFlagAlways;
  std::vector<std::string> defaults;
  if (data_ && data_->GetFeatureAttribute("PaperSize", "DefaultOption", &defaults) == S_OK && !defaults.empty() &&
      defaults.front() == "Letter")
    flags |= kFaxExFlagLetter;
  return flags;
}

// Returns the registry key under which the folder is stored, not the folder itself; the library
// receives that key as its input.
std::u16string CSvFaxHandlerProxy::PrepareFaxDocumentFolder() {
  IDeviceModelMgr* manager = data_ ? data_->GetDeviceModelMgr() : nullptr;
  if (!manager) return {};
  std::u16string folder = GetDefaultFileFolder(FeatureResourceRef(manager->GetDescription(), kDocumentFolderString));
  if (folder.empty()) return {};
  const int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
  // A folder left by an earlier prompt is fine. Any other error ends here, before the key is
  // written, so the key is not pointed at a folder that could not be made.
  if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) return {};
  std::u16string key;
  if (!LoadModelString(kDocumentFolderKeyString, &key)) return {};
  CCurrentUserRegAccess access(key);
  if (!access.SetString(u"", folder)) return {};
  return key;
}

std::u16string CSvFaxHandlerProxy::GetAddressBookKey() {
  if (!data_) return {};
  // The platform option decides which model name ends the key: on Selvor, "Corvus AIO" under the
  // prefix "Software\Vel\FaxBook" gives "Software\Vel\FaxBook\Corvus AIO".
  const char* keyword = OptionIs("pfsst_DevicePF", "Selvor") ? "*ModelNameForAdressBook:" : "*BaseModelName:";
  std::string model;
  if (data_->GetDescriptionString(keyword, &model) != S_OK) return {};
  std::u16string prefix;
  if (!LoadModelString(kAddressBookKeyString, &prefix)) return {};
  return prefix + u"\\" + Utf8ToWString(model);
}

template <typename Call>
int CSvFaxHandlerProxy::Ask(const std::u16string& input, std::string* answer, bool* cancelled, bool present,
                            Call call) {
  // One buffer serves both ways: UTF-16 input going in, 8-bit answer coming out. At 25712 bytes it
  // takes at most 12855 input units, which leaves the last two bytes zero as the terminator.
  std::vector<char> buffer(kFaxAnswerBufferSize, 0);
  // The input without its terminator: the zeros behind it end it.
  const size_t units = std::min(input.size(), kFaxAnswerBufferSize / sizeof(char16_t) - 1);
  std::memcpy(buffer.data(), input.data(), units * sizeof(char16_t));
  // A missing entry point is not a cancel, so `cancelled` stays as the caller set it.
  if (!present) return 0;
  if (!call(buffer.data())) {
    *cancelled = true;
    return 0;
  }
  // Bounds the string read below even if the library filled the whole buffer.
  buffer.back() = 0;
  *answer = buffer.data();
  return 1;
}

int CSvFaxHandlerProxy::PromptAio(HWND parent, std::string* answer, bool* cancelled) {
  if (!binding_.bound || SetFaxHelpFile() == 0) return 0;
  const std::u16string input = GetAddressBookKey();
  if (input.empty()) return 0;
  return Ask(input, answer, cancelled, binding_.startDocFaxAio != nullptr,
             [&](char* buffer) { return binding_.startDocFaxAio(nullptr, parent, buffer); });
}

int CSvFaxHandlerProxy::PromptClassic(HWND parent, std::string* answer, bool* cancelled) {
  if (!binding_.bound || SetFaxHelpFile() == 0) return 0;
  // An empty key does not end this prompt, unlike the other two; the library then gets a zeroed
  // buffer.
  const std::u16string input = PrepareFaxDocumentFolder();
  const DWORD flags = GetFaxOptionFlags();
  return Ask(input, answer, cancelled, binding_.startDocFax != nullptr,
             [&](char* buffer) { return binding_.startDocFax(nullptr, parent, buffer, flags); });
}

int CSvFaxHandlerProxy::PromptWithCoverSheet(HWND parent, std::string* answer, bool* cancelled,
                                             std::vector<BYTE>* coverSheet) {
  if (!binding_.bound || SetFaxHelpFile() == 0) return 0;
  const std::u16string input = PrepareFaxDocumentFolder();
  if (input.empty()) return 0;
  const DWORD flags = GetFaxExFlags();
  // Value-initialized, so a text the library does not set stays a null pointer, which flattening
  // treats as absent.
  auto record = std::make_unique<FaxCoverSheetRecord>();
  const int result = Ask(input, answer, cancelled, binding_.startDocFaxEx != nullptr, [&](char* buffer) {
    return binding_.startDocFaxEx(nullptr, parent, buffer, flags, Printer(), record.get());
  });
  // On failure or cancel the caller's earlier cover sheet is left untouched.
  if (result != 1) return result;
  // Cleared first, so a failed flattening leaves an empty block rather than the previous job's,
  // while the prompt still returns 1.
  coverSheet->clear();
  const size_t size = GetFlatCoverSheetSize(*record);
  std::vector<BYTE> block(size);
  // Moved, never copied: the slots hold addresses inside this buffer.
  if (FlattenFaxCoverSheet(*record, block.data(), block.size())) *coverSheet = std::move(block);
  // Must follow the flattening, which reads texts that belong to the library. The record itself
  // remains owned by the unique_ptr.
  if (binding_.freeAllocatedMemory) binding_.freeAllocatedMemory(record.get());
  return 1;
}

int CSvFaxHandlerProxy::OpenPhonebook(HWND parent) {
  if (!binding_.bound) return 0;
  const bool selvor = OptionIs("pfsst_DevicePF", "Selvor");
  // Registered before the phone book opens, because the library asks for the device address from
  // within that call.
  if (selvor && !RegisterDeviceAddressCallback()) return 0;
  if (SetFaxHelpFile() == 0) return 0;
  // The input differs by platform: the model's address-book key on Selvor, elsewhere the key
  // holding the document folder.
  const std::u16string text = selvor ? GetAddressBookKey() : PrepareFaxDocumentFolder();
  if (text.empty() || !binding_.uiPhonebook) return 0;
  return binding_.uiPhonebook(parent, text.c_str());
}

}  // namespace Qvpf
