// Parameter record of the alla stream coder, with the error record and the
// allocator that every coder object shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace alla {

// int (buffer, bytes, data): code or image bytes in or out; answers the count.
using Callback = int (*)(unsigned char* buffer, int bytes, void* data);

enum ErrorCode : int32_t {
  kNoError = -1,
  kOutBadPattern = 10,
  kOutBadBytes = 11,
  kInBadPattern = 20,
  kInBadBytes = 21,
  kDecBadMarkerPosition = 30,
  kDecMarkerBadAlloc = 31,
  kDecEarlyEoi = 32,
  kDecUnknownMarker = 33,
  kDecNoEoi = 34,
  kDecBadAlloc = 35,
  kEncUnknownComponent = 40,
  kEncCpyMidline = 41,
  kEncFilMidline = 42,
  kEncBadMarker = 43,
  kEncBadInsertMarker = 44,
  kEncBadTerminator = 45,
  kEncBadAlloc = 46,
  kHuffUndefinedSymbol = 90,
  kUnknownOrderTable = 100,
  kUnknownRunTable = 101,
  kUnknownErrorTable = 102,
  kUnknownMarkerTable = 103,
  kUnknownTagTable = 104,
  kBadDiffer = 110,
  kBadIhdr = 111,
  kBadAprm = 112,
  kBadBprm = 113,
  kNoImageBit = 114,
  kRefererNotConstructed = 120,
  kBufferBadAlloc = 130,
  kHuffUndefinedCode = 150,
  kCoreBadAlloc = 160,
  kFlushBadBytes = 171,
  kWriteByteBadBytes = 180,
  kReadNoBytes = 181,
  kReadOneByteLeft = 182,
  kRucDefinedDoubly = 190,
  kRefererNotInUse = 200,
};

// The message stored with a code; null for a code the coder never sets.
const char* error_message(int32_t code);

struct ErrorRecord {
  const char* message = nullptr;
  int32_t code = kNoError;

  void clear() {
    message = nullptr;
    code = kNoError;
  }
  void set(const char* text, int32_t number) {
    message = text;
    code = number;
  }
  bool failed() const { return code != kNoError; }
};

// A null record counts as one without error.
inline bool failed(const ErrorRecord* error) { return error && error->failed(); }
void report(ErrorRecord* error, int32_t code);

struct Allocator {
  void* (*alloc)(size_t size, void* alloc_data) = nullptr;
  void* alloc_data = nullptr;
  void (*release)(void* block, void* release_data) = nullptr;
  void* release_data = nullptr;

  void clear() { *this = Allocator{}; }
  void set(void* (*a)(size_t, void*), void* a_data, void (*r)(void*, void*), void* r_data) {
    alloc = a;
    alloc_data = a_data;
    release = r;
    release_data = r_data;
  }
};

// Null record or null function: the C heap.
void* allocate(const Allocator* allocator, size_t size);
void release(const Allocator* allocator, void* block);

template <class T, class... Args>
T* create(const Allocator* allocator, Args&&... args) {
  void* block = allocate(allocator, sizeof(T));
  if (!block) return nullptr;
  return new (block) T(std::forward<Args>(args)...);
}

template <class T>
void destroy(const Allocator* allocator, T* object) {
  if (!object) return;
  object->~T();
  release(allocator, object);
}

// Ends an object made by create() through the allocator that made it.
struct AllocatorDelete {
  const Allocator* allocator = nullptr;
  template <class T>
  void operator()(T* object) const {
    destroy(allocator, object);
  }
};

// An object made by create() and owned: destroyed through its allocator.
template <class T>
using Allocated = std::unique_ptr<T, AllocatorDelete>;

template <class T, class... Args>
Allocated<T> make_allocated(const Allocator* allocator, Args&&... args) {
  return Allocated<T>(create<T>(allocator, std::forward<Args>(args)...), AllocatorDelete{allocator});
}

// The coding parameters as one block (set_aprm).
struct Aprm {
  int32_t max_run = 0;
  int32_t referers[5] = {1, 129, 128, 130, 131};
  int32_t differer = 0;
  int32_t differ_type = 1;
  int32_t tag_differ_type = 2;
  int32_t run_table = 1;
  int32_t error_table = 1;
  int32_t marker_table = 6;
  uint8_t init_tag = 0;
  uint8_t init_colour = 0;
};

// The sampling parameters as one block (set_bprm).
struct Bprm {
  int32_t h_sampling = 1;
  int32_t v_sampling = 1;
  int32_t sample_pattern = 0;
  int32_t colour_conversion = 0;
};

class Info {
 public:
  Info();

  Callback callback_in = nullptr;
  void* callback_in_data[5] = {};
  Callback callback_out = nullptr;
  void* callback_out_data[5] = {};
  int32_t bytes_per_unit = 0;
  int32_t storage_per_unit = 0;
  int32_t units_per_line = 0;
  int32_t bytes_per_line = 0;
  int32_t table_sizes[5] = {};  // order, run, error, marker, tag
  int32_t margin_left_bytes = 0;
  int32_t margin_bytes = 0;
  int32_t pixel_bytes = 0;
  int32_t pixel_bytes_per_line = 0;
  int32_t code_buffer_bytes = 0;
  uint8_t five_streams = 0;
  // IHDR
  int32_t width = 0;
  int32_t height = 0;
  int32_t image_bit = 0;
  int32_t tag_bit = 0;
  int32_t tag_first = 0;
  int32_t ihdr_option = 0;
  // APRM
  int32_t max_run = 0;
  int32_t referers[5] = {1, 129, 128, 130, 131};
  int32_t differer = 0;
  int32_t differ_type = 1;
  int32_t tag_differ_type = 2;
  int32_t run_table = 1;
  int32_t error_table = 1;
  int32_t marker_table = 6;
  uint8_t init_tag = 0;
  uint8_t init_colour = 0;
  // BPRM
  int32_t h_sampling = 1;
  int32_t v_sampling = 1;
  int32_t sample_pattern = 0;
  int32_t colour_conversion = 0;
  Allocator* allocator = nullptr;
  ErrorRecord* error = nullptr;

  void set_image(int32_t w, int32_t h, int32_t bits);
  void set_tag_format(int32_t bits, int32_t first);
  void set_ihdr_option(int32_t value) { ihdr_option = value; }
  void set_coding(int32_t run, int32_t err, int32_t marker);
  void set_referers(const int32_t list[5]);
  void set_differ(int32_t index);
  void set_init_value(uint8_t value) { init_colour = init_tag = value; }
  void set_init_values(uint8_t colour, uint8_t tag) {
    init_colour = colour;
    init_tag = tag;
  }
  void set_max_run(int32_t n) { max_run = n; }
  void set_differ_types(int32_t colour, int32_t tag) {
    differ_type = colour;
    tag_differ_type = tag;
  }
  void set_sampling(int32_t h, int32_t v) {
    h_sampling = h;
    v_sampling = v;
  }
  void set_sample_pattern(int32_t pattern) { sample_pattern = pattern; }
  void set_colour_conversion(int32_t kind) { colour_conversion = kind; }
  void set_aprm(const Aprm& block);
  void set_bprm(const Bprm& block);
  Aprm aprm() const;
  Bprm bprm() const;
  void set_default_code_buffer() { code_buffer_bytes = 1024; }
  void enable_markers() { marker_table = 6; }
  void enable_marker(int32_t m) {
    if (m >= 3 && m <= 7) marker_table = 6;
  }
  void set_five_streams() { five_streams = 1; }
  void set_callbacks(Callback in, void* in_data, Callback out, void* out_data);
  void set_stream_callbacks(Callback in, void* const in_data[5], Callback out, void* const out_data[5]);
  void set_allocator(Allocator* a) { allocator = a; }
  void set_error_record(ErrorRecord* e) { error = e; }
  void set_v1_default();
  void set_v1_default_for_depth(bool flag);
  void set_v1_preset(int32_t kind, int32_t reference);
  void normalize_alla_info();
  static const char* version() { return "2.4.2"; }

  int32_t compute_bytes_per_unit() const;
  int32_t compute_units_per_line() const;
  int32_t compute_pixel_bytes() const;
  int32_t compute_pixel_bytes_per_line() const;

  // Entries of referers up to the first 255 (at most five).
  int32_t referer_count() const;
  int32_t streams() const { return five_streams ? 5 : 1; }
  int32_t colour_bytes() const { return tag_bit ? bytes_per_unit - 1 : bytes_per_unit; }
  // Offset of colour byte 0 within a unit, and of the tag byte.
  int32_t colour_offset() const { return tag_bit && tag_first ? 1 : 0; }
  int32_t tag_offset() const { return tag_first ? 0 : bytes_per_unit - 1; }
};

constexpr int32_t kMarginUnitsLeft = 32;
constexpr int32_t kMarginUnits = 35;
constexpr int32_t kCodeBufferBytes = 1024;

}  // namespace alla
