#pragma once
// Reads a stored page's command records back through a 1024-byte buffer;
// large blocks go straight into their destination.
#include <cstdint>

struct OutputState;

inline constexpr uint16_t kCommandChunkSize = 1024;
inline constexpr int32_t kReaderReadError = -1;
inline constexpr int32_t kReaderEndOfData = -2;

struct CommandReader {
  uint8_t* buffer = nullptr;
  uint32_t bufferSize = 0;
  uint32_t fill = 0;
  uint32_t position = 0;
  OutputState* state = nullptr;
  uint16_t chunkSize = kCommandChunkSize;
  int32_t endStatus = 0;
};

// Each gives 0, or -1 when the data ends or a read fails (see endStatus).
int RefillCommandReader(CommandReader* reader);
int ReadCommandByte(CommandReader* reader, uint8_t* value);
int ReadCommandWord(CommandReader* reader, uint16_t* value);
int ReadCommandLong(CommandReader* reader, uint32_t* value);
int ReadCommandColour(CommandReader* reader, uint32_t* value);  // R, G, B -> 0x00RRGGBB
int ReadCommandGray(CommandReader* reader, uint32_t* value);    // g -> g * 0x010101
int ReadCommandBytes(CommandReader* reader, void* buffer, uint32_t length);
// The byte count read (-1 on failure); the value through `value`.
int ReadCommandVarInt(CommandReader* reader, int32_t* value);
int ReadCommandVarTriple(CommandReader* reader, int16_t* a, int16_t* b, int16_t* c);
