// A stand-in for the rendering plug-in's 42 exports, for the render
// module's tests: settings, options and attributes answer from tables the
// test fills through the FakeRender_* controls. Exports the module never
// calls answer failure.
#include <cstdint>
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
  std::u16string formFolder;  // empty: no default form folder
  int setCalls = 0;
  int valueReads = 0;
  bool refuseSet = false;
  std::string jobType;          // empty: no document information
  std::string firstTmb, secondTmb;
  int tmbValues[2] = {};
  std::string jobOwner;         // the last block handed to the job information
  int jobOwnerCalls = 0;
  std::map<std::string, int> paperValues;          // absent: the callback fails
  std::map<std::string, std::string> paperTexts;
  std::map<std::string, std::u16string> formNames;  // by option name
  std::map<std::string, std::string> macroTargets;  // "macro|feature|option" -> ""
  std::string jcl;              // the job header; empty: none is made
  std::string cover;            // the cover-sheet block; empty: none
  int jclCalls = 0;
  int32_t jclBookletSides = 0;  // the job-header extras of the last call
  int16_t jclManualDuplexSheet = 0;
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
VEL_EXPORT_C void FakeRender_SetFormFolder(const char16_t* folder) { State().formFolder = folder; }
VEL_EXPORT_C void FakeRender_RefuseSet(int refuse) { State().refuseSet = refuse != 0; }
VEL_EXPORT_C void FakeRender_SetPaperValue(const char* key, int value) { State().paperValues[key] = value; }
VEL_EXPORT_C void FakeRender_SetPaperText(const char* key, const char* text) { State().paperTexts[key] = text; }
VEL_EXPORT_C void FakeRender_SetFormName(const char* option, const char16_t* name) {
  State().formNames[option] = name;
}
VEL_EXPORT_C void FakeRender_SetMacroTarget(const char* macro, const char* feature, const char* option) {
  State().macroTargets[std::string(macro) + "|" + feature + "|" + option] = "";
}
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

// A row of a font-name table (face, family, long name; 32 characters
// each) by its long name, compared as ASCII; the table ends at an empty
// long name.
VEL_EXPORT_C void* WINAPI CwrapperGetFontNameConvItem(void* table, const char* name) {
  if (table == nullptr || name == nullptr) return nullptr;
  constexpr size_t kField = 32;
  for (auto* row = static_cast<char16_t*>(table); row[2 * kField] != 0; row += 3 * kField) {
    const char16_t* longName = row + 2 * kField;
    size_t i = 0;
    while (i < kField && longName[i] != 0 && name[i] != 0 && longName[i] == static_cast<unsigned char>(name[i])) ++i;
    if (i < kField && longName[i] == 0 && name[i] == 0) return row;
  }
  return nullptr;
}

VEL_EXPORT_C int WINAPI CwrapperGetDefaultFormFolder(void*, char16_t* buffer) {
  const std::u16string& folder = State().formFolder;
  if (buffer == nullptr || folder.empty() || folder.size() + 1 > 260) return 0;
  std::memcpy(buffer, folder.c_str(), (folder.size() + 1) * 2);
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
// ---- Paper: each answer is a key the test set, else failure ----
namespace {
bool PaperValue(const char* key, int* value) {
  auto it = State().paperValues.find(key);
  if (it == State().paperValues.end()) return false;
  *value = it->second;
  return true;
}
int PaperValueOr0(const char* key) {
  int value = 0;
  return PaperValue(key, &value) ? value : 0;
}
int PaperText(const char* key, char* buffer, unsigned capacity) {
  auto it = State().paperTexts.find(key);
  return it == State().paperTexts.end() ? 0 : CopyText(it->second, static_cast<int>(capacity), buffer);
}
int PaperSize(const char* w, const char* h, int* width, int* height) {
  return width != nullptr && height != nullptr && PaperValue(w, width) && PaperValue(h, height) ? 1 : 0;
}
}  // namespace

VEL_EXPORT_C WORD WINAPI CWGetInputPaperID(void*) { return static_cast<WORD>(PaperValueOr0("input-id")); }
VEL_EXPORT_C WORD WINAPI CWGetOutputPaperID(void*) { return static_cast<WORD>(PaperValueOr0("output-id")); }
VEL_EXPORT_C WORD WINAPI CWGetPaperIDfromSize(void*, int, int) {
  return static_cast<WORD>(PaperValueOr0("id-from-size"));
}
VEL_EXPORT_C int WINAPI CWGetInputPaperOptionName(void*, char* buffer, unsigned capacity) {
  return PaperText("input-option", buffer, capacity);
}
VEL_EXPORT_C int WINAPI CWGetOutputPaperOptionName(void*, char* buffer, unsigned capacity) {
  return PaperText("output-option", buffer, capacity);
}
VEL_EXPORT_C WORD WINAPI CWGetDefaultPaperSize(void*, char* buffer, unsigned capacity) {
  if (buffer != nullptr) PaperText("default-option", buffer, capacity);
  return static_cast<WORD>(PaperValueOr0("default-id"));
}
VEL_EXPORT_C int WINAPI CWGetInputMarginInfo(void*, int16_t* record) {
  int read = 0;
  if (record == nullptr || !PaperValue("margins", &read) || !read) return 0;
  const char* keys[] = {"margin-left", "margin-right", "margin-top", "margin-bottom"};
  record[0] = record[1] = 0;
  for (int i = 0; i < 4; ++i) record[2 + i] = static_cast<int16_t>(PaperValueOr0(keys[i]));
  return 1;
}
VEL_EXPORT_C int WINAPI CWGetPaperFormName(void*, const char* option, char16_t* buffer) {
  auto it = State().formNames.find(option != nullptr ? option : "");
  if (buffer == nullptr || it == State().formNames.end() || it->second.size() >= 32) return 0;
  std::memcpy(buffer, it->second.c_str(), (it->second.size() + 1) * 2);
  return 1;
}
VEL_EXPORT_C int WINAPI CWGetPaperDimensionSize(void*, const char*, int* width, int* height) {
  return PaperSize("dim-w", "dim-h", width, height);
}
VEL_EXPORT_C int WINAPI CWGetOutputPaperDimensionSize(void*, const char*, int* width, int* height) {
  return PaperSize("out-dim-w", "out-dim-h", width, height);
}
VEL_EXPORT_C int WINAPI CWGetPaperImageableArea(void*, const char*, int* a, int* b, int* c, int* d) {
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) return 0;
  int v[4] = {};
  const char* keys[] = {"area-a", "area-b", "area-c", "area-d"};
  for (int i = 0; i < 4; ++i)
    if (!PaperValue(keys[i], &v[i])) return 0;
  *a = v[0];
  *b = v[1];
  *c = v[2];
  *d = v[3];
  return 1;
}
VEL_EXPORT_C int WINAPI CwrapperIsPreConfigColorMode(HANDLE) { return PaperValueOr0("preconfig-colour"); }

VEL_EXPORT_C int WINAPI CwrapperIsExistTargetInMacro(void*, const char* macro, const char* feature,
                                                    const char* option) {
  if (macro == nullptr || feature == nullptr || option == nullptr) return 0;
  return State().macroTargets.count(std::string(macro) + "|" + feature + "|" + option) != 0 ? 1 : 0;
}

// Bound by the module and never called by it: present, answering failure.
#define FAKE_UNUSED_EXPORT(name) \
  VEL_EXPORT_C int WINAPI name() { return 0; }
FAKE_UNUSED_EXPORT(CWGetPaperMarginInfo)
FAKE_UNUSED_EXPORT(CwrapperGetOptionValue)
FAKE_UNUSED_EXPORT(CwrapperGetOptionAttributeString)
FAKE_UNUSED_EXPORT(CwrapperGetFormatFeatureDisplayName)
FAKE_UNUSED_EXPORT(CwrapperGetOptionDisplayName)
FAKE_UNUSED_EXPORT(CwrapperMakeCSDX)
FAKE_UNUSED_EXPORT(CwrapperCreateFontNameConvTable)
FAKE_UNUSED_EXPORT(CwrapperCreateFontNameConvTableFromCache)
FAKE_UNUSED_EXPORT(CwrapperDestroyFontNameConvTable)
FAKE_UNUSED_EXPORT(CwrapperEncryptString)
FAKE_UNUSED_EXPORT(CwrapperGetOptionMaxLength)

// ---- Job header and cover sheet ----
VEL_EXPORT_C void FakeRender_SetJcl(const char* text) { State().jcl = text; }
VEL_EXPORT_C void FakeRender_SetCover(const char* bytes, int length) { State().cover.assign(bytes, length); }
VEL_EXPORT_C int FakeRender_JclCalls() { return State().jclCalls; }

VEL_EXPORT_C void FakeRender_JclExtras(int32_t* bookletSides, int16_t* manualDuplexSheet) {
  *bookletSides = State().jclBookletSides;
  *manualDuplexSheet = State().jclManualDuplexSheet;
}

VEL_EXPORT_C int WINAPI CwrapperMakeJCL(void*, BYTE** buffer, DWORD* length, int kind, const void* extras) {
  ++State().jclCalls;
  // The render module's extras: the booklet side count (32-bit), then the
  // manual-duplex sheet value (16-bit).
  if (extras != nullptr) {
    std::memcpy(&State().jclBookletSides, extras, sizeof(int32_t));
    std::memcpy(&State().jclManualDuplexSheet, static_cast<const BYTE*>(extras) + sizeof(int32_t), sizeof(int16_t));
  }
  if (buffer == nullptr || length == nullptr || kind != 1 || State().jcl.empty()) return 0;
  *buffer = new BYTE[State().jcl.size()];
  std::memcpy(*buffer, State().jcl.data(), State().jcl.size());
  *length = static_cast<DWORD>(State().jcl.size());
  return 1;
}
VEL_EXPORT_C int WINAPI CwrapperDeleteJCL(BYTE* buffer) {
  delete[] buffer;
  return 1;
}
VEL_EXPORT_C int WINAPI CwrapperTransferSvFaxCoverSheet(void*, BYTE** block) {
  if (block != nullptr && !State().cover.empty()) *block = reinterpret_cast<BYTE*>(State().cover.data());
  return 1;
}
