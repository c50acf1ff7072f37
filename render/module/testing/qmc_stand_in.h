#pragma once
// The tests' stand-in for the outside colour library (libvelqmc.so of the
// build): loaded, its log cleared, its seven functions bound into a
// colour object's record. It inverts what it converts and logs each call.
#include <gtest/gtest.h>

#include <string>

#include "module/colour/color_conversion.h"
#include "velwin/module.h"
#include "velwin/testing/temp_root.h"

class QmcStandIn {
 public:
  QmcStandIn() : library_(LoadLibraryW((velwin::testing::BinDir() / "libvelqmc.so").u16string().c_str())) {
    if (library_ != nullptr) Reset();
  }
  ~QmcStandIn() {
    if (library_ != nullptr) FreeLibrary(library_);
  }
  QmcStandIn(const QmcStandIn&) = delete;
  QmcStandIn& operator=(const QmcStandIn&) = delete;

  bool loaded() const { return library_ != nullptr; }
  // The seven functions into the record; the engine's handle.
  intptr_t Bind(QmcFunctions* f) const {
    f->load = Control<QmcLoadFn>("QMC_LoadQMC32");
    f->free = Control<QmcHandleFn>("QMC_FreeQMC32");
    f->beginParam = Control<QmcBeginFn>("QMC_CreateParam_Begin32");
    f->createParam = Control<QmcParamFn>("QMC_CreateParam32");
    f->endParam = Control<QmcHandleFn>("QMC_CreateParam_End32");
    f->deleteParam = Control<QmcHandleFn>("QMC_DeleteParam32");
    f->convert = Control<QmcConvertFn>("QMC_ColorConvert32");
    return f->load("engine");
  }
  void Reset() const { Control<void (*)()>("VelQmc_Reset")(); }
  std::string Log() const { return Control<const char* (*)()>("VelQmc_Log")(); }
  template <class Fn>
  Fn Control(const char* name) const {
    return velwin::ProcAs<Fn>(GetProcAddress(library_, name));
  }

 private:
  HMODULE library_;
};
