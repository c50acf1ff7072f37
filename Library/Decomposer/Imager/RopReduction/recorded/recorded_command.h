#pragma once
// Recorded commands: while a ROP run is held back, every command that
// reaches the ROP-reduction filter becomes a small reference-counted record
// with its code, kind, size estimate and operands, and three callbacks
// (compare, replay into a command filter, destroy). Sequences, drawing
// states, storages, checks and converters all share these records.
//
// The imager context stands for the job: its memory gives the heap every
// record and buffer comes from, its log takes the reports.
#include <cstdint>

#include "Imager/src/commands/img_command_filter.h"

// Two-letter drawing codes, as the render module writes them in its page
// recording.
using IMG_CommandCode = uint16_t;
inline constexpr IMG_CommandCode IMG_CODE_DRAW_LINE = 0x4341;
inline constexpr IMG_CommandCode IMG_CODE_DRAW_SCANLINE = 0x432C;
inline constexpr IMG_CommandCode IMG_CODE_DRAW_RECTANGLE = 0x4347;
inline constexpr IMG_CommandCode IMG_CODE_DRAW_RECTANGLE_SET = 0x434F;
inline constexpr IMG_CommandCode IMG_CODE_CIRCLE = 0x4362;
inline constexpr IMG_CommandCode IMG_CODE_ELLIPSE = 0x4363;
inline constexpr IMG_CommandCode IMG_CODE_BEZIER = 0x4366;
inline constexpr IMG_CommandCode IMG_CODE_ROUND_RECTANGLE = 0x4368;
inline constexpr IMG_CommandCode IMG_CODE_DRAW_IMAGE = 0x4371;
inline constexpr IMG_CommandCode IMG_CODE_DRAW_IMAGE_MASK = 0x4370;
inline constexpr IMG_CommandCode IMG_CODE_INIT_PATH = 0x4241;
inline constexpr IMG_CommandCode IMG_CODE_MOVE_POINT = 0x4262;
inline constexpr IMG_CommandCode IMG_CODE_ADD_RECTANGLE_PATH = 0x4276;
inline constexpr IMG_CommandCode IMG_CODE_ADD_LINE_PATH = 0x4270;
inline constexpr IMG_CommandCode IMG_CODE_CLOSE_PATH = 0x4243;
inline constexpr IMG_CommandCode IMG_CODE_DRAW_PATH = 0x4244;
inline constexpr IMG_CommandCode IMG_CODE_CLIP_PATH = 0x4143;
inline constexpr IMG_CommandCode IMG_CODE_INIT_CLIP = 0x4152;
inline constexpr IMG_CommandCode IMG_CODE_SET_RECTANGLE_CLIP = 0x4142;
inline constexpr IMG_CommandCode IMG_CODE_SET_FILL_RULE = 0x414A;
inline constexpr IMG_CommandCode IMG_CODE_SET_DRAW_MODE = 0x414B;
inline constexpr IMG_CommandCode IMG_CODE_SET_STROKE_WIDTH = 0x4144;
inline constexpr IMG_CommandCode IMG_CODE_SET_CAP_STYLE = 0x4145;
inline constexpr IMG_CommandCode IMG_CODE_SET_JOIN_STYLE = 0x4146;
inline constexpr IMG_CommandCode IMG_CODE_SET_MITER_LIMIT = 0x4147;
inline constexpr IMG_CommandCode IMG_CODE_SET_LINE_STYLE = 0x4168;
inline constexpr IMG_CommandCode IMG_CODE_SET_MATRIX = 0x4161;
inline constexpr IMG_CommandCode IMG_CODE_SET_SOLID_COLOR = 0x414D;
inline constexpr IMG_CommandCode IMG_CODE_SET_HATCH_PATTERN = 0x414E;
inline constexpr IMG_CommandCode IMG_CODE_SET_MASK_PATTERN = 0x414F;
inline constexpr IMG_CommandCode IMG_CODE_SET_RASTER_PATTERN = 0x4150;

// Kind bits. A valid kind has bit 2 or bit 4 set, or is exactly 8, 16, 32
// or 64. Bit 1 is the ROP mode, which is never a recorded command.
using IMG_CommandKind = uint8_t;
inline constexpr IMG_CommandKind IMG_KIND_ROP = 1;
inline constexpr IMG_CommandKind IMG_KIND_COLOR = 2;  // colour or pattern
inline constexpr IMG_CommandKind IMG_KIND_ATTRIBUTE = 4;
inline constexpr IMG_CommandKind IMG_KIND_CLIP = 8;
inline constexpr IMG_CommandKind IMG_KIND_DRAW = 16;  // also filled shapes and DrawPath
inline constexpr IMG_CommandKind IMG_KIND_IMAGE = 32;
inline constexpr IMG_CommandKind IMG_KIND_PATH = 64;  // path building, path forms of shapes

struct IMG_Command;
using IMG_CommandCompareFn = int32_t (*)(IMG_Command* command, IMG_Command* other, uint8_t* equal);
// move: the command leaves its owner, so a sole owner may hand its buffers over.
using IMG_CommandExecuteFn = int32_t (*)(IMG_Command* command, IMG_CommandFilter* filter, uint8_t move);
using IMG_CommandDestroyFn = int32_t (*)(IMG_Command* command);

// The common part of every recorded command; the type's payload follows.
struct IMG_Command {
  int32_t size;  // estimate of the display-list bytes; never 0
  IMG_Context* job;
  IMG_CommandCode code;
  IMG_CommandKind kind;
  int8_t referenceCount;  // 1..127 while alive; negative: invalid
  IMG_CommandCompareFn compare;
  IMG_CommandExecuteFn execute;
  IMG_CommandDestroyFn destroy;
};

bool IMG_Command_IsValidKind(IMG_CommandKind kind);
bool IMG_Command_IsValid(const IMG_Command* command);

// Sets job, size, code and kind, the common compare and destroy, no execute,
// reference count 1. -1 for a null record or job.
int32_t IMG_Command_Init(IMG_Command* record, IMG_Context* job, int32_t size, IMG_CommandCode code,
                         IMG_CommandKind kind);

// Drops one reference; the last one runs the destroy callback, whose result
// is returned.
int32_t IMG_Command_Release(IMG_Command* command);
// Stores command (null allowed) in *slot with one more reference; at most
// 127 references.
int32_t IMG_Command_AddRef(IMG_Command** slot, IMG_Command* command);
// Replaces what *slot holds by command (null empties the slot); the same
// object changes nothing.
int32_t IMG_Command_Assign(IMG_Command** slot, IMG_Command* command);

// Equal when the same object, or same kind, code and size.
int32_t IMG_Command_CompareBase(IMG_Command* command, IMG_Command* other, uint8_t* equal);
// Frees the record to the job's heap; 0 only when no reference is left.
int32_t IMG_Command_DestroyBase(IMG_Command* command);

// A copy of bytes from source into a new heap buffer stored in *field; no
// buffer for 0 bytes.
int32_t IMG_Command_CopyData(IMG_Command* command, void** field, const void* source, int32_t bytes);
// What a replay hands over: the buffer itself (field cleared) when move is
// set and the command holds the only reference, else a fresh copy.
int32_t IMG_Command_TakeData(IMG_Command* command, void** field, void** out, int32_t bytes, uint8_t move);
// Gives back what TakeData handed out when a later step fails: a moved
// buffer goes back into its field, a copy is freed.
int32_t IMG_Command_ReturnData(IMG_Command* command, void** field, void* buffer, uint8_t move);

// Typed access for the payload fields.
template <typename T>
inline int32_t IMG_Command_TakeTyped(IMG_Command* command, T** field, T** out, int32_t bytes, uint8_t move) {
  void* f = *field;
  void* o = nullptr;
  const int32_t result = IMG_Command_TakeData(command, &f, &o, bytes, move);
  *field = static_cast<T*>(f);
  *out = static_cast<T*>(o);
  return result;
}
template <typename T>
inline int32_t IMG_Command_ReturnTyped(IMG_Command* command, T** field, T* buffer, uint8_t move) {
  void* f = *field;
  const int32_t result = IMG_Command_ReturnData(command, &f, buffer, move);
  *field = static_cast<T*>(f);
  return result;
}
