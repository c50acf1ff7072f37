/*
 * Stores and reads back small binary blocks in a printer's data, each behind an eight-byte header.
 * A block is handed out only while the stored generation equals the caller's, and that check comes
 * before the block is read. Header checks are shared by the reader and by FeatureCacheData, so
 * both accept the same blocks.
 */
#include "description/fdcache/feature_cache_value.h"

#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "description/driver/printer_data.h"

namespace Qvpf {
namespace {

// Generation held by a printer-data value: 0 when absent, nothing when the
// value is too short to hold one (it must not be read past its end).
bool ReadGeneration(HANDLE printer, std::u16string_view name, DWORD* generation) {
  // The blob call does not insist on a value type, so a DWORD and a longer binary value both work;
  // the first four bytes count, lowest first.
  DWORD size = 0;
  const auto block = GetPrinterDataBlob(printer, name, &size);
  if (!block) {
    *generation = 0;
    return true;
  }
  if (size < sizeof(DWORD)) return false;
  const BYTE* p = block.get();
  *generation = DWORD{p[0]} | DWORD{p[1]} << 8 | DWORD{p[2]} << 16 | DWORD{p[3]} << 24;
  return true;
}

// Where the data of a value begins, when its header fits inside it.
bool DataOffset(const BYTE* block, DWORD size, DWORD* offset) {
  // Example: 13 bytes with a header size of 10 give offset 10 and three bytes of data. A header
  // size equal to the whole size is accepted and means no data.
  if (!block || size < kFeatureCacheHeaderSize) return false;
  const DWORD header = block[6];
  // A header shorter than the fixed fields would hand them out as data.
  if (header < kFeatureCacheHeaderSize || header > size) return false;
  *offset = header;
  return true;
}

}  // namespace

bool WriteFeatureCacheValue(HANDLE printer, std::u16string_view name, const BYTE* data, DWORD size) {
  // The limit keeps the sum below from wrapping: a size of 0xFFFFFFF8 plus 8 would become 0. Null
  // data is fine as long as the size is 0.
  if (size > std::numeric_limits<DWORD>::max() - kFeatureCacheHeaderSize || (size != 0 && !data)) return false;
  const DWORD total = size + kFeatureCacheHeaderSize;
  // Running out of memory becomes a false result here, not an exception.
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[total]);
  if (!block) return false;
  BYTE* p = block.get();
  // Clears the reserved bytes, which are stored along with the rest.
  std::memset(p, 0, kFeatureCacheHeaderSize);
  p[4] = static_cast<BYTE>(kFeatureCacheVersion & 0xFF);
  p[5] = static_cast<BYTE>(kFeatureCacheVersion >> 8);
  p[6] = static_cast<BYTE>(kFeatureCacheHeaderSize);
  if (size != 0) std::memcpy(p + kFeatureCacheHeaderSize, data, size);
  return SetPrinterDataBlob(printer, name, p, total);
}

bool IsFeatureCacheIdMatch(HANDLE printer, DWORD generation) {
  DWORD stored = 0;
  return ReadGeneration(printer, kFeatureCacheIdName, &stored) && stored == generation;
}

std::unique_ptr<BYTE[]> ReadFeatureCacheIfValid(HANDLE printer, std::u16string_view name, DWORD* size,
                                                DWORD generation) {
  if (name.empty() || !IsFeatureCacheIdMatch(printer, generation)) return nullptr;
  std::vector<BYTE> bytes;
  // Unlike the generation, the block must be of binary type; text under the same name is refused.
  if (!GetPrinterDataBinary(printer, u"", name, &bytes)) return nullptr;
  const DWORD length = static_cast<DWORD>(bytes.size());
  DWORD offset = 0;
  if (!DataOffset(bytes.data(), length, &offset)) return nullptr;
  auto block = std::make_unique<BYTE[]>(length);
  std::memcpy(block.get(), bytes.data(), length);
  // Written on success only, so after a null result the caller's variable keeps its former value.
  if (size) *size = length;
  return block;
}

bool IsFeatureCacheConsistent(HANDLE printer) {
  // Two missing values are both 0 and therefore agree. A value too short for a generation ends the
  // check with false.
  DWORD id = 0, check = 0;
  return ReadGeneration(printer, kFeatureCacheIdName, &id) &&
         ReadGeneration(printer, kFeatureCacheIdCheckName, &check) && id == check;
}

std::span<const BYTE> FeatureCacheData(const BYTE* block, DWORD size) {
  // Checks the header again, so it can also be given a block that did not come from
  // ReadFeatureCacheIfValid.
  DWORD offset = 0;
  if (!DataOffset(block, size, &offset)) return {};
  return {block + offset, size - offset};
}

}  // namespace Qvpf
