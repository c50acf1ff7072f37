/*
 * Holds the prefix codes for orders, runs, errors, tags and markers, and points a Huffman object
 * at the rows its parameters select. A selection only stores a pointer to constant rows, so it
 * costs nothing to repeat. An unknown number is reported and leaves the earlier rows in place,
 * which are null if none were chosen before.
 */
#include "alla/common/tables.h"

namespace alla {

// Rows: lowest, highest, base, prefix length, sign, extra bits, prefix.
const Group kOrderTable1[kOrderGroups] = {
    {5, 5, 5, 2, 0, 0, 0b10},    {0, 0, 0, 1, 0, 0, 0b0},     {1, 1, 1, 3, 0, 0, 0b110},
    {2, 2, 2, 5, 0, 0, 0b11100}, {3, 3, 3, 5, 0, 0, 0b11101}, {4, 4, 4, 5, 0, 0, 0b11110},
    {6, 6, 6, 5, 0, 0, 0b11111},
};

// Differs from table 1 in the first two rows only: here a literal takes one bit and order 0 two,
// there it is the other way round.
const Group kOrderTable2[kOrderGroups] = {
    {5, 5, 5, 1, 0, 0, 0b0},     {0, 0, 0, 2, 0, 0, 0b10},    {1, 1, 1, 3, 0, 0, 0b110},
    {2, 2, 2, 5, 0, 0, 0b11100}, {3, 3, 3, 5, 0, 0, 0b11101}, {4, 4, 4, 5, 0, 0, 0b11110},
    {6, 6, 6, 5, 0, 0, 0b11111},
};

// A run of 30 falls in 26 to 33: prefix 111000, then 30 - 26 = 4 in three bits, 100. The empty
// rows at the end have prefix length 0, which no real row has.
const Group kRunTable1[kRunGroups] = {
    {1, 1, 1, 2, 0, 0, 0b00},
    {2, 2, 2, 3, 0, 0, 0b010},
    {3, 3, 3, 3, 0, 0, 0b011},
    {4, 5, 4, 3, 0, 1, 0b100},
    {6, 9, 6, 3, 0, 2, 0b101},
    {10, 25, 10, 3, 0, 4, 0b110},
    {26, 33, 26, 6, 0, 3, 0b111000},
    {34, 41, 34, 6, 0, 3, 0b111001},
    {42, 49, 42, 6, 0, 3, 0b111010},
    {50, 65, 50, 6, 0, 4, 0b111011},
    {66, 97, 66, 6, 0, 5, 0b111100},
    {98, 161, 98, 6, 0, 6, 0b111101},
    {162, 673, 162, 6, 0, 9, 0b111110},
    {674, 17057, 674, 6, 0, 14, 0b111111},
    {},
    {},
};

// A run of 20 is 11111 followed by 20 - 17 = 3 in ten bits. The rows not written out are zero.
const Group kRunTable2[kRunGroups] = {
    {1, 1, 1, 1, 0, 0, 0b0},
    {2, 2, 2, 2, 0, 0, 0b10},
    {3, 4, 3, 3, 0, 1, 0b110},
    {5, 8, 5, 4, 0, 2, 0b1110},
    {9, 16, 9, 5, 0, 3, 0b11110},
    {17, 1040, 17, 5, 0, 10, 0b11111},
};

// Signed rows are nested, so the order of the rows matters: 2 lies in -3 to 3 and in the later
// signed rows too, but only the first fits, as 2 - 4 would be negative. For -5 the code is 100, a
// sign bit, then 5 - 4 = 1 in two bits.
const Group kErrorTable1[kErrorGroups] = {
    {0, 0, 0, 3, 0, 0, 0b000},      {1, 1, 1, 3, 0, 0, 0b001},      {-1, -1, 1, 3, 0, 0, 0b010},
    {-3, 3, 2, 3, 1, 1, 0b011},     {-7, 7, 4, 3, 1, 2, 0b100},     {-15, 15, 8, 3, 1, 3, 0b101},
    {-47, 47, 16, 3, 1, 5, 0b110},  {-79, 79, 48, 4, 1, 5, 0b1110}, {-128, 128, 80, 4, 1, 6, 0b1111},
    {},
};

const Group kErrorTable2[kErrorGroups] = {
    {0, 0, 0, 3, 0, 0, 0b000},       {-1, 1, 1, 3, 1, 0, 0b001},      {-3, 3, 2, 2, 1, 1, 0b01},
    {-5, 5, 4, 3, 1, 1, 0b100},      {-9, 9, 6, 3, 1, 2, 0b101},      {-13, 13, 10, 4, 1, 2, 0b1100},
    {-21, 21, 14, 4, 1, 3, 0b1101},  {-37, 37, 22, 4, 1, 4, 0b1110},  {-69, 69, 38, 5, 1, 5, 0b11110},
    {-128, 128, 70, 5, 1, 6, 0b11111},
};

// Short codes go to 1, 2 and the positive powers of two; 128 and -128 share one, being the same
// byte. What is left, including 0 and -4, takes the last row with 1 + 1 + 7 = 9 bits.
const Group kErrorTable3[kErrorGroups] = {
    {1, 2, 1, 3, 0, 1, 0b000},         {4, 4, 4, 4, 0, 0, 0b0010},     {8, 8, 8, 4, 0, 0, 0b0011},
    {16, 16, 16, 4, 0, 0, 0b0100},     {32, 32, 32, 4, 0, 0, 0b0101},  {64, 64, 64, 4, 0, 0, 0b0110},
    {128, 128, 128, 4, 0, 0, 0b0111},  {-128, -128, 128, 4, 0, 0, 0b0111},
    {-127, 127, 0, 1, 1, 7, 0b1},      {},
};

// A flat eight bits for any error. Negative values store |v| - 1, so -1 is 1 and seven zeros, and
// -128 is eight ones.
const Group kErrorTable4[kErrorGroups] = {
    {0, 127, 0, 1, 0, 7, 0b0},
    {-128, -1, 1, 1, 0, 7, 0b1},
};

const Group kTagTable1[kTagGroups] = {
    {0, 0, 0, 1, 0, 0, 0b0},
    {1, 1, 1, 1, 0, 0, 0b1},
};

const Group kTagTable2[kTagGroups] = {
    {0, 0, 0, 1, 0, 0, 0b0},
    {1, 1, 1, 2, 0, 0, 0b10},
    {2, 2, 2, 3, 0, 0, 0b110},
    {3, 3, 3, 3, 0, 0, 0b111},
};

const Group kTagTable3[kTagGroups] = {
    {0, 0, 0, 1, 0, 0, 0b0},     {1, 1, 1, 3, 0, 0, 0b100},   {2, 3, 2, 3, 0, 1, 0b101},
    {4, 5, 4, 3, 0, 1, 0b110},   {6, 7, 6, 3, 0, 1, 0b111},   {},
};

const Group kMarkerTable5[kMarkerGroups] = {
    {0, 0, 0, 1, 0, 0, 0b0},
    {1, 1, 1, 3, 0, 0, 0b110},
    {2, 2, 2, 3, 0, 0, 0b111},
    {3, 7, 3, 2, 0, 0, 0b10},
};

// Seven bits for each marker: 2 is 100 then 0010, and 7 is 101 then 7 - 3 = 4 as 0100.
const Group kMarkerTable6[kMarkerGroups] = {
    {0, 2, 0, 3, 0, 4, 0b100},
    {3, 7, 3, 3, 0, 4, 0b101},
};

void Huffman::set_order(int32_t table, ErrorRecord* error) {
  if (table == 1) {
    order_rows_ = kOrderTable1;
  } else if (table == 2) {
    order_rows_ = kOrderTable2;
  } else {
    report(error, kUnknownOrderTable);
    return;
  }
  // Reached for a known table only, so the number and the rows stay in step.
  order_table_ = table;
}

void Huffman::set_run(const Info& info, ErrorRecord* error) {
  if (info.run_table == 1) {
    run_rows_ = kRunTable1;
  } else if (info.run_table == 2) {
    run_rows_ = kRunTable2;
  } else {
    report(error, kUnknownRunTable);
  }
}

void Huffman::set_error(const Info& info, ErrorRecord* error) {
  switch (info.error_table) {
    case 1: error_rows_ = kErrorTable1; break;
    case 2: error_rows_ = kErrorTable2; break;
    case 3: error_rows_ = kErrorTable3; break;
    case 4: error_rows_ = kErrorTable4; break;
    default: report(error, kUnknownErrorTable); break;
  }
}

void Huffman::set_marker(const Info& info, ErrorRecord* error) {
  if (info.marker_table == 5) {
    marker_rows_ = kMarkerTable5;
  } else if (info.marker_table == 6) {
    marker_rows_ = kMarkerTable6;
  } else {
    report(error, kUnknownMarkerTable);
  }
}

void Huffman::set_tag(const Info& info, ErrorRecord* error) {
  switch (info.tag_bit) {
    // Without tag bits the rows still point at a real table rather than at null.
    case 0:
    case 1: tag_rows_ = kTagTable1; break;
    case 2: tag_rows_ = kTagTable2; break;
    case 3: tag_rows_ = kTagTable3; break;
    default: report(error, kUnknownTagTable); break;
  }
}

}  // namespace alla
