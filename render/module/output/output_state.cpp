// The output state's buffer, its destinations by mode and the dump file.
#include "module/output/output_state.h"

#include <bit>
#include <cstring>

#include "module/context/raw_channel.h"
#include "module/graphics/graphics_session.h"
#include "module/output/write_retry.h"
#include "velwin/access.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/window.h"

namespace {

constexpr UINT kDumpFailureCaption = 4115;
constexpr UINT kDumpFailureReportCaption = 4121;

// A range test, so it relies on the mode values lying in order between these two.
bool ValidMode(int16_t mode) { return mode >= kOutputNone && mode <= kOutputDumpRaw; }

// With both destinations in use, the printer gets the raw channel alone while the dump gets both
// channels.
bool ToPrinter(int16_t mode, OutputChannel channel) {
  return mode == kOutputDirect || (mode == kOutputDirectAndDump && channel == OutputChannel::kRaw);
}
bool ToDump(int16_t mode) { return mode == kOutputDump || mode == kOutputDirectAndDump || mode == kOutputDumpRaw; }

// The dump-file question: OK to try again, Cancel to stop.
bool AskRetryDumpWrite(const OutputState& state) {
  WCHAR text[512] = {};
  WCHAR caption[256] = {};
  // Without a resource library the box still appears, with empty text and caption.
  if (state.resourceLibrary != nullptr) {
    LoadStringW(state.resourceLibrary, state.dumpFailureMessageId, text, 512);
    LoadStringW(state.resourceLibrary, kDumpFailureCaption, caption, 256);
  }
  return MessageBoxW(GetActiveWindow(), text, caption, MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND) == IDOK;
}

// The failure reported once, for the modules that do not retry.
void ReportDumpWriteFailure(const OutputState& state) {
  WCHAR text[256] = {};
  WCHAR caption[256] = {};
  if (state.resourceLibrary != nullptr) {
    LoadStringW(state.resourceLibrary, state.dumpFailureMessageId, text, 256);
    LoadStringW(state.resourceLibrary, kDumpFailureReportCaption, caption, 256);
  }
  MessageBoxW(GetActiveWindow(), text, caption, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

// Writes the whole block to the dump file, asking after a failed write as
// often as output/write_retry.h allows; under the report-once policy a short write, or a dump file that is
// not open, is reported and fails. Without an open dump file nothing can
// succeed, so nothing is asked.
int WriteDump(const OutputState& state, const uint8_t* data, uint32_t length) {
  // One attempt under this policy, and an empty block succeeds even with no dump file open.
  if (state.dumpFailurePolicy == DumpFailurePolicy::kReportOnce) {
    DWORD written = 0;
    if (length == 0) return 0;
    if (state.dumpFile != INVALID_HANDLE_VALUE && WriteFile(state.dumpFile, data, length, &written, nullptr) &&
        written == length)
      return 0;
    ReportDumpWriteFailure(state);
    return -1;
  }
  if (state.dumpFile == INVALID_HANDLE_VALUE) return -1;
  int retries = 0;
  while (length > 0) {
    DWORD written = 0;
    const BOOL ok = WriteFile(state.dumpFile, data, length, &written, nullptr);
    // Keeps the unsigned length from wrapping below zero in the subtraction.
    if (written > length) written = length;
    data += written;
    length -= written;
    if (length == 0) break;
    // Progress needs no question: if 60 of 100 bytes went out, the loop goes on with the other 40.
    // The retry count runs over the whole block and is not reset by progress.
    if (ok && written > 0) continue;
    // Taken before the message box, whose own calls can change the last error. A write that
    // succeeds but moves no bytes counts as a full disk.
    const DWORD error = ok ? ERROR_DISK_FULL : GetLastError();
    if (!MayRetryWrite(retries) || !AskRetryDumpWrite(state)) return velwin::Fail(error, -1);
    ++retries;
  }
  return 0;
}

int WritePrinter(const OutputState& state, const uint8_t* data, uint32_t length) {
  if (state.printer == nullptr) return -1;
  DWORD written = 0;
  // A short write fails as a whole; unlike the dump, the printer gets no second attempt here.
  if (!WritePrinterChunked(state.printer, data, length, &written) || written < length) return -1;
  return 0;
}

// The block to every destination of the mode for bytes of `channel`.
int WriteThrough(OutputState* state, const uint8_t* data, uint32_t length, OutputChannel channel) {
  // Recording goes to the spool file alone. Otherwise a printer failure does not keep the block
  // from the dump, so -1 can mean that one of the two destinations has it.
  int result = 0;
  if (state->mode == kOutputRecord) {
    if (AppendToSpoolFile(&state->spool, length, data) != 0) result = -1;
    return result;
  }
  if (ToPrinter(state->mode, channel) && WritePrinter(*state, data, length) != 0) result = -1;
  if (ToDump(state->mode) && WriteDump(*state, data, length) != 0) result = -1;
  return result;
}

// Appends `length` bytes, through the buffer when they fit.
int Append(OutputState* state, const uint8_t* data, uint32_t length) {
  // A failed flush does not stop the new bytes: they are still buffered or written, and -1 reports
  // the loss of the earlier ones.
  if (state == nullptr || state->mode == kOutputNone) return -1;
  int result = 0;
  // In mode 4 the two channels go to different places: never one buffer.
  if (state->bufferFill > 0 && state->bufferChannel != state->channel && state->mode == kOutputDirectAndDump)
    result = FlushOutputBuffer(state);
  // The tag is set when the buffer starts filling, and the flush uses it instead of the current
  // channel. In the other modes both channels share their destinations, so mixing them in one
  // buffer changes nothing.
  if (state->bufferFill == 0) state->bufferChannel = state->channel;
  // OutputWriteBytes limits length to 0x7FFFFFFF, which keeps this sum from wrapping.
  if (state->bufferFill + length <= kOutputBufferSize) {
    if (length > 0) std::memcpy(state->buffer.data() + state->bufferFill, data, length);
    state->bufferFill += length;
    return result;
  }
  // The buffered bytes go out first to keep the order; the new block then bypasses the buffer,
  // even if it would now fit.
  if (FlushOutputBuffer(state) != 0) result = -1;
  if (WriteThrough(state, data, length, state->channel) != 0) result = -1;
  return result;
}

}  // namespace

// The session is ended while the dump and spool files are still open. The spool file is deleted,
// the dump file only closed.
OutputState::~OutputState() {
  EndGraphicsSession(this);
  if (dumpFile != INVALID_HANDLE_VALUE) CloseHandle(dumpFile);
  if (spool.file != INVALID_HANDLE_VALUE) DeleteSpoolFile(&spool);
}

// Buffered bytes are flushed under the old mode, since they belong to its destinations. The mode
// changes even when that flush fails; -1 then tells of the lost bytes.
int SetOutputMode(OutputState* state, int16_t mode) {
  if (state == nullptr || !ValidMode(state->mode)) return -1;
  // Leaving mode 0 has nothing to flush (no write succeeds there).
  const int result = state->bufferFill > 0 ? FlushOutputBuffer(state) : 0;
  state->mode = mode;
  return result;
}

// Needs no flush: bytes already buffered keep the channel they were tagged with, and Append
// separates the two where it matters.
int SetOutputChannel(OutputState* state, OutputChannel channel) {
  if (state == nullptr) return -1;
  state->channel = channel;
  return 0;
}

int FlushOutputBuffer(OutputState* state) {
  if (state == nullptr) return -1;
  // No destination exists in this mode, so whatever is buffered is discarded and the call fails.
  if (state->mode == kOutputNone) {
    state->bufferFill = 0;
    return -1;
  }
  if (state->bufferFill == 0) return 0;
  const uint32_t fill = state->bufferFill;
  state->bufferFill = 0;  // bytes that could not be written are dropped
  return WriteThrough(state, state->buffer.data(), fill, state->bufferChannel);
}

int OutputWriteBytes(OutputState* state, uint32_t length, const void* data) {
  if (state == nullptr || state->mode == kOutputNone) return -1;
  if (length == 0) return 0;
  // The count is returned as an int, so a larger length could not be reported.
  if (data == nullptr || length > 0x7FFFFFFFu) return -1;
  return Append(state, static_cast<const uint8_t*>(data), length) == 0 ? static_cast<int>(length) : -1;
}

// Writes the low 16 bits, high byte first: 0x12345 goes out as 23 45.
int OutputWriteWord(OutputState* state, uint32_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return Append(state, bytes, 2);
}

int OutputWriteByte(OutputState* state, uint32_t value) {
  const uint8_t byte = static_cast<uint8_t>(value);
  return Append(state, &byte, 1);
}

// High byte first, shifted as unsigned so that the sign does not matter: -2 goes out as FF FF FF
// FE.
int OutputWriteLong(OutputState* state, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  return Append(state, bytes, 4);
}

// Sends the bit pattern of the float, not a converted number: 1.0f goes out as 3F 80 00 00.
int OutputWriteReal(OutputState* state, float value) {
  return OutputWriteLong(state, static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

// An existing file at the path is emptied, and the share mode of 0 keeps others from opening it
// meanwhile.
int OpenDumpFile(OutputState* state, const WCHAR* path) {
  if (state == nullptr || path == nullptr) return -1;
  state->dumpFile =
      CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (state->dumpFile == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER zero{};
  if (!SetFilePointerEx(state->dumpFile, zero, nullptr, FILE_END)) {
    CloseHandle(state->dumpFile);
    state->dumpFile = INVALID_HANDLE_VALUE;
    return -1;
  }
  // Bytes buffered before this still go to the earlier mode's destinations. If that flush fails
  // the result is -1, yet the file is open and the dump mode set.
  return SetOutputMode(state, kOutputDump);
}

// Flushes while the dump is still a destination, then leaves the state in direct mode, also when
// no dump file was open and the result is -1.
int CloseDumpFile(OutputState* state) {
  if (state == nullptr) return -1;
  int result = FlushOutputBuffer(state);
  LARGE_INTEGER zero{};
  if (state->dumpFile != INVALID_HANDLE_VALUE && !SetFilePointerEx(state->dumpFile, zero, nullptr, FILE_END))
    result = -1;
  if (SetOutputMode(state, kOutputDirect) != 0) result = -1;
  if (state->dumpFile == INVALID_HANDLE_VALUE) return -1;
  const BOOL closed = CloseHandle(state->dumpFile);
  state->dumpFile = INVALID_HANDLE_VALUE;
  return closed ? result : -1;
}

int CloseOutput(OutputState* state) {
  if (state == nullptr) return -1;
  if (state->mode == kOutputDump) {
    CloseDumpFile(state);
  } else if (state->mode == kOutputDirectAndDump) {
    // Flushed under the combined mode, so the last bytes still reach both destinations before the
    // dump is closed.
    FlushOutputBuffer(state);
    SetOutputMode(state, kOutputDirect);
    CloseDumpFile(state);
  }
  // Only this flush decides the result; failures while closing the dump above are not passed on.
  // In kOutputDumpRaw the file stays open until the destructor closes it.
  const int result = FlushOutputBuffer(state);
  if (state->printer == nullptr) return -1;
  // The printer handle is let go, not closed, and with the mode at kOutputNone later writes fail.
  state->printer = nullptr;
  state->mode = kOutputNone;
  return result;
}

// Resets the stored pages and the spool, not the mode, buffer or printer. resourceLibrary has to
// be set beforehand, as the spool file receives it here.
int InitOutputState(OutputState* state) {
  if (state == nullptr) return -1;
  state->firstStoredPage = 0;
  state->storedPageCount = 0;
  FreePageTable(&state->pageInfo);
  FreePageTable(&state->pageOffsets);
  return InitSpoolFile(&state->spool, state->resourceLibrary, 0);
}
