#pragma once
// Plays a run of stored command records back into the graphics library:
// each two-byte command is decoded with its operands and becomes the
// library call it stands for.
#include <cstdint>
#include <vector>

struct CommandReader;
struct OutputState;

// 0 when the run ended at the end of its data (the next control record or
// the page end), -1 on an unknown or refused command, an operand that ends
// early, or a failed library call.
int CommandPlayer(OutputState* state, CommandReader* reader);

// Plays `size` bytes of command records held in memory, as CommandPlayer
// plays a stored run: 0 when all were played, -1 as above.
int PlayCommandRecords(OutputState* state, const uint8_t* records, uint32_t size);

// The spans of a span-list command ("C,"): start, end and row of each.
struct PlayerSpan {
  int16_t start;
  int16_t end;
  int16_t row;
};

// Reads `count` span triples (the first absolute, each further one relative
// to the span before it, in 16-bit arithmetic). 0, or -1 when the data end.
int ReadSpanList(CommandReader* reader, uint16_t count, std::vector<PlayerSpan>* spans);
