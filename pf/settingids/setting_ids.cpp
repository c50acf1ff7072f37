/*
 * Builds, once, a table that gives each setting ID its types and its byte offset in a default
 * DEVMODE image, and the images themselves, three kinds in a colour and a monochrome form. Build
 * expands the type runs into entries, places public fields, flag words and blocks at fixed
 * offsets, packs the rest behind them, then copies entries into rows and fills the images. That
 * order matters, as each step reads what earlier ones set. The public functions are lookups into
 * this shared table.
 */
#include "settingids/setting_ids.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Qvpf {
namespace {

// One inclusive run of IDs with the same types. The size matters for strings and blocks only;
// other types have a fixed width.
struct TypeRun {
  uint16_t first, last, storage, presented, size;
};

constexpr TypeRun kTypeRuns[] = {
#include "settingids/setting_id_types.inc"
};

struct IdSpan {
  uint16_t first, last;
};

// The rows: image kind and ID range, in the order they are tried.
struct RowSpec {
  // Both ends are inclusive, and no two rows overlap, so an ID belongs to one row at most.
  uint16_t kind, first, last;
};
constexpr RowSpec kRows[kSettingDefaultRangeCount] = {
    {0, 257, 303},   {0, 304, 351},   {0, 352, 399},   {0, 400, 447},   {0, 448, 485},
    {0, 1281, 1376}, {1, 1793, 1887}, {1, 2305, 2560}, {2, 4097, 4371}, {2, 4609, 4640},
    {2, 5121, 5212}, {2, 5633, 8220}, {0, 1, 25},
};

// The public DEVMODE fields (IDs 1 to 25) at their DEVMODEW offsets.
constexpr std::size_t kPublicOffsets[26] = {0,  0,   64,  66,  68,  70,  72,  76,  78,  80,  82,  84,  86, 88,
                                            90, 92,  94,  98,  100, 102, 90,  96,  188, 192, 196, 200};

// The flag ranges; one 32-bit word per 32 IDs.
constexpr IdSpan kFlagRanges[] = {{1281, 1376}, {2305, 2560}, {4097, 4160}, {4609, 4640}};

// Members of the two blocks, each 4 bytes from the block's start.
constexpr uint16_t kBlockMembers304[] = {306, 307, 309, 310, 311, 319};
// Each member is the one above plus 53 (306 and 359, 319 and 372). One loop in Build walks both
// arrays, so they must stay equally long.
constexpr uint16_t kBlockMembers357[] = {359, 360, 362, 363, 364, 372};
constexpr std::size_t kBlock304Offset = 588;
// The first member shares its block's own offset: 357 and 359 both lie at 816, and 372 at 816 + 5
// * 4 = 836.
constexpr std::size_t kBlock357Offset = 816;

// Where each kind's private part places its values: fixed places first
// (259's string ends at 288, where the first flag word of kind 0 lies),
// then runs packed at their storage widths from an anchor, in ID order.
struct Segment {
  // The span may include IDs that do not exist or are placed elsewhere; packing skips them without
  // leaving a gap.
  std::size_t anchor;
  IdSpan span;
};
constexpr Segment kKind0Segments[] = {
    {220, {257, 259}}, {300, {260, 303}}, {680, {305, 356}}, {908, {358, 485}}};
constexpr Segment kKind1Segments[] = {{252, {1793, 1887}}};
constexpr Segment kKind2Segments[] = {{232, {4161, 8220}}};

struct FlagPlace {
  IdSpan range;
  std::size_t offset;
};
// Flag words end exactly where packed values begin. 1281 to 1376 are 96 IDs, so three words from
// 288 to 299, and kind 0 goes on at 300. Likewise 2305 to 2560 take eight words up to 251, before
// the anchor 252, and kind 2 has words up to 231, before 232. Widening a range means moving the
// anchor.
constexpr FlagPlace kFlagPlaces[] = {
    {{1281, 1376}, 288}, {{2305, 2560}, 220}, {{4097, 4160}, 220}, {{4609, 4640}, 228}};

// The ranges point into rowEntries, so a copied Table would still point at the source's rows. The
// extra, zeroed range at the end marks the end of the list.
struct Table {
  std::vector<std::vector<SettingDefaultEntry>> rowEntries;
  std::array<SettingDefaultRange, kSettingDefaultRangeCount + 1> ranges{};
  std::vector<uint16_t> ids;
  std::vector<uint8_t> images[3][2];  // [kind][monochrome]
};

template <typename T>
void Put(std::vector<uint8_t>& image, std::size_t offset, T value) {
  // Copies bytes, so the offset need not be aligned for T. There is no bounds check: offset plus
  // width must lie within the image.
  std::memcpy(image.data() + offset, &value, sizeof value);
}

void PutText(std::vector<uint8_t>& image, std::size_t offset, const char16_t* text) {
  // The closing null is not written; the image is zeroed beforehand and supplies it.
  for (std::size_t i = 0; text[i] != 0; ++i) Put<char16_t>(image, offset + 2 * i, text[i]);
}

// The factory defaults. The public part is what the printer's core would
// give for an A4 page; the private part holds zeros but where a default is
// known to differ (its stored width decides how many bytes are written).
void FillDefaults(Table& table, const std::vector<SettingDefaultEntry*>& byId) {
  for (int kind = 0; kind < 3; ++kind) {
    for (int mono = 0; mono < 2; ++mono) {
      std::vector<uint8_t>& image = table.images[kind][mono];
      // The monochrome image differs from the colour one in resolution, the colour field and, for
      // kind 0, the value of ID 270.
      const int16_t resolution = mono ? 600 : 300;
      PutText(image, 102, u"A4");
      Put<uint16_t>(image, 64, 0x0401);
      Put<uint16_t>(image, 66, 0x0600);
      Put<uint16_t>(image, 68, kPublicDevmodeSize);
      // The public size and this one, the private part, add up to the whole image, as DEVMODE
      // readers expect.
      Put<uint16_t>(image, 70, static_cast<uint16_t>(image.size() - kPublicDevmodeSize));
      Put<uint32_t>(image, 72, 0x1FF13);  // orientation, paper, scale, copies, source, quality,
                                          // colour, duplex, y resolution, TrueType, collate, form
      Put<int16_t>(image, 76, 1);         // portrait
      Put<int16_t>(image, 78, 9);         // A4
      // Lengths are in tenths of a millimetre: 2970 by 2100 is 297 by 210 mm.
      Put<int16_t>(image, 80, 2970);
      Put<int16_t>(image, 82, 2100);
      Put<int16_t>(image, 84, 100);
      Put<int16_t>(image, 86, 1);
      Put<int16_t>(image, 88, 7);  // automatic source
      Put<int16_t>(image, 90, resolution);
      Put<int16_t>(image, 92, mono ? 1 : 2);
      Put<int16_t>(image, 94, 1);
      Put<int16_t>(image, 96, resolution);
      Put<int16_t>(image, 98, 3);
      Put<int16_t>(image, 100, 1);
      // IDs 270 and 293 have offsets in kind 0 only; in another kind's image they would hit an
      // unrelated value.
      if (kind == 0) {
        image[byId[270]->offset] = mono ? 1 : 0;
        image[byId[293]->offset] = 2;
      }
    }
  }
}

Table Build() {
  Table table;
  // Covers the whole uint16_t range, so any ID can be an index. A null means that no type run
  // contains it.
  std::vector<SettingDefaultEntry*> byId(65536, nullptr);
  std::vector<SettingDefaultEntry> all;
  for (const TypeRun& run : kTypeRuns)
    for (uint32_t id = run.first; id <= run.last; ++id) {
      all.push_back({static_cast<uint16_t>(id), run.storage, run.presented, 0, run.size});
      table.ids.push_back(static_cast<uint16_t>(id));
    }
  // Pointers are taken only once the vector is complete, since growing it would move the entries.
  for (SettingDefaultEntry& entry : all) byId[entry.id] = &entry;

  // Offsets.
  std::size_t imageEnd[3] = {kPublicDevmodeSize, kPublicDevmodeSize, kPublicDevmodeSize};
  // Records the offset and stretches the image's end to cover the value, so the image sizes follow
  // from the placements.
  auto place = [&](int kind, SettingDefaultEntry* entry, std::size_t offset) {
    entry->offset = offset;
    imageEnd[kind] = std::max(imageEnd[kind], offset + SettingStorageWidth(entry->storageType, entry->size));
  };
  // IDs 14 and 20 share offset 90, so they read the same field.
  for (uint16_t id = 1; id <= 25; ++id) place(0, byId[id], kPublicOffsets[id]);
  for (const FlagPlace& flags : kFlagPlaces) {
    // The kind follows from the first ID. Within a range, 32 IDs share a word: 1335 is 54 past
    // 1281, so it lies in word 1, at 288 + 4 = 292.
    const int kind = flags.range.first < 2000 ? 0 : flags.range.first < 4000 ? 1 : 2;
    for (uint32_t id = flags.range.first; id <= flags.range.last; ++id)
      place(kind, byId[id], flags.offset + (id - flags.range.first) / 32 * 4);
  }
  place(0, byId[304], kBlock304Offset);
  place(0, byId[357], kBlock357Offset);
  for (std::size_t i = 0; i < std::size(kBlockMembers304); ++i) {
    place(0, byId[kBlockMembers304[i]], kBlock304Offset + 4 * i);
    place(0, byId[kBlockMembers357[i]], kBlock357Offset + 4 * i);
  }
  auto pack = [&](int kind, std::span<const Segment> segments) {
    for (const Segment& segment : segments) {
      std::size_t offset = segment.anchor;
      for (uint32_t id = segment.span.first; id <= segment.span.last; ++id) {
        SettingDefaultEntry* entry = byId[id];
        // A nonzero offset means already placed, as with the block members. This is why packing
        // must come after the fixed placements.
        if (entry == nullptr || entry->offset != 0 || IsFlagSettingId(entry->id)) continue;
        // Texts start on a character boundary: callers get a pointer to them.
        if (entry->storageType == kSettingString) offset = (offset + 1) / 2 * 2;
        place(kind, entry, offset);
        offset += SettingStorageWidth(entry->storageType, entry->size);
      }
    }
  };
  pack(0, kKind0Segments);
  pack(1, kKind1Segments);
  pack(2, kKind2Segments);

  // Rows.
  table.rowEntries.resize(kSettingDefaultRangeCount);
  for (std::size_t row = 0; row < kSettingDefaultRangeCount; ++row) {
    for (const SettingDefaultEntry& entry : all)
      if (kRows[row].first <= entry.id && entry.id <= kRows[row].last) table.rowEntries[row].push_back(entry);
    // An entry with ID 0 closes each row, and FindSettingDefault stops at it.
    table.rowEntries[row].push_back({});
    // The address is taken after the last push_back to this row, so it stays good. The entries are
    // copies, which is why the offsets had to be final first.
    table.ranges[row] = {kRows[row].kind, kRows[row].first, kRows[row].last, table.rowEntries[row].data()};
  }

  for (int kind = 0; kind < 3; ++kind) {
    // Rounded up to a multiple of four: an end at 913 would give 916 bytes.
    const std::size_t size = (imageEnd[kind] + 3) / 4 * 4;
    table.images[kind][0].assign(size, 0);
    table.images[kind][1].assign(size, 0);
  }
  FillDefaults(table, byId);
  return table;
}

const Table& GetTable() {
  // Built on first use and kept until the program ends, so the pointers and spans handed out stay
  // valid.
  static const Table table = Build();
  return table;
}

}  // namespace

uint32_t SettingTypeWidth(uint16_t type) {
  switch (type) {
    case kSettingFlag:
    case kSettingLong:
    case kSettingBits:
    case kSettingCoord:
      return 4;
    case kSettingShort:
    case kSettingUShort:
      return 2;
    case kSettingByte:
      return 1;
    case kSettingString:
    // The 8 holds whatever the setting's real length is; SettingStorageWidth gives the bytes it
    // takes up in the image.
    case kSettingBlock:
      return 8;
    default:
      return 0;
  }
}

uint32_t SettingStorageWidth(uint16_t storageType, uint16_t size) {
  if (storageType == kSettingString || storageType == kSettingBlock) return size;
  return SettingTypeWidth(storageType);
}

// The span includes the zeroed end range, whose entries pointer is null.
std::span<const SettingDefaultRange> GetSettingDefaultRanges() { return GetTable().ranges; }

// Returns null for an ID without an entry, including 0. The image kind is written only when an
// entry is found, so on failure the caller's variable keeps its value.
const SettingDefaultEntry* FindSettingDefault(uint16_t id, uint16_t* imageKind) {
  for (const SettingDefaultRange& range : GetTable().ranges) {
    if (range.entries == nullptr) break;
    if (id < range.firstId || id > range.lastId) continue;
    for (const SettingDefaultEntry* entry = range.entries; entry->id != 0; ++entry) {
      if (entry->id != id) continue;
      if (imageKind != nullptr) *imageKind = range.imageKind;
      return entry;
    }
    // The ranges do not overlap, so once one contains the ID, no later one can hold it.
    return nullptr;
  }
  return nullptr;
}

// In the order of the type runs, not of the rows.
std::span<const uint16_t> GetAllSettingIds() { return GetTable().ids; }

bool IsFlagSettingId(uint16_t id) {
  return std::any_of(std::begin(kFlagRanges), std::end(kFlagRanges),
                     [id](const IdSpan& range) { return range.first <= id && id <= range.last; });
}

uint32_t GetFlagSettingMask(uint16_t id) {
  for (const IdSpan& range : kFlagRanges)
    if (range.first <= id && id <= range.last) return uint32_t{1} << ((id - range.first) % 32);
  return 0;
}

std::span<const uint8_t> GetDefaultDevmodeImage(uint16_t imageKind, bool monochrome) {
  // An unknown kind gives an empty span, so callers should check the size before reading.
  if (imageKind > 2) return {};
  // Kind 1 has one image only.
  const bool mono = imageKind != 1 && monochrome;
  return GetTable().images[imageKind][mono ? 1 : 0];
}

// The list ends with an entry of ID 0, which no setting uses, and that entry counts towards
// kSettingCacheEntries.
const std::array<SettingCacheEntry, kSettingCacheEntries>& GetCachedSettingIdList() {
  static const std::array<SettingCacheEntry, kSettingCacheEntries> list = {{
      {0, 455, kSettingByte, {}},
      {0, 270, kSettingByte, {}},
      {0, 454, kSettingByte, {}},
      {0, 1335, kSettingFlag, {}},
      {0, 346, kSettingByte, {}},
      {0, 20, kSettingShort, {}},
      {0, 21, kSettingShort, {}},
      {0, 292, kSettingByte, {}},
      {0, 17, kSettingShort, {}},
      {0, 1307, kSettingFlag, {}},
      {0, 467, kSettingByte, {}},
      {0, 291, kSettingByte, {}},
      {0, 0, 0, {}},
  }};
  return list;
}

}  // namespace Qvpf
