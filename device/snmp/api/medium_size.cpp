// The option reader's conversions of what the printer answers: media
// dimensions to size codes, levels to percent, the ROM version, the
// mailbox bits, finisher rows and the family rules of sysObjectID texts.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api/dev_comm_option.h"

namespace {

struct MediumSize {
  int32_t short_side;
  int32_t long_side;
  int32_t code;
};

// Micrometres; searched in this order, the first within 2 mm on both sides.
constexpr MediumSize kMediumSizes[] = {
    {215900, 279400, 1},      {215900, 355600, 2},      {254000, 330200, 3},      {228600, 304800, 4},
    {104800, 241300, 10017},  {104775, 241300, 5},      {177800, 228600, 6},      {228600, 279400, 7},
    {254000, 355600, 8},      {152400, 228600, 10},     {254000, 381000, 11},     {98400, 190500, 12},
    {431800, 558800, 15},     {558800, 863600, 16},     {863600, 1117600, 17},    {841000, 1189000, 21},
    {594000, 841000, 22},     {420000, 594000, 23},     {297000, 420000, 24},     {210000, 297000, 25},
    {148000, 210000, 26},     {105000, 148000, 27},     {74000, 105000, 28},      {52000, 74000, 29},
    {37000, 52000, 30},       {26000, 37000, 31},       {1000000, 1414000, 41},   {707000, 1000000, 42},
    {500000, 707000, 43},     {353000, 500000, 44},     {250000, 353000, 45},     {176000, 250000, 46},
    {125000, 176000, 47},     {88000, 125000, 48},      {62000, 88000, 49},       {44000, 62000, 50},
    {31000, 44000, 51},       {917000, 1297000, 61},    {648000, 917000, 62},     {458000, 648000, 63},
    {324000, 458000, 64},     {229000, 324000, 65},     {162000, 229000, 66},     {114000, 162000, 67},
    {81000, 114000, 68},      {57000, 81000, 69},       {110000, 220000, 70},     {1030000, 1456000, 81},
    {728000, 1030000, 82},    {515000, 728000, 83},     {364000, 515000, 84},     {257000, 364000, 85},
    {182000, 257000, 86},     {128000, 182000, 87},     {91000, 128000, 88},      {64000, 91000, 89},
    {45000, 64000, 90},       {32000, 45000, 91},       {279400, 431800, 10001},  {215900, 330200, 10002},
    {100000, 148000, 10003},  {267000, 388000, 10005},  {194000, 267000, 10006},  {140000, 215900, 10007},
    {203200, 254000, 10008},  {304800, 457200, 10009},  {304800, 482600, 10010},  {320000, 457200, 10011},
    {320000, 450000, 10012},  {120000, 235000, 10013},  {184200, 266700, 10014},  {270000, 390000, 10015},
    {195000, 270000, 10016},  {223000, 297000, 10018},  {226000, 310000, 10019},  {328000, 453000, 10020},
    {148000, 200000, 10021},  {320000, 487700, 10022},  {330200, 457200, 10023},  {330200, 482600, 10024},
    {215000, 351000, 10025},
};
static_assert(sizeof kMediumSizes / sizeof kMediumSizes[0] == 81);

bool Within(int64_t a, int64_t b) { return (a > b ? a - b : b - a) <= 2000; }

// One decimal number of a version text, 0..2^31-1; advances the text.
bool ReadNumber(const char** text, int32_t* out) {
  const char* p = *text;
  if (*p < '0' || *p > '9') return false;
  int64_t n = 0;
  while (*p >= '0' && *p <= '9') {
    n = n * 10 + (*p - '0');
    if (n > INT32_MAX) return false;
    ++p;
  }
  *out = static_cast<int32_t>(n);
  *text = p;
  return true;
}

}  // namespace

void CPSWDevCommOption::MediaDimensionToMediumSize(long unit, long feed, long cross_feed, long* size,
                                                   long* direction) {
  if (unit != 4 || feed < 0 || cross_feed < 0 || !size || !direction) return;
  const int64_t short_side = std::min<int64_t>(feed, cross_feed);
  const int64_t long_side = std::max<int64_t>(feed, cross_feed);
  for (const MediumSize& row : kMediumSizes) {
    if (Within(row.short_side, short_side) && Within(row.long_side, long_side)) {
      *size = row.code;
      *direction = feed >= cross_feed ? 3 : 2;
      return;
    }
  }
}

void CPSWDevCommOption::ConvertMediumLevel(long unit, long maximum, long current, long* maximum_out, long* level) {
  if (unit != 8 || !maximum_out || !level) return;
  *maximum_out = maximum;
  if (current < 0 || maximum <= 0) {
    *level = -1;
    return;
  }
  // In 64 bits: a level of millions of sheets must not overflow.
  *level = static_cast<long>((static_cast<int64_t>(current) * 100 + 50) / maximum);
}

bool PSWParseVersion(const char* text, int32_t* major, int32_t* minor, int32_t* revision) {
  if (!text) return false;
  int32_t n[3] = {};
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (*p != '.') return false;
      ++p;
    }
    if (!ReadNumber(&p, &n[i])) return false;
  }
  *major = n[0];
  *minor = n[1];
  *revision = n[2];
  return true;
}

int32_t PSWMailboxBits(const char* text) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text && std::strlen(text) > static_cast<size_t>(i) ? text[i] : '\0';
    uint32_t digit = 0;
    if (c >= '1' && c <= '9')
      digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = static_cast<uint32_t>(c - 'A' + 10);
    bits = bits << 4 | digit;
  }
  return static_cast<int32_t>(bits & 0x3FF);
}

int PSWFinisherUnitOf(const char* row_oid) {
  static constexpr char kColumn[] = "1.3.6.1.2.1.43.30.1.1.9.";
  if (!row_oid || std::strncmp(row_oid, kColumn, sizeof kColumn - 1) != 0) return 0;
  const char* p = row_oid + sizeof kColumn - 1;
  // The device index arc, then the unit arc, and nothing after.
  int32_t device = 0, unit = 0;
  if (!ReadNumber(&p, &device) || *p != '.') return 0;
  ++p;
  if (!ReadNumber(&p, &unit) || *p != '\0') return 0;
  return unit >= 1 && unit <= kPSWFinisherUnits ? unit : 0;
}

bool PSWCutArcs(std::string* text, int n) {
  for (int i = 0; i < n; ++i) {
    const size_t dot = text->rfind('.');
    if (dot == std::string::npos) return false;
    text->resize(dot);
  }
  return true;
}

bool PSWPassesEnterpriseRule(const char* sys_object_id) {
  static constexpr char kEnterprises[] = "1.3.6.1.4.1.";
  if (!sys_object_id || std::strncmp(sys_object_id, kEnterprises, sizeof kEnterprises - 1) != 0) return false;
  const auto ends_with = [](const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
  };
  std::string five = sys_object_id;
  if (PSWCutArcs(&five, 5) && ends_with(five, ".297.101")) return true;
  std::string four = sys_object_id;
  return PSWCutArcs(&four, 4) && ends_with(four, ".297.93.2");
}
