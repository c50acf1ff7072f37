// The line coder object: creation per type, stream header, tolerance
// table, worker choice, the line call and the page's end mark.
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_coder.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace {

// Creates and drives a line coder whose properties come from a constant table looked up by type
// number. Creation clears the object, fills its tolerance and reference tables, then allocates two
// work areas and an output block. The write callback must be set before the header and the lines,
// which are silently skipped without it. The worker is looked up again for each line, and
// finishing puts out the pending run before the end code. The capability mask is shared by the
// whole process and held in atomics.
struct TypeRow {
  int32_t type;
  ES_LineCoderType columns;
};

constexpr TypeRow kTypes[] = {
    {0, {ES_LINECODER_WORKER_0, 1, 1, 0, 8, 0, 8, 0}},
    {1, {ES_LINECODER_WORKER_1, 2, 2, 255, 1, 0, 16, 0}},
    {2, {ES_LINECODER_WORKER_245, 3, 4, 255, 1, 0, 24, 0}},
    {3, {ES_LINECODER_WORKER_3, 4, 4, 255, 1, 0, 32, 0}},
    {4, {ES_LINECODER_WORKER_245, 4, 4, 255, 1, -1, 24, 0}},
    {5, {ES_LINECODER_WORKER_245, 4, 4, 255, 1, +1, 24, 0}},
    {9, {ES_LINECODER_WORKER_9, 2, 2, 0, 8, 0, 8, 2}},
    {10, {ES_LINECODER_WORKER_10, 2, 2, 0, 8, 0, 8, 3}},
    {31, {ES_LINECODER_WORKER_31, 4, 4, 255, 1, 0, 32, 0}},
    {55, {ES_LINECODER_WORKER_55, 4, 4, 255, 1, 0, 32, 0}},
    {130, {ES_LINECODER_WORKER_130, 3, 4, 255, 1, 0, 24, 0}},
};

// Types whose workers need what the capabilities in these bits replace.
constexpr int32_t kCapsWithoutWideWorkers = 0x1 | 0x2 | 0x8;

// Must agree with the repeat distances in kTypes: ES_LineCoder_Prepare takes the table's value,
// while setting a distance of 0 comes back to this one.
int32_t DefaultRepeatDistance(int32_t type) { return type == 0 || type == 9 || type == 10 ? 8 : 1; }

// Capability mask: detected once, disabled by the callers.
std::once_flag capsOnce;
std::atomic<int32_t> capsDetected{0};
// Kept apart from the detected bits, so that enabling a bit can only give back what detection
// found.
std::atomic<int32_t> capsDisabled{0};

int32_t DetectCaps() {
  // None of the five probes finds its capability on this build.
  return 0;
}

int64_t WorkBytes(const ES_LineCoder* c) {
  // Computed in 64 bits so that a large width cannot wrap before ES_LineCoder_Create compares the
  // size with the 32-bit limit.
  return 2 * (int64_t(c->width) + ES_LINECODER_LINE_EXTRA) * c->workBytes;
}

// Also serves half-built coders, since std::free accepts null. Only ownOut is released; a lent
// window stays with its lender.
void Free(ES_LineCoder* c) {
  std::free(c->workA);
  std::free(c->workB);
  std::free(c->ownOut);
  std::free(c);
}

// Gives the smaller of base, clamped to 0..255, and q / 8 / k; k of 0 takes base and so avoids the
// division. With q 600 and base 20, k 3 allows 25 and gives 20, while k 5 gives 15.
uint8_t Tolerance(int32_t q, int32_t k, int32_t base) {
  if (base < 0) base = 0;
  if (base > 255) base = 255;
  if (k == 0) return uint8_t(base);
  const int32_t byLength = (q / 8) / k;
  return uint8_t(byLength < base ? byLength : base);
}

}  // namespace

bool ES_LineCoder_GetType(int32_t type, ES_LineCoderType* out) {
  for (const TypeRow& row : kTypes)
    if (row.type == type) {
      if (out) *out = row.columns;
      return true;
    }
  return false;
}

// Null has three causes: an unknown type, a capability bit that rules out the wide types, or a
// family with no worker in the table.
ES_LineCoderWorker ES_LineCoder_GetWorker(int32_t type, int32_t caps) {
  ES_LineCoderType t;
  if (!ES_LineCoder_GetType(type, &t)) return nullptr;
  const bool narrow = type == 0 || type == 9 || type == 10;
  if (!narrow && (caps & kCapsWithoutWideWorkers)) return nullptr;
  return ES_LineCoder_Workers[t.family];
}

int32_t ES_LineCoder_Prepare(ES_LineCoder* c, int32_t width, int32_t height, int32_t quality, int32_t type) {
  ES_LineCoderType t;
  if (!c || width < 0 || height < 0 || !ES_LineCoder_GetType(type, &t)) return -1;
  // Clears the pointers without freeing them, so the coder must not own any blocks yet.
  std::memset(c, 0, sizeof *c);
  c->width = width;
  c->height = height;
  c->quality = quality;
  c->type = type;
  c->direction = t.direction;
  c->inBytes = t.inBytes;
  c->workBytes = t.workBytes;
  c->fill = t.fill;
  c->repeatDistance = t.repeatDistance;
  c->codes = &ES_ALLA_Codes();
  ES_LineCoder_ResetReferences(c);
  // Fills the tolerance table at once from c->quality, so it must come after that field is set.
  ES_LineCoder_SetToleranceFunction(c, nullptr, nullptr);
  return 0;
}

ES_LineCoder* ES_LineCoder_Create(int32_t width, int32_t height, int32_t quality, int32_t type) {
  if (!ES_LineCoder_GetWorker(type, ES_CodecCaps_Get())) return nullptr;
  auto* c = static_cast<ES_LineCoder*>(std::calloc(1, sizeof(ES_LineCoder)));
  if (!c) return nullptr;
  if (ES_LineCoder_Prepare(c, width, height, quality, type) != 0) {
    Free(c);
    return nullptr;
  }
  const int64_t work = WorkBytes(c);
  if (work > std::numeric_limits<int32_t>::max()) {
    Free(c);
    return nullptr;
  }
  c->workA = static_cast<uint8_t*>(std::malloc(size_t(work)));
  c->workB = static_cast<uint8_t*>(std::calloc(size_t(work), 1));
  c->ownOut = static_cast<uint8_t*>(std::malloc(ES_LINECODER_OUT_SIZE));
  if (!c->workA || !c->workB || !c->ownOut) {
    Free(c);
    return nullptr;
  }
  std::memset(c->workA, c->fill, size_t(work));
  c->out = c->ownOut;
  c->outCapacity = ES_LINECODER_OUT_SIZE;
  return c;
}

void ES_LineCoder_Destroy(ES_LineCoder* c) {
  if (c) Free(c);
}

void ES_LineCoder_SetOutput(ES_LineCoder* c, ES_LineCoderWrite write, void* data) {
  if (!c) return;
  c->write = write;
  c->writeData = data;
}

void ES_LineCoder_LendOutput(ES_LineCoder* c, uint8_t* out, int32_t outCount, int32_t capacity) {
  if (!c) return;
  c->out = out;
  c->outCount = outCount;
  // A null window gets no room, so the next byte stored marks overflow instead of being written
  // through null.
  c->outCapacity = out ? capacity : 0;
}

// Sends the word high byte first, straight to the callback; it therefore goes ahead of coded bytes
// still waiting in out.
int32_t ES_LineCoder_WriteWord(ES_LineCoder* c, int32_t value) {
  if (!c || !c->write) return -1;
  const uint32_t v = uint32_t(value);
  const uint8_t bytes[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  c->write(bytes, 4, c->writeData);
  return 0;
}

void ES_LineCoder_WriteHeader(ES_LineCoder* c) {
  ES_LineCoderType t;
  if (!c || !c->write || !ES_LineCoder_GetType(c->type, &t)) return;
  ES_LineCoder_WriteWord(c, int32_t(0xC2C0CFBAu));
  ES_LineCoder_WriteWord(c, c->width);
  ES_LineCoder_WriteWord(c, c->height);
  // A header mode of 2 with 8 bits gives 0x4208.
  ES_LineCoder_WriteWord(c, ((0x40 | t.headerMode) << 8) | t.headerBits);
}

// Values are cut to 0..32 and 0 stands for the type's default: -5 gives the default, 40 gives 32.
// The answer is the distance now in force.
int32_t ES_LineCoder_SetRepeatDistance(ES_LineCoder* c, int32_t value) {
  if (!c) return -1;
  if (value < 0) value = 0;
  if (value > 32) value = 32;
  c->repeatDistance = value == 0 ? DefaultRepeatDistance(c->type) : value;
  return c->repeatDistance;
}

void ES_LineCoder_FillToleranceTable(ES_LineCoder* c) {
  if (!c) return;
  const ES_LineCoderTolerance f = c->toleranceFunction ? c->toleranceFunction : ES_LineCoder_DefaultTolerance;
  uint8_t table[64];
  // Computed aside: the table function reads the table it refills.
  for (int32_t k = 0; k < 64; ++k) table[k] = f(c->quality, k, c->toleranceData);
  std::memcpy(c->tolerance, table, sizeof table);
}

void ES_LineCoder_SetToleranceFunction(ES_LineCoder* c, ES_LineCoderTolerance function, void* data) {
  if (!c) return;
  c->toleranceFunction = function ? function : ES_LineCoder_DefaultTolerance;
  c->toleranceData = data;
  ES_LineCoder_FillToleranceTable(c);
}

void ES_LineCoder_SetToleranceTable(ES_LineCoder* c, const uint8_t table[64]) {
  if (!c || !table) return;
  std::memcpy(c->tolerance, table, 64);
  c->toleranceFunction = ES_LineCoder_TableTolerance;
  // Points the table function at this coder, so a later refill reproduces the same table. A
  // bytewise copy of the coder would still read the original's table.
  c->toleranceData = c;
}

// Puts the references back in their first order. The order and positions arrays describe the same
// ranking from both sides and must change together.
void ES_LineCoder_ResetReferences(ES_LineCoder* c) {
  if (!c) return;
  for (int32_t i = 0; i < 5; ++i) {
    c->references[i].id = i;
    c->order[i] = &c->references[i];
    c->positions[i] = i;
  }
}

// Lines beyond the height are ignored without a report. A changed capability mask takes effect
// from the next line on.
void ES_LineCoder_EncodeLine(ES_LineCoder* c, const uint8_t* line) {
  if (!c || !line || c->linesCoded >= c->height || !c->write) return;
  const ES_LineCoderWorker worker = ES_LineCoder_GetWorker(c->type, ES_CodecCaps_Get());
  if (worker) worker(c, line);
}

void ES_LineCoder_FlushOutput(ES_LineCoder* c) {
  if (!c || !c->write) return;
  c->write(c->out, c->outCount, c->writeData);
  c->outCount = 0;
}

void ES_LineCoder_Finish(ES_LineCoder* c) {
  if (!c) return;
  // The open run has to precede the end code. Since runLength is not cleared, a second call would
  // write the run again.
  if (c->runLength > 0) ES_LineCode_PutRun(c, c->runReference, c->runLength);
  ES_LineCode_PutEnd(c);
  if (c->outCount > 0 && c->write) {
    c->write(c->out, c->outCount, c->writeData);
    c->outCount = 0;
  }
}

// ------------------------------------------------------------ tolerance

uint8_t ES_LineCoder_DefaultTolerance(int32_t q, int32_t k, void*) {
  // For q of 0 or less, -q is a run limit: q -4 gives 255 for k 0 to 3 and 0 from 4 on.
  if (q <= 0) return k < -q ? 255 : 0;
  // The two formulas meet at 600, where both give 20. With q 300 the base is 10, so k 2 gives 10
  // and k 5 gives 37 / 5 = 7.
  return Tolerance(q, k, q < 600 ? (20 * q + 300) / 600 : q / 150 + 16);
}

// Differs from the default only for q from 1 to 599, where the base starts at 16: q 300 gives 18
// instead of 10.
uint8_t ES_LineCoder_LinearTolerance(int32_t q, int32_t k, void*) {
  if (q <= 0) return k < -q ? 255 : 0;
  return Tolerance(q, k, q / 150 + 16);
}

uint8_t ES_LineCoder_TableTolerance(int32_t, int32_t k, void* data) {
  if (!data || k < 0 || k > 63) return 0;
  return static_cast<const ES_LineCoder*>(data)->tolerance[k];
}

// ------------------------------------------------------------ capabilities

void ES_CodecCaps_Init() {
  std::call_once(capsOnce, [] { capsDetected = DetectCaps(); });
}

int32_t ES_CodecCaps_Get() {
  ES_CodecCaps_Init();
  // Detection is run on demand, so callers need not initialise first.
  return capsDetected & ~capsDisabled;
}

void ES_CodecCaps_Enable(int32_t bits) { capsDisabled &= ~bits; }

void ES_CodecCaps_Disable(int32_t bits) { capsDisabled |= bits; }
