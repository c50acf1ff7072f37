#pragma once
// The escape back end: a session reaches this package's driver through a
// device context of the printer, and keeps the driver's settings block in
// the session to answer the typed calls without a round trip.
#include <span>
#include <type_traits>
#include <vector>

#include "escapes/escape_record.h"
#include "velwin/win_types.h"

namespace Qvps::ddm {

class EscapeSession {
 public:
  // Which named mutex guards the device context's creation: the plain one
  // is retried, the PostScript one gives up at once (kBusy).
  enum class MutexFlavour { kPlain, kPostScript };

  // Opens a session by the ANSI or the wide name (one of them null); null
  // with *result the failure (kFailed, kBusy).
  static EscapeSession* Open(LPCSTR name, LPCWSTR wideName, WORD mode, MutexFlavour flavour, LONG* result);
  // A session on a device context whose opening requests are done; it owns
  // the device context from here on (deleted when no session can be made).
  // Null for a block whose header does not state its own length.
  static EscapeSession* Make(HDC dc, LPCSTR name, LPCWSTR wideName, DWORD devmodeSize, std::vector<BYTE> block);
  // The session behind a handle: one whose first word is the escape mark.
  static EscapeSession* From(void* handle);
  static void Close(EscapeSession* session);

  void* Handle() { return &record_; }
  HDC Dc() const { return record_.dc; }
  const EscapeRecord& Record() const { return record_; }
  std::span<BYTE> Block() { return block_; }

  // Sends the cached block (write 1), then command 1002 with `param`.
  LONG Save(LONG param);
  // Write 1 with the whole cached block.
  LONG SendBlock();
  // Read 1 into the cached block at its current size.
  LONG ReloadBlock();

  // Typed read and write on the cached block (and the record's 545-548).
  LONG FindSetting(WORD id, void* buffer, LONG* size, SHORT type) const;
  LONG SetSetting(WORD id, const void* data, LONG size, SHORT type);
  // The entry an individual-data call addresses: its capacity, or the
  // type-mismatch result (the record's IDs are not special there).
  LONG IndividualCapacity(WORD id, SHORT type, LONG* capacity) const;

  LONG QueryAttributes(WORD* count, const WORD* ids, void* records) const;
  LONG SupportIdList(LONG kind, LONG* size, WORD* count, WORD* ids);
  LONG GetSettingsBlock(LONG* size, void* buffer) const;
  LONG SetSettingsBlock(LONG size, const void* data);
  LONG ExtractRecord(LONG* size, void* buffer) const;
  LONG ReplaceRecord(LONG size, const void* record);

  // The four margin values of the record, as read 11 and write 11 carry them.
  std::span<WORD, 4> MarginValues() { return record_.values; }

 private:
  EscapeSession() = default;
  ~EscapeSession();
  void SetBlock(std::vector<BYTE> block);

  EscapeRecord record_{};      // first: the handle points here
  std::vector<BYTE> block_;    // record_.block points into it
};

}  // namespace Qvps::ddm
