// A stand-in for the rendering plug-in's 42 exports, for the render
// module's tests: settings, options and attributes answer from tables the
// test fills through the FakeRender_* controls. Exports the module never
// calls answer failure.
#include <cstring>
#include <map>
#include <string>

#include "velwin/export.h"
#include "velwin/win_types.h"

namespace {

struct FakeState {
  std::map<DWORD, int> values;
  std::map<DWORD, std::u16string> strings;
  std::map<std::string, std::string> options;
  std::map<std::string, std::string> attributes;  // global, or "feature|attribute"
  std::map<void*, void*> devdata;
  std::u16string resourceFile;
  std::u16string regSubKey;
  int setCalls = 0;
  int valueReads = 0;
  bool refuseSet = false;
  std::string jobType;          // empty: no document information
  std::string firstTmb, secondTmb;
  int tmbValues[2] = {};
  std::string jobOwner;         // the last block handed to the job information
  int jobOwnerCalls = 0;
};

FakeState& State() {
  static FakeState state;
  return state;
}

int CopyText(const std::string& text, int capacity, char* buffer) {
  if (buffer == nullptr || capacity <= 0) return 0;
  if (text.size() + 1 > static_cast<std::size_t>(capacity)) {
    buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

}  // namespace

// ---- Controls of the tests ----
VEL_EXPORT_C void FakeRender_Reset() { State() = FakeState(); }
VEL_EXPORT_C void FakeRender_SetValue(DWORD id, int value) { State().values[id] = value; }
VEL_EXPORT_C void FakeRender_SetString(DWORD id, const char16_t* text) { State().strings[id] = text; }
VEL_EXPORT_C void FakeRender_SetOption(const char* feature, const char* option) { State().options[feature] = option; }
VEL_EXPORT_C void FakeRender_SetAttribute(const char* keyword, const char* text) { State().attributes[keyword] = text; }
VEL_EXPORT_C void FakeRender_SetDevData(void* handle, void* devdata) { State().devdata[handle] = devdata; }
VEL_EXPORT_C void FakeRender_SetResourceFile(const char16_t* name) { State().resourceFile = name; }
VEL_EXPORT_C void FakeRender_SetRegSubKey(const char16_t* key) { State().regSubKey = key; }
VEL_EXPORT_C void FakeRender_RefuseSet(int refuse) { State().refuseSet = refuse != 0; }
VEL_EXPORT_C int FakeRender_SetCalls() { return State().setCalls; }
VEL_EXPORT_C int FakeRender_ValueReads() { return State().valueReads; }
VEL_EXPORT_C void FakeRender_SetJobType(const char* type) { State().jobType = type; }
VEL_EXPORT_C void FakeRender_SetTmb(const char* first, const char* second, int value0, int value1) {
  State().firstTmb = first;
  State().secondTmb = second;
  State().tmbValues[0] = value0;
  State().tmbValues[1] = value1;
}
VEL_EXPORT_C int FakeRender_JobOwnerCalls() { return State().jobOwnerCalls; }
VEL_EXPORT_C const char* FakeRender_JobOwnerText() { return State().jobOwner.c_str(); }

// ---- The 42 exports ----
VEL_EXPORT_C void* WINAPI Get_DEVDATA(void* handle) {
  auto it = State().devdata.find(handle);
  return it == State().devdata.end() ? nullptr : it->second;
}

VEL_EXPORT_C int WINAPI CwrapperGetOptionString(void*, const char* feature, int capacity, char* buffer) {
  auto it = State().options.find(feature);
  if (it == State().options.end()) {
    if (buffer != nullptr && capacity > 0) buffer[0] = 0;
    return 0;
  }
  return CopyText(it->second, capacity, buffer);
}

VEL_EXPORT_C int WINAPI CwrapperGetGlobalAttribute(void*, const char* keyword, int capacity, char* buffer) {
  auto it = State().attributes.find(keyword);
  return it == State().attributes.end() ? 0 : CopyText(it->second, capacity, buffer);
}

VEL_EXPORT_C int WINAPI CwrapperGetFeatureAttribute(void*, const char* feature, const char* attribute, int capacity,
                                                    char* buffer) {
  auto it = State().attributes.find(std::string(feature) + "|" + attribute);
  return it == State().attributes.end() ? 0 : CopyText(it->second, capacity, buffer);
}

VEL_EXPORT_C int WINAPI CwrapperGetCurUserRegSubKey(HANDLE, int capacity, char16_t* buffer) {
  const std::u16string& key = State().regSubKey;
  if (buffer == nullptr || key.size() + 1 > static_cast<std::size_t>(capacity)) return 0;
  std::memcpy(buffer, key.c_str(), (key.size() + 1) * 2);
  return 1;
}

VEL_EXPORT_C int WINAPI CwrapperGetValue(void*, DWORD id, int* value) {
  ++State().valueReads;
  auto it = State().values.find(id);
  if (it == State().values.end()) return 0;
  *value = it->second;
  return 1;
}

VEL_EXPORT_C int WINAPI CwrapperGetString(void*, DWORD id, const char16_t** text) {
  auto it = State().strings.find(id);
  if (it == State().strings.end()) return 0;
  *text = it->second.c_str();
  return 1;
}

VEL_EXPORT_C int WINAPI CwrapperSetValue(void*, DWORD id, const void* value) {
  ++State().setCalls;
  if (State().refuseSet || value == nullptr) return 0;
  int number = 0;
  std::memcpy(&number, value, sizeof number);
  State().values[id] = number;
  return 1;
}

VEL_EXPORT_C int WINAPI CwrapperGetStringResourceFile(void*, char16_t* buffer) {
  const std::u16string& name = State().resourceFile;
  if (buffer == nullptr || name.empty() || name.size() >= 260) return 0;
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * 2);
  return 1;
}

struct FakeTmbRecord {
  DWORD firstSize;
  BYTE* firstBuffer;
  DWORD secondSize;
  BYTE* secondBuffer;
};

VEL_EXPORT_C int WINAPI CwrapperGetTMBInfoSize(void*, DWORD* firstSize, DWORD* secondSize) {
  if (!State().firstTmb.empty()) *firstSize = static_cast<DWORD>(State().firstTmb.size());
  if (!State().secondTmb.empty()) *secondSize = static_cast<DWORD>(State().secondTmb.size());
  return 1;
}

VEL_EXPORT_C int WINAPI CwrapperFillTMBInfo(void*, FakeTmbRecord* record, int* values) {
  bool any = false;
  if (!State().firstTmb.empty() && record->firstBuffer != nullptr) {
    std::memcpy(record->firstBuffer, State().firstTmb.data(), State().firstTmb.size());
    record->firstSize = static_cast<DWORD>(State().firstTmb.size());
    any = true;
  }
  if (!State().secondTmb.empty() && record->secondBuffer != nullptr) {
    std::memcpy(record->secondBuffer, State().secondTmb.data(), State().secondTmb.size());
    record->secondSize = static_cast<DWORD>(State().secondTmb.size());
    any = true;
  }
  if (any) {
    values[0] = State().tmbValues[0];
    values[1] = State().tmbValues[1];
  }
  return 1;
}

// Stores the text at byte 2 of the job-owner block, as the job information
// keeps it.
VEL_EXPORT_C int WINAPI CwrapperSetValueToJobInfo(void*, WORD id, const BYTE* block) {
  ++State().jobOwnerCalls;
  if (id != 850 || block == nullptr) return 0;
  State().jobOwner.assign(reinterpret_cast<const char*>(block) + 2, strnlen(reinterpret_cast<const char*>(block) + 2, 65));
  return 1;
}

#ifndef FAKE_WITHOUT_LAST_EXPORT
VEL_EXPORT_C int WINAPI CwrapperGetJobTypeFromJobInfo(void*, unsigned capacity, char* buffer) {
  if (State().jobType.empty()) return 0;
  return CopyText(State().jobType, static_cast<int>(capacity), buffer);
}
#endif

// Bound by the module and never called by it: present, answering failure.
#define FAKE_UNUSED_EXPORT(name) \
  VEL_EXPORT_C int WINAPI name() { return 0; }
FAKE_UNUSED_EXPORT(CWGetInputPaperID)
FAKE_UNUSED_EXPORT(CWGetInputPaperOptionName)
FAKE_UNUSED_EXPORT(CWGetInputMarginInfo)
FAKE_UNUSED_EXPORT(CWGetOutputPaperID)
FAKE_UNUSED_EXPORT(CWGetPaperIDfromSize)
FAKE_UNUSED_EXPORT(CWGetOutputPaperOptionName)
FAKE_UNUSED_EXPORT(CWGetDefaultPaperSize)
FAKE_UNUSED_EXPORT(CWGetPaperMarginInfo)
FAKE_UNUSED_EXPORT(CWGetPaperFormName)
FAKE_UNUSED_EXPORT(CWGetPaperDimensionSize)
FAKE_UNUSED_EXPORT(CWGetPaperImageableArea)
FAKE_UNUSED_EXPORT(CWGetOutputPaperDimensionSize)
FAKE_UNUSED_EXPORT(CwrapperGetOptionValue)
FAKE_UNUSED_EXPORT(CwrapperGetOptionAttributeString)
FAKE_UNUSED_EXPORT(CwrapperGetFormatFeatureDisplayName)
FAKE_UNUSED_EXPORT(CwrapperGetOptionDisplayName)
FAKE_UNUSED_EXPORT(CwrapperIsExistTargetInMacro)
FAKE_UNUSED_EXPORT(CwrapperMakeJCL)
FAKE_UNUSED_EXPORT(CwrapperDeleteJCL)
FAKE_UNUSED_EXPORT(CwrapperGetDefaultFormFolder)
FAKE_UNUSED_EXPORT(CwrapperTransferSvFaxCoverSheet)
FAKE_UNUSED_EXPORT(CwrapperMakeCSDX)
FAKE_UNUSED_EXPORT(CwrapperCreateFontNameConvTable)
FAKE_UNUSED_EXPORT(CwrapperCreateFontNameConvTableFromCache)
FAKE_UNUSED_EXPORT(CwrapperGetFontNameConvItem)
FAKE_UNUSED_EXPORT(CwrapperDestroyFontNameConvTable)
FAKE_UNUSED_EXPORT(CwrapperIsPreConfigColorMode)
FAKE_UNUSED_EXPORT(CwrapperEncryptString)
FAKE_UNUSED_EXPORT(CwrapperGetOptionMaxLength)
