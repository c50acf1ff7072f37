#pragma once
// The codes of the ALLA line code: mode codes of the two rows, run lengths,
// differences, escape codes and the separated form's tag code. They are the
// stream coder's own tables (alla/common/tables.h): its order tables 1 and
// 2, run table 1, error table 1, marker table 5 and tag table 2 are this
// line code's alphabets, so both coders read the same rows.
#include <cstdint>

// A code of up to 16 bits, first bit in the highest of its length bits.
struct ES_ALLACode {
  uint16_t bits;
  uint8_t length;
};

// Tokens in table order: literal, run tokens 1 to 5, escape.
enum ES_ALLAToken : int32_t {
  ES_ALLA_LITERAL = 0,
  ES_ALLA_RUN1 = 1,
  ES_ALLA_RUN5 = 5,
  ES_ALLA_ESCAPE = 6,
};

// Escape codes as the reader answers them.
enum ES_ALLAEscape : int32_t { ES_ALLA_SWITCH = 0, ES_ALLA_END = 1, ES_ALLA_INVALID = -1 };

inline constexpr int32_t ES_ALLA_MAX_RUN = 17057;

// The token kinds' order at the start of a page, before any switch.
inline constexpr int32_t ES_ALLA_INITIAL_KINDS[5] = {0, 2, 1, 3, 4};

// Run tags are coded only for plane widths of 1, 2, 4 or 8 bits.
inline bool ES_ALLA_TaggedWidth(int32_t w) { return w == 1 || w == 2 || w == 4 || w == 8; }

struct ES_ALLACodes {
  ES_ALLACode mode[2][7];  // by row, in token order
  ES_ALLACode difference[256];  // by difference byte; 128 in its positive form
  ES_ALLACode shortRun[674];  // lengths 1 to 673
  ES_ALLACode rowSwitch;  // the escape code after the escape token
  ES_ALLACode endCode;
  ES_ALLACode planeTag[4];  // the separated form's tag values 0 to 3
};

const ES_ALLACodes& ES_ALLA_Codes();

// Run length 1 to 17057 as its class code and extra bits (up to 20 bits).
inline uint32_t ES_ALLA_RunCode(int32_t length, int32_t* bits);
uint32_t ES_ALLA_LongRunCode(int32_t length, int32_t* bits);

// The separated form's tag code of v (0 to 3, or 20 and above); its length
// in *bits.
uint32_t ES_ALLA_PlaneTagCode(int32_t v, int32_t* bits);

// ----------------------------------------------------------------- reading

// What a prefix of up to 8 bits decodes to: the row of its group and the
// prefix's length (0: no group has this prefix).
struct ES_ALLAPrefix {
  uint8_t group;
  uint8_t length;
};

// Lookups of the first 8 bits for each alphabet, and the groups behind them.
struct ES_ALLAReadTables {
  ES_ALLAPrefix mode[2][256];
  ES_ALLAPrefix run[256];
  ES_ALLAPrefix difference[256];
  ES_ALLAPrefix escape[256];
  ES_ALLAPrefix planeTag[256];
};

const ES_ALLAReadTables& ES_ALLA_ReadTables();

// The token (ES_ALLAToken) of mode-table group g of a row.
int32_t ES_ALLA_TokenOfModeGroup(int32_t row, int32_t g);

// Group fields the reader needs after the prefix: base, sign bit, extra
// bits; a negative-only group reads as a negative value.
struct ES_ALLAGroup {
  int32_t base;
  int32_t sign;
  int32_t extra;
  int32_t negative;
};
ES_ALLAGroup ES_ALLA_RunGroup(int32_t g);
ES_ALLAGroup ES_ALLA_DifferenceGroup(int32_t g);
// The escape code of marker-table group g: switch, end or invalid.
int32_t ES_ALLA_EscapeOfGroup(int32_t g);
// The tag value (0 to 3) of tag-table group g.
int32_t ES_ALLA_PlaneTagOfGroup(int32_t g);

inline uint32_t ES_ALLA_RunCode(int32_t length, int32_t* bits) {
  if (length < 674) {
    const ES_ALLACode& c = ES_ALLA_Codes().shortRun[length];
    *bits = c.length;
    return c.bits;
  }
  return ES_ALLA_LongRunCode(length, bits);
}
