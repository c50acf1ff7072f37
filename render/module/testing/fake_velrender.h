#pragma once
// The tests' handle on the fake rendering plug-in: loads it by name, binds
// the module's callbacks to it and reaches its controls.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "module/entry/common_exports.h"
#include "velwin/last_error.h"
#include "velwin/module.h"

class FakeVelrender {
 public:
  explicit FakeVelrender(const char16_t* name = u"velrender_fake.dll") {
    module_ = LoadLibraryW(name);
    EXPECT_NE(module_, nullptr) << GetLastError();
    if (module_ == nullptr) return;
    ResetCommonDllBindingForTesting();
    Control<void (*)()>("FakeRender_Reset")();
  }
  ~FakeVelrender() {
    ResetCommonDllBindingForTesting();
    if (module_ != nullptr) FreeLibrary(module_);
  }
  FakeVelrender(const FakeVelrender&) = delete;
  FakeVelrender& operator=(const FakeVelrender&) = delete;

  HMODULE module() const { return module_; }
  bool Bind() const { return BindCommonDll(module_) == 1; }
  // Forgets every value, string, option and attribute set so far.
  void Reset() const { Control<void (*)()>("FakeRender_Reset")(); }

  void SetValue(DWORD id, int value) const { Control<void (*)(DWORD, int)>("FakeRender_SetValue")(id, value); }
  using ValueList = std::vector<std::pair<DWORD, int>>;
  void SetValues(const ValueList& values) const {
    for (const auto& [id, value] : values) SetValue(id, value);
  }
  void SetString(DWORD id, const char16_t* text) const {
    Control<void (*)(DWORD, const char16_t*)>("FakeRender_SetString")(id, text);
  }
  void SetOption(const char* feature, const char* option) const {
    Control<void (*)(const char*, const char*)>("FakeRender_SetOption")(feature, option);
  }
  void SetAttribute(const char* keyword, const char* text) const {
    Control<void (*)(const char*, const char*)>("FakeRender_SetAttribute")(keyword, text);
  }
  void SetDevData(void* handle, void* devdata) const {
    Control<void (*)(void*, void*)>("FakeRender_SetDevData")(handle, devdata);
  }
  void SetResourceFile(const char16_t* name) const {
    Control<void (*)(const char16_t*)>("FakeRender_SetResourceFile")(name);
  }
  void SetRegSubKey(const char16_t* key) const { Control<void (*)(const char16_t*)>("FakeRender_SetRegSubKey")(key); }
  // The plug-in's default form folder; empty: it has none.
  void SetFormFolder(const char16_t* folder) const {
    Control<void (*)(const char16_t*)>("FakeRender_SetFormFolder")(folder);
  }
  // Paper answers by key ("input-id", "dim-w", "area-a", "margins", ...);
  // a callback whose keys are not set fails.
  void SetPaperValue(const char* key, int value) const {
    Control<void (*)(const char*, int)>("FakeRender_SetPaperValue")(key, value);
  }
  void SetPaperText(const char* key, const char* text) const {
    Control<void (*)(const char*, const char*)>("FakeRender_SetPaperText")(key, text);
  }
  void SetFormName(const char* option, const char16_t* name) const {
    Control<void (*)(const char*, const char16_t*)>("FakeRender_SetFormName")(option, name);
  }
  // The option is among the targets the macro gives for the feature.
  void SetMacroTarget(const char* macro, const char* feature, const char* option) const {
    Control<void (*)(const char*, const char*, const char*)>("FakeRender_SetMacroTarget")(macro, feature, option);
  }
  void RefuseSet(bool refuse) const { Control<void (*)(int)>("FakeRender_RefuseSet")(refuse ? 1 : 0); }
  int SetCalls() const { return Control<int (*)()>("FakeRender_SetCalls")(); }
  // The job type of the job information; "" leaves no document information.
  void SetJobType(const char* type) const { Control<void (*)(const char*)>("FakeRender_SetJobType")(type); }
  void SetTmb(const char* first, const char* second, int value0, int value1) const {
    Control<void (*)(const char*, const char*, int, int)>("FakeRender_SetTmb")(first, second, value0, value1);
  }
  int JobOwnerCalls() const { return Control<int (*)()>("FakeRender_JobOwnerCalls")(); }
  std::string JobOwnerText() const { return Control<const char* (*)()>("FakeRender_JobOwnerText")(); }
  int ValueReads() const { return Control<int (*)()>("FakeRender_ValueReads")(); }
  // The job header CwrapperMakeJCL gives ("": none) and the cover-sheet
  // block CwrapperTransferSvFaxCoverSheet hands over ("": none).
  void SetJcl(const char* text) const { Control<void (*)(const char*)>("FakeRender_SetJcl")(text); }
  void SetCover(const std::string& block) const {
    Control<void (*)(const char*, int)>("FakeRender_SetCover")(block.data(), static_cast<int>(block.size()));
  }
  int JclCalls() const { return Control<int (*)()>("FakeRender_JclCalls")(); }
  // The job-header extras of the last CwrapperMakeJCL call: booklet sides,
  // manual-duplex sheet value.
  std::pair<int32_t, int16_t> JclExtras() const {
    std::pair<int32_t, int16_t> extras{};
    Control<void (*)(int32_t*, int16_t*)>("FakeRender_JclExtras")(&extras.first, &extras.second);
    return extras;
  }

 private:
  template <typename Fn>
  Fn Control(const char* name) const {
    return velwin::ProcAs<Fn>(GetProcAddress(module_, name));
  }
  HMODULE module_ = nullptr;
};
