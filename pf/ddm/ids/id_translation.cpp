#include "ddm/ids/id_translation.h"

#include <array>
#include <span>

namespace Qvpf {
namespace {

// A run of consecutive pairs: public first + k goes to internal first + k.
struct Run {
  WORD publicFirst;
  WORD internalFirst;
  WORD count;
};

// A range of public IDs with its runs; the first range that encloses an ID
// is the only one searched for it.
struct Range {
  WORD low;
  WORD high;
  std::span<const Run> runs;
};

constexpr Run kRange1[] = {{0x0001, 0x0001, 25}};
constexpr Run kRange2[] = {{0x0101, 0x0101, 32}, {0x0121, 0x0728, 2}, {0x0123, 0x0123, 13}};
constexpr Run kRange3[] = {
    {0x0130, 0x0130, 33}, {0x0151, 0x0725, 1}, {0x0152, 0x0152, 9}, {0x015B, 0x0727, 1}, {0x015C, 0x015C, 4}};
constexpr Run kRange4[] = {{0x0160, 0x0160, 26}, {0x017A, 0x0726, 1}, {0x017B, 0x017B, 21}};
constexpr Run kRange5[] = {{0x0190, 0x0190, 15}, {0x019F, 0x072A, 20}, {0x01B3, 0x01B3, 13}};
constexpr Run kRange6[] = {{0x1001, 0x01C0, 8}, {0x1009, 0x01CA, 25}, {0x1024, 0x01E5, 1}};
constexpr Run kRange7[] = {{0x01C1, 0x0501, 14}, {0x01CF, 0x1021, 1}, {0x01D0, 0x0510, 36}, {0x01F4, 0x0537, 13}};
constexpr Run kRange8[] = {{0x03C1, 0x0544, 20}, {0x03D8, 0x055B, 2}, {0x03DC, 0x055F, 1}};
constexpr Run kRange9[] = {
    {0x0201, 0x0701, 36}, {0x0225, 0x073F, 4}, {0x0229, 0x0745, 16}, {0x0239, 0x0756, 1}, {0x023B, 0x0758, 8}};
constexpr Run kRange10[] = {{0x0901, 0x0901, 256}};
constexpr Run kRange11[] = {{0x0301, 0x1001, 32}, {0x0321, 0x1101, 10}, {0x032B, 0x110E, 2},
                            {0x032D, 0x1022, 10}, {0x0337, 0x1110, 1},  {0x0338, 0x102C, 2},
                            {0x033A, 0x1111, 1},  {0x033B, 0x102E, 3},  {0x033E, 0x1112, 2}};
constexpr Run kRange12[] = {{0x0381, 0x1201, 32}};
constexpr Run kRange13[] = {{0x0401, 0x1401, 1}, {0x0402, 0x0535, 1}, {0x0403, 0x1403, 1}, {0x0404, 0x0534, 1},
                            {0x0405, 0x110D, 1}, {0x0406, 0x1406, 2}, {0x0408, 0x0536, 1}, {0x0409, 0x1409, 4},
                            {0x040D, 0x01C8, 1}, {0x040E, 0x140E, 5}, {0x0413, 0x0743, 2}, {0x0415, 0x1415, 10},
                            {0x041F, 0x01C9, 1}, {0x0420, 0x1420, 2}, {0x0422, 0x110B, 1}, {0x0423, 0x1423, 3},
                            {0x0426, 0x110C, 1}, {0x0427, 0x1427, 54}};
constexpr Run kRange14[] = {{0x0501, 0x2009, 1},   {0x0511, 0x200A, 2},  {0x051B, 0x200C, 4},  {0x051F, 0x1701, 10},
                            {0x0529, 0x1715, 10},  {0x0533, 0x1729, 10}, {0x053D, 0x1801, 75}, {0x0588, 0x1901, 10},
                            {0x0592, 0x2010, 4},   {0x0596, 0x170B, 10}, {0x0600, 0x171F, 10}, {0x060A, 0x1733, 10},
                            {0x0614, 0x2014, 1},   {0x0615, 0x184C, 105}, {0x067E, 0x190B, 10}, {0x0688, 0x2015, 8}};
constexpr Run kRange15[] = {{0x9001, 0x7202, 4}, {0x9005, 0x7201, 1}, {0x9006, 0x7206, 5}};
constexpr Run kRange16[] = {{0x2001, 0x720B, 6},  {0x2007, 0x7212, 17}, {0x2018, 0x7225, 1},  {0x2019, 0x722F, 15},
                            {0x2028, 0x723F, 2},  {0x202A, 0x7244, 6},  {0x2030, 0x724B, 2},  {0x2032, 0x724E, 1},
                            {0x2033, 0x7250, 2},  {0x2053, 0x727A, 2},  {0x2035, 0x725B, 28}, {0x2051, 0x7278, 2},
                            {0x2055, 0x727C, 2},  {0x2064, 0x7285, 1},  {0x2501, 0x7211, 1},  {0x2502, 0x7223, 2},
                            {0x2504, 0x7226, 9},  {0x250D, 0x723E, 1},  {0x250E, 0x7241, 3},  {0x2511, 0x724A, 1},
                            {0x2512, 0x724D, 1},  {0x2513, 0x724F, 1},  {0x2514, 0x7252, 9},  {0x251D, 0x7277, 1}};

constexpr std::array<Range, 16> kTable = {{
    {0x0001, 0x0019, kRange1},  {0x0101, 0x012F, kRange2},  {0x0130, 0x015F, kRange3},
    {0x0160, 0x018F, kRange4},  {0x0190, 0x01BF, kRange5},  {0x1001, 0x1024, kRange6},
    {0x01C1, 0x0200, kRange7},  {0x03C1, 0x03DC, kRange8},  {0x0201, 0x0242, kRange9},
    {0x0901, 0x0A00, kRange10}, {0x0301, 0x033F, kRange11}, {0x0381, 0x03A0, kRange12},
    {0x0401, 0x045C, kRange13}, {0x0501, 0x068F, kRange14}, {0x9001, 0x900A, kRange15},
    {0x2001, 0x251D, kRange16},
}};

}  // namespace

WORD DdmPublicToInternalId(WORD publicId) {
  for (const Range& range : kTable) {
    if (publicId < range.low || publicId > range.high) continue;
    for (const Run& run : range.runs)
      if (publicId >= run.publicFirst && publicId < run.publicFirst + run.count)
        return static_cast<WORD>(run.internalFirst + (publicId - run.publicFirst));
    return 0;
  }
  return 0;
}

WORD DdmInternalToPublicId(WORD internalId) {
  for (const Range& range : kTable)
    for (const Run& run : range.runs)
      if (internalId >= run.internalFirst && internalId < run.internalFirst + run.count)
        return static_cast<WORD>(run.publicFirst + (internalId - run.internalFirst));
  return 0;
}

DWORD DdmIdPairCount() {
  DWORD count = 0;
  for (const Range& range : kTable)
    for (const Run& run : range.runs) count += run.count;
  return count;
}

}  // namespace Qvpf
