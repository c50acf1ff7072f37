#pragma once
// The exchange of the device's TMB data with the printer at print time and
// when a property page applies its settings. No model takes part in the
// interaction: the handler answers so that its users skip their TMB steps.
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;

class CTmbHandler {
 public:
  CTmbHandler(HANDLE printer, IDataMgr* data);
  virtual ~CTmbHandler();
  CTmbHandler(const CTmbHandler&) = delete;
  CTmbHandler& operator=(const CTmbHandler&) = delete;

  // Whether the model takes part in the interaction; never, whatever its
  // capability keyword says, until the data and when it applies are defined.
  virtual bool IsInteractionEnabled();
  // Reads the printer's TMB data: none is defined, so there is none to keep.
  virtual int LoadData();
  // 1 when the data agrees with the settings, -1 when it differs or is not
  // available.
  virtual int Check();
  virtual bool HasData();

  // The language name of the current "PDLKind" for the data; empty when
  // the kind has none.
  std::string LanguageName();

 private:
  HANDLE printer_;   // not owned
  IDataMgr* data_;   // not owned
  std::string printerName_;
  std::string language_;
};

}  // namespace Qvpf
