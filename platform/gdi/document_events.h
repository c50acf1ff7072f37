#pragma once
// The document events GDI raises on the printer driver's user-interface
// side around the calls of a printer's device context: the filter the
// driver answers decides which events it gets.
#include <memory>
#include <vector>

#include "coredriver/ui/ui_core.h"
#include "velwin/printoemui.h"

namespace velwin::gdi {

class DocumentEvents {
 public:
  // Null when the printer's driver has no user-interface plug-in.
  static std::unique_ptr<DocumentEvents> Load(HANDLE printer);

  // Asks for the filter (with the CREATEDCPRE input); until it answers, or
  // when it declines, every event is raised.
  void QueryFilter(const DOCEVENT_CREATEDCPRE& create);
  bool Wants(int event) const;
  // The plug-in's answer, DOCUMENTEVENT_UNSUPPORTED for an event it did not
  // ask for.
  int Raise(HDC hdc, int event, ULONG cbIn = 0, PVOID pvIn = nullptr, ULONG cbOut = 0, PVOID pvOut = nullptr);

 private:
  explicit DocumentEvents(std::unique_ptr<coredriver::UiCore> ui) : ui_(std::move(ui)) {}
  std::unique_ptr<coredriver::UiCore> ui_;
  bool filtered_ = false;
  std::vector<DWORD> wanted_;
};

}  // namespace velwin::gdi
