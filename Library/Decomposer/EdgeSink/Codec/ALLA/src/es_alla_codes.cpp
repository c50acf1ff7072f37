// The ALLA line code's tables, built once from the stream coder's rows.
#include "es_alla_codes.h"

#include "alla/common/tables.h"
#include "alla/encoder/huffman_enc.h"

namespace {

using alla::Group;

// Turns the stream coder's group rows into two ready-made sets: finished codes by value for
// writing, and lookups by the next eight bits for reading. Each set is built on first use and then
// shared by later callers, so writing and reading rest on the same rows. Reading takes two steps:
// a lookup gives a group's row number, and the group functions turn that number into a token, an
// escape, a tag value or the base and extra bits. Run lengths from 674 on have no finished code
// and are worked out on each call.
constexpr int32_t kRunGroups = 14;  // kRunTable1's rows in use
constexpr int32_t kDifferenceGroups = 9;

ES_ALLACode Code(const Group& row, int32_t v) {
  const alla::HuffmanEnc::Code c = alla::HuffmanEnc::code_of(row, v);
  return ES_ALLACode{uint16_t(c.bits), c.length};
}

// Rows with a prefix length of 0 are passed over as unused; the first other row whose closed range
// holds v wins.
const Group& GroupOf(const Group* rows, int32_t groups, int32_t v) {
  for (int32_t g = 0; g < groups; ++g)
    if (rows[g].prefix_length > 0 && rows[g].lowest <= v && v <= rows[g].highest) return rows[g];
  return rows[0];  // never: every table covers its alphabet
}

void BuildLookup(ES_ALLAPrefix lookup[256], const Group* rows, int32_t groups) {
  for (int32_t i = 0; i < 256; ++i) {
    // Length 0 stays in place where no prefix of up to 8 bits matches, which is how a reader tells
    // an unknown code.
    lookup[i] = ES_ALLAPrefix{0, 0};
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t n = rows[g].prefix_length;
      // The top n bits of the index must equal the prefix, so an n-bit prefix fills 2^(8 - n)
      // entries: the 3-bit prefix 5 fills 160 to 191.
      if (n > 0 && n <= 8 && (i >> (8 - n)) == rows[g].prefix) {
        lookup[i] = ES_ALLAPrefix{uint8_t(g), uint8_t(n)};
        break;
      }
    }
  }
}

const Group* ModeRows(int32_t row) { return row == 0 ? alla::kOrderTable1 : alla::kOrderTable2; }

// Order symbol of each token: run tokens 1 to 5 are symbols 0 to 4.
constexpr int32_t kSymbolOfToken[7] = {alla::kOrderLiteral, 0, 1, 2, 3, 4, alla::kOrderMarker};

ES_ALLACodes BuildCodes() {
  ES_ALLACodes c{};
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t t = 0; t < 7; ++t)
      c.mode[row][t] = Code(GroupOf(ModeRows(row), alla::kOrderGroups, kSymbolOfToken[t]), kSymbolOfToken[t]);
  for (int32_t b = 0; b < 256; ++b) {
    // Bytes above 128 stand for negative differences: 129 becomes -127 and 255 becomes -1, while
    // 128 stays positive.
    const int32_t v = b <= 128 ? b : b - 256;
    c.difference[b] = Code(GroupOf(alla::kErrorTable1, kDifferenceGroups, v), v);
  }
  // Entry 0 keeps its zero bits and zero length, since a run has at least one pixel.
  for (int32_t n = 1; n < 674; ++n) c.shortRun[n] = Code(GroupOf(alla::kRunTable1, kRunGroups, n), n);
  c.rowSwitch = Code(GroupOf(alla::kMarkerTable5, alla::kMarkerGroups, alla::kMarkerSwitch), alla::kMarkerSwitch);
  c.endCode = Code(GroupOf(alla::kMarkerTable5, alla::kMarkerGroups, alla::kMarkerEoi), alla::kMarkerEoi);
  for (int32_t v = 0; v < 4; ++v) c.planeTag[v] = Code(GroupOf(alla::kTagTable2, alla::kTagGroups, v), v);
  return c;
}

ES_ALLAReadTables BuildReadTables() {
  ES_ALLAReadTables t{};
  for (int32_t row = 0; row < 2; ++row) BuildLookup(t.mode[row], ModeRows(row), alla::kOrderGroups);
  BuildLookup(t.run, alla::kRunTable1, kRunGroups);
  BuildLookup(t.difference, alla::kErrorTable1, kDifferenceGroups);
  BuildLookup(t.escape, alla::kMarkerTable5, alla::kMarkerGroups);
  BuildLookup(t.planeTag, alla::kTagTable2, alla::kTagGroups);
  return t;
}

ES_ALLAGroup Fields(const Group& g) { return ES_ALLAGroup{g.base, g.sign, g.extra, g.highest < 0 ? 1 : 0}; }

}  // namespace

const ES_ALLACodes& ES_ALLA_Codes() {
  // A function-local static is built once, even when several threads make the first call together.
  static const ES_ALLACodes codes = BuildCodes();
  return codes;
}

const ES_ALLAReadTables& ES_ALLA_ReadTables() {
  static const ES_ALLAReadTables tables = BuildReadTables();
  return tables;
}

uint32_t ES_ALLA_LongRunCode(int32_t length, int32_t* bits) {
  const alla::HuffmanEnc::Code c = alla::HuffmanEnc::code_of(GroupOf(alla::kRunTable1, kRunGroups, length), length);
  *bits = c.length;
  return c.bits;
}

uint32_t ES_ALLA_PlaneTagCode(int32_t v, int32_t* bits) {
  if (v >= 0 && v < 4) {
    const ES_ALLACode& c = ES_ALLA_Codes().planeTag[v];
    *bits = c.length;
    return c.bits;
  }
  // Values from 20 on travel as the difference code of v - 20.
  const ES_ALLACode& c = ES_ALLA_Codes().difference[uint8_t(v - 20)];
  *bits = c.length;
  return c.bits;
}

int32_t ES_ALLA_TokenOfModeGroup(int32_t row, int32_t g) {
  // The group's lowest value serves as its symbol, so symbol 0 becomes run token 1.
  const int32_t symbol = ModeRows(row)[g].lowest;
  if (symbol == alla::kOrderLiteral) return ES_ALLA_LITERAL;
  if (symbol == alla::kOrderMarker) return ES_ALLA_ESCAPE;
  return symbol + 1;
}

ES_ALLAGroup ES_ALLA_RunGroup(int32_t g) { return Fields(alla::kRunTable1[g]); }
ES_ALLAGroup ES_ALLA_DifferenceGroup(int32_t g) { return Fields(alla::kErrorTable1[g]); }

int32_t ES_ALLA_EscapeOfGroup(int32_t g) {
  const int32_t marker = alla::kMarkerTable5[g].lowest;
  if (marker == alla::kMarkerSwitch) return ES_ALLA_SWITCH;
  if (marker == alla::kMarkerEoi) return ES_ALLA_END;
  return ES_ALLA_INVALID;
}

int32_t ES_ALLA_PlaneTagOfGroup(int32_t g) { return alla::kTagTable2[g].lowest; }
