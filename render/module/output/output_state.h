#pragma once
// The one way out of the render module for a job's bytes: the output state
// with its 2048-byte buffer, its mode (library at once, page store, dump
// file or several), the printer channel and the dump file.
#include <array>
#include <cstdint>

#include "module/output/page_store_file.h"
#include "module/output/page_table.h"
#include "velwin/win_types.h"

struct GraphicsSessionBlock;

enum OutputMode : int16_t {
  kOutputNone = 0,           // nothing is drawn, every write fails
  kOutputDirect = 1,         // library at once; bytes to the printer
  kOutputRecord = 2,         // command records into the page store
  kOutputDump = 3,           // command records into the dump file
  kOutputDirectAndDump = 4,  // both; records go to the dump file only
  kOutputDumpRaw = 5,        // raw bytes to the dump file, nothing drawn
};

// Which bytes a write carries. In mode 4 command records belong to the dump
// file alone: the printer channel carries the library's own stream, and a
// record mixed into it would corrupt the job.
enum class OutputChannel : uint8_t { kRaw, kCommands };

inline constexpr uint32_t kOutputBufferSize = 2048;

// What a failed dump-file write does, by render module: the RQTM module
// asks whether to try again (OK/Cancel); the PCL XL module reports the
// failure once (OK) and drops the bytes.
enum class DumpFailurePolicy : uint8_t { kAskRetry, kReportOnce };

// State of the page being recorded into or read from the page store.
struct PageCursor {
  int16_t state = 0;  // kCursorIdle, kCursorReading, kCursorRecording
  int32_t firstRecord = -1;
  int32_t lastRecord = -1;
  uint32_t readLimit = 0xFFFFFFFFu;
  uint32_t pageEnd = 0;
  uint32_t readPosition = 0;
};
inline constexpr int16_t kCursorIdle = 0;
inline constexpr int16_t kCursorReading = 1;
inline constexpr int16_t kCursorRecording = 2;

struct OutputState {
  OutputState() = default;
  // Closes a dump file left open and deletes a page-store file left behind.
  ~OutputState();
  OutputState(const OutputState&) = delete;
  OutputState& operator=(const OutputState&) = delete;

  int16_t mode = kOutputNone;
  // The mode a recorded page returns to: a job that also writes a dump file
  // keeps writing it after its held pages.
  int16_t modeBeforeStore = kOutputDirect;
  HANDLE printer = nullptr;
  uint16_t firstStoredPage = 0;
  uint16_t storedPageCount = 0;
  PageTable pageInfo;  // StoredPageInfo entries
  uint32_t bufferFill = 0;
  std::array<uint8_t, kOutputBufferSize> buffer{};
  PageStoreSpoolFile spool;
  HMODULE resourceLibrary = nullptr;
  HANDLE dumpFile = INVALID_HANDLE_VALUE;
  uint32_t dumpFailureMessageId = 0;
  DumpFailurePolicy dumpFailurePolicy = DumpFailurePolicy::kAskRetry;
  PageTable pageOffsets;  // PageOffsetEntry entries
  PageCursor cursor;
  GraphicsSessionBlock* session = nullptr;  // owned; ended by EndGraphicsSession
  int32_t liveBlocks = 0;
  // The channel of the next writes and of the bytes in the buffer.
  OutputChannel channel = OutputChannel::kRaw;
  OutputChannel bufferChannel = OutputChannel::kRaw;
  // Set by the PCL XL module's writers at the stream's first failed write;
  // they write nothing more until its next job output begins. The core's
  // own writers neither set nor read it.
  bool failed = false;
};

// Every operation gives 0 (or a length) on success and -1 on failure; a
// null state fails.

// Fails when the current mode is not 0..5; flushes, then sets the mode.
int SetOutputMode(OutputState* state, int16_t mode);
// The buffered bytes to the destinations of the mode; the buffer is emptied
// even when a destination failed.
int FlushOutputBuffer(OutputState* state);
// The channel for the following writes (the composer's records select
// kCommands and give back kRaw); bytes of the other channel waiting in the
// buffer are flushed first where the two go to different places.
int SetOutputChannel(OutputState* state, OutputChannel channel);

// The length, 0 for an empty block, -1 on failure or for a non-empty block
// without data.
int OutputWriteBytes(OutputState* state, uint32_t length, const void* data);
int OutputWriteWord(OutputState* state, uint32_t value);  // low 16 bits, high byte first
int OutputWriteByte(OutputState* state, uint32_t value);  // low 8 bits
int OutputWriteLong(OutputState* state, int32_t value);   // most significant byte first
int OutputWriteReal(OutputState* state, float value);     // IEEE single, most significant byte first

// Creates the dump file (replacing one), moves to its end and enters mode 3.
int OpenDumpFile(OutputState* state, const WCHAR* path);
// Flushes, enters mode 1 and closes the dump file.
int CloseDumpFile(OutputState* state);
// Ends the dump file of modes 3 and 4, flushes, forgets the printer handle
// (its owner closes the job) and enters mode 0.
int CloseOutput(OutputState* state);
// Empty page index and tables; the spool file reset with the state's
// resource library.
int InitOutputState(OutputState* state);
