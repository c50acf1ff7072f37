#pragma once
// Computed layouts kept in printer data so that a later process can use them
// without loading the description. Each value carries a small header; the
// values are trusted only while "FeatureDataCache_ID" names the generation
// the reader expects.
//
// Value layout (REG_BINARY, little-endian): 4 reserved bytes, u16 version 1,
// one byte header size 8, one reserved byte, then the writer's data.
#include <memory>
#include <span>
#include <string_view>

#include "velwin/win_types.h"

namespace Qvpf {

inline constexpr DWORD kFeatureCacheHeaderSize = 8;
inline constexpr WORD kFeatureCacheVersion = 1;
inline constexpr std::u16string_view kFeatureCacheIdName = u"FeatureDataCache_ID";
inline constexpr std::u16string_view kFeatureCacheIdCheckName = u"FeatureDataCache_ID_Check";

// Stores the header and `size` bytes of data under "PrinterDriverData".
bool WriteFeatureCacheValue(HANDLE printer, std::u16string_view name, const BYTE* data, DWORD size);

// True when "FeatureDataCache_ID" names this generation; a missing value
// counts as generation 0, one too short to hold a generation never matches.
bool IsFeatureCacheIdMatch(HANDLE printer, DWORD generation);

// The whole value, header included, when the generation matches and the
// value is a well-formed cache value (binary, with a header whose size fits
// inside it); null otherwise.
std::unique_ptr<BYTE[]> ReadFeatureCacheIfValid(HANDLE printer, std::u16string_view name, DWORD* size,
                                                DWORD generation);

// True when "FeatureDataCache_ID_Check" agrees with "FeatureDataCache_ID"
// (each missing one counts as 0; one too short to hold a generation fails).
bool IsFeatureCacheConsistent(HANDLE printer);

// The data behind the header of a value read above; empty when the block is
// too short for its own header.
std::span<const BYTE> FeatureCacheData(const BYTE* block, DWORD size);

}  // namespace Qvpf
