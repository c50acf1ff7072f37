#pragma once
// The DM-access back end: for drivers that ship a DM-access module, the
// library reads the printer's DEVMODE and data blocks itself, hands the
// session record to the module on every call and writes everything back
// on save. The record's buffers are the session's own (malloc'd, since the
// module sees them through the record) and freed at termination.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ddm_results.h"
#include "dma/dma_module.h"
#include "dma/dma_record.h"
#include "velwin/win_types.h"

namespace Qvps::ddm {

class DmaSession {
 public:
  // Null when the printer's driver has no usable module or any step of
  // the open fails; everything made on the way is released.
  static DmaSession* Open(LPCSTR name, LPCWSTR wideName, WORD mode);
  // A session on blocks already read, for a module bound by the caller:
  // the "N_Dev" block is taken as at open (payload behind the DEVMODE, fax
  // addresses after it). Null when the blocks do not hold what they must.
  static DmaSession* Make(const DmaEntries& entries, DWORD driverKind, const char* driverName,
                          std::span<const BYTE> devmode, std::span<const BYTE> printerData,
                          std::span<const BYTE> nDev);
  // A handle that is not null and not an escape session.
  static DmaSession* From(void* handle);
  static void Close(DmaSession* session);

  void* Handle() { return &record_; }
  DmaRecord& Record() { return record_; }
  const DmaEntries& Entries() const { return entries_; }
  bool PerUser() const { return perUser_; }
  const std::string& PrinterKey() const { return printerKey_; }

  // The DEVMODE buffer: the DEVMODE, then the "N_Dev" payload.
  std::span<BYTE> Devmode() { return {record_.devmode, record_.devmodeSize}; }
  // The "N_Dev" payload behind the DEVMODE; empty when the block's header
  // does not locate one.
  std::span<BYTE> Payload();
  // Where the header of a block puts its payload: {header length, payload
  // length}; false for a block too short for its header or payload.
  bool LocatePayload(std::span<const BYTE> block, size_t headerLength, size_t lengthAt, size_t* payloadLength) const;
  size_t NDevHeaderLength() const { return record_.driverKind == 0 ? 16 : 24; }
  size_t NDevLengthAt() const { return record_.driverKind == 0 ? 12 : 20; }
  size_t InfoHeaderLength() const { return record_.driverKind == 0 ? 12 : 20; }
  size_t InfoLengthAt() const { return record_.driverKind == 0 ? 8 : 16; }

  DmaList* ListOf(LONG kind);
  // The fax-address image: header record and the present fax addresses.
  std::vector<BYTE> FaxImage() const;
  // Reads a fax-address image into the header record and the list.
  bool TakeFaxImage(std::span<const BYTE> image);

  LONG Save(bool full);

 private:
  DmaSession() = default;
  ~DmaSession();
  bool OpenCore(LPCSTR name, LPCWSTR wideName, WORD mode);
  bool ReadDevmode(HANDLE printer);
  bool ReadPrinterData(HANDLE printer, const DmaDriverFiles& files);
  bool ReadKeyNames(const std::string& resourceModule, HANDLE printer);
  bool ReadBlocks(HANDLE printer);
  bool TakeNDev(std::span<const BYTE> nDev);
  bool ReadUserSetting();
  void ReadLists(HANDLE printer);
  void ReadFontTable(HANDLE printer);
  bool ReadFaxAddresses();
  std::optional<std::vector<BYTE>> ReadUserBlock(HANDLE printer, const std::string& name) const;
  bool WriteUserBlock(HANDLE printer, const std::string& name, std::span<const BYTE> data) const;
  bool WriteDevmode(HANDLE printer);
  bool StoreUserSetting();
  bool StoreNamedList(LONG kind, const std::string& key);
  bool StoreNumberedList(LONG kind, const std::string& key);
  bool StoreMarginArray(HANDLE printer);

  DmaRecord record_{};  // first: the handle points here
  DmaEntries entries_{};
  bool perUser_ = false;
  std::string printerKey_;  // P: the base key and the printer's id
};

// The record's buffers: replaced whole (false when memory runs out, the
// old buffer kept), or freed.
bool StoreBuffer(BYTE** buffer, DWORD* size, std::span<const BYTE> data);
void FreeBuffer(BYTE** buffer, DWORD* size);
void EmptyList(DmaList* list);
// Sets the list to these records, all present.
bool FillList(DmaList* list, DWORD recordSize, const std::vector<std::vector<BYTE>>& records);

}  // namespace Qvps::ddm
