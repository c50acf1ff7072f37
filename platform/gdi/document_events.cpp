/*
 * Passes document events on to the user-interface plug-in of a printer's driver and holds back
 * those the driver left out of its filter. Load gives an object only when a plug-in loads.
 * QueryFilter may then store the driver's list, and Raise checks it through Wants before each
 * call.
 */
#include "gdi/document_events.h"

#include <algorithm>

#include "velwin/last_error.h"

namespace velwin::gdi {
namespace {

// What the spooler puts in the counts to see whether the driver wrote them.
constexpr UINT kUnwritten = 0xFFFFFFFF;

}  // namespace

std::unique_ptr<DocumentEvents> DocumentEvents::Load(HANDLE printer) {
  const DWORD error = GetLastError();
  auto ui = coredriver::UiCore::Load(printer);
  // A driver without the plug-in just has no events.
  SetLastError(error);
  if (!ui) return nullptr;
  return std::unique_ptr<DocumentEvents>(new DocumentEvents(std::move(ui)));
}

void DocumentEvents::QueryFilter(const DOCEVENT_CREATEDCPRE& create) {
  UINT allocated = 16;
  for (int round = 0; round < 2; ++round) {
    std::vector<BYTE> buffer(offsetof(DOCEVENT_FILTER, aDocEventCall) + allocated * sizeof(DWORD), 0);
    auto* filter = reinterpret_cast<DOCEVENT_FILTER*>(buffer.data());
    filter->cbSize = static_cast<UINT>(buffer.size());
    filter->cElementsAllocated = allocated;
    filter->cElementsNeeded = kUnwritten;
    filter->cElementsReturned = kUnwritten;
    DOCEVENT_CREATEDCPRE input = create;
    const int answer = ui_->DocumentEvent(nullptr, DOCUMENTEVENT_QUERYFILTER, sizeof input, &input,
                                          static_cast<ULONG>(buffer.size()), filter, nullptr);
    // If both counts still hold the marker, the driver filled in nothing, so filtered_ stays false
    // and no event is held back.
    const bool written = filter->cElementsNeeded != kUnwritten || filter->cElementsReturned != kUnwritten;
    if (answer != DOCUMENTEVENT_SUCCESS || !written) return;
    const UINT needed = filter->cElementsNeeded == kUnwritten ? 0 : filter->cElementsNeeded;
    const UINT returned = filter->cElementsReturned == kUnwritten ? 0 : filter->cElementsReturned;
    // A driver that needs 20 slots gets a second round with a buffer for 20; the second answer is
    // taken as it comes.
    if (needed > allocated && round == 0) {
      allocated = needed;
      continue;
    }
    // Capping at the allocated slots keeps a count of 40 from reading past a 16-slot buffer. An
    // empty list still sets filtered_, which turns every event off.
    wanted_.assign(filter->aDocEventCall, filter->aDocEventCall + std::min(returned, allocated));
    filtered_ = true;
    return;
  }
}

bool DocumentEvents::Wants(int event) const {
  return !filtered_ || std::find(wanted_.begin(), wanted_.end(), static_cast<DWORD>(event)) != wanted_.end();
}

int DocumentEvents::Raise(HDC hdc, int event, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  if (!Wants(event)) return DOCUMENTEVENT_UNSUPPORTED;
  return ui_->DocumentEvent(hdc, event, cbIn, pvIn, cbOut, pvOut, nullptr);
}

}  // namespace velwin::gdi
