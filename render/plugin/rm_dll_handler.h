#pragma once
// The render module of a page-description language: chosen by "PDLKind",
// loaded once a process from the plug-in's own folder and bound by its 27
// entry points.
#include <string>

#include "rm_entry_points.h"
#include "settings_model.h"

namespace Qvpf {

class CRMDllHandler {
 public:
  CRMDllHandler() = default;
  CRMDllHandler(const CRMDllHandler&) = delete;
  CRMDllHandler& operator=(const CRMDllHandler&) = delete;
  virtual ~CRMDllHandler();
  // The module's file name; empty when it cannot be had.
  virtual std::string GetModuleName(SettingsModel* model) = 0;

  // TRUE when the module is bound; a module that lacks an entry point or
  // refuses IF_SetupCommonDLL is freed at once.
  BOOL Load(SettingsModel* model);
  bool IsLoaded() const { return module_ != nullptr; }
  const std::string& PdlName() const { return pdlName_; }
  const RMEntryPoints& Entries() const { return entries_; }
  HMODULE Module() const { return module_; }

 private:
  std::string pdlName_;
  HMODULE module_ = nullptr;
  RMEntryPoints entries_{};
};

class CRMDllHandlerPCL final : public CRMDllHandler {
 public:
  std::string GetModuleName(SettingsModel* model) override;
  static CRMDllHandler* GetInstance(SettingsModel* model);
};

class CRMDllHandlerDQZ final : public CRMDllHandler {
 public:
  std::string GetModuleName(SettingsModel* model) override;
  static CRMDllHandler* GetInstance(SettingsModel* model);
};

class CRMDllHandlerRQTM final : public CRMDllHandler {
 public:
  std::string GetModuleName(SettingsModel* model) override;
  static CRMDllHandler* GetInstance(SettingsModel* model);
};

// The handler of the model's "PDLKind" ("PCL", "DQZ", "RQTM", exact case),
// loading its module on first need; null for any other value or a module
// that cannot be bound.
CRMDllHandler* ChooseRenderModule(SettingsModel* model);
// Frees the three handlers and their modules (process detach).
void FreeRenderModules();

}  // namespace Qvpf
