#pragma once
// The escape handlers behind IF_OEM_DrvEscape. Each takes the device
// context (null when none was found), the input and output as the caller
// passed them, and for the private functions the query flag (answering
// QUERYESCSUPPORT). Results: 1 done, 0 not done, -1 bad arguments, -2
// unknown sub-function, -3 function not available or code out of range,
// -4 wrong size or missing block, -5 bad value, -6 not allowed now.
#include <cstdint>
#include <cstring>
#include <optional>

#include "module/context/devdata.h"

struct EscapeCall {
  DEVDATA* devdata;
  ULONG inSize;
  const BYTE* in;
  ULONG outSize;
  BYTE* out;
  bool query;
};

using EscapeHandler = int (*)(const EscapeCall& call);

// The form-file switch bit that keeps the job data out of the job.
inline constexpr uint32_t kFormFileNoJobData = 0x10;

// The common entry of the private functions: the answer of a query, of a
// call without input, behind a closed gate or to a function the device
// context's table refuses; nothing when the handler goes on.
std::optional<int> PrivateEntry(const EscapeCall& call, uint16_t function);
// The direct transfer's chunk bookkeeping: the transfer's number while it
// goes on or as it ends, 0 when the chunk does not belong to it.
int TakeTransferNumber(EscapeState& state, uint32_t total, uint32_t offset, uint32_t chunk, uint32_t number);

// Standard escapes.
int EscapeGetTechnology(const EscapeCall& call);
int EscapeSetCopyCount(const EscapeCall& call);
int EscapePassThrough(const EscapeCall& call);
// Private functions.
int EscapePrivateGate(const EscapeCall& call);
int EscapeDirectBlt(const EscapeCall& call);
int EscapeSetPageColourMode(const EscapeCall& call);
int EscapeLayout(const EscapeCall& call);
int EscapeTmbInteraction(const EscapeCall& call);
int EscapeJobOwner(const EscapeCall& call);
int EscapeAccountId(const EscapeCall& call);
int EscapeJobOwnerPassword(const EscapeCall& call);
int EscapeBillingId(const EscapeCall& call);
int EscapeBillingIdPassword(const EscapeCall& call);
int EscapeLoginName(const EscapeCall& call);
int EscapeDocName(const EscapeCall& call);
// The bodies behind the gate of two function families this module's table
// has no rows for (their escapes are refused here): the interaction data
// (a 32-bit count, then the bytes) and a text of the job-owner block.
int StoreTmbInteraction(DEVDATA* devdata, ULONG inSize, const BYTE* in);
enum class JobOwnerText { kOwner, kAccountId, kBillingId, kLoginName, kDocumentName };
int StoreJobOwnerText(DEVDATA* devdata, JobOwnerText kind, ULONG inSize, const BYTE* in);
// Job data escapes.
// The fax data block the plug-in made from a fax job's information.
int EscapeSetFaxData(const EscapeCall& call);
int EscapeGetHeaderFooterPageNumber(const EscapeCall& call);
int EscapeGetPrivateStatus(const EscapeCall& call);
int EscapeSetPrivateStatus(const EscapeCall& call);
int EscapeDisableFormFile(const EscapeCall& call);
int EscapeGetTmbData(const EscapeCall& call);
int EscapeSetJobOwnerInfo(const EscapeCall& call);
int EscapeGetJobOwnerInfo(const EscapeCall& call);
int EscapeGetJobId(const EscapeCall& call);
int EscapeCallStartPage(const EscapeCall& call);
// Page, header, footer and stamp escapes.
int EscapeGetPageInfo(const EscapeCall& call);
int EscapeStampMode(const EscapeCall& call);
int EscapeSetPaperOffset(const EscapeCall& call);
int EscapeGetHeaderFooter(const EscapeCall& call);
int EscapeSetHeaderFooter(const EscapeCall& call);
int EscapeHeaderMode(const EscapeCall& call);

// The page number a header or footer prints: the side being drawn, counted
// from 1 (the side number counts the sides already out).
inline uint16_t HeaderFooterPageNumber(const DEVDATA* devdata) {
  const uint16_t side = devdata->jobPage.sideNumber;
  return side == 0xFFFF ? side : static_cast<uint16_t>(side + 1);
}

// Little-endian fields of the escapes' byte blocks (no alignment assumed).
template <typename T>
T ReadEscapeField(const BYTE* block, std::size_t offset) {
  T value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}
template <typename T>
void WriteEscapeField(BYTE* block, std::size_t offset, T value) {
  std::memcpy(block + offset, &value, sizeof value);
}
