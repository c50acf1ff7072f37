// The font register: the position of every character drawn while it is on.
#include "Imager/Font/font_manager.h"

namespace {
// Records per chunk; adding a record allocates memory once in ten times.
constexpr int32_t kChunk = 10;
}  // namespace

struct IMG_FontRegisterChunk {
  IMG_FontRegisterChunk* next;
  int32_t used;
  IMG_FontRegisterRecord records[kChunk];
};

// Chunks are filled in order and new ones join at last, so walking from first gives drawing order.
// The recording flag gates Get but not Add.
struct IMG_FontRegister {
  IMG_MemoryContext* memory;
  IMG_FontRegisterChunk* first;
  IMG_FontRegisterChunk* last;
  int32_t count;
  int32_t recording;
};

IMG_FontRegister* IMG_FontRegister_Create(IMG_MemoryContext* memory) {
  auto* reg = static_cast<IMG_FontRegister*>(IMG_Memory_Alloc(memory, sizeof(IMG_FontRegister)));
  if (reg) *reg = IMG_FontRegister{memory, nullptr, nullptr, 0, 0};
  return reg;
}

// Frees the chunks and stops recording, but keeps the register itself for another Start. Record
// pointers handed out by Get are dead afterwards.
void IMG_FontRegister_Clear(IMG_FontRegister* reg) {
  if (!reg) return;
  for (IMG_FontRegisterChunk* c = reg->first; c;) {
    IMG_FontRegisterChunk* next = c->next;
    IMG_Memory_Free(reg->memory, c);
    c = next;
  }
  reg->first = reg->last = nullptr;
  reg->count = 0;
  reg->recording = 0;
}

void IMG_FontRegister_Destroy(IMG_FontRegister* reg) {
  if (!reg) return;
  IMG_FontRegister_Clear(reg);
  IMG_Memory_Free(reg->memory, reg);
}

int32_t IMG_FontRegister_Add(IMG_FontRegister* reg, int32_t kind, int32_t code, const int32_t corners[8]) {
  if (!reg) return 1;
  // The 11th record finds used at 10 and opens a second chunk. If that allocation fails, the
  // register is left as it was.
  if (!reg->last || reg->last->used == kChunk) {
    auto* chunk = static_cast<IMG_FontRegisterChunk*>(IMG_Memory_Alloc(reg->memory, sizeof(IMG_FontRegisterChunk)));
    if (!chunk) return 1;
    chunk->next = nullptr;
    chunk->used = 0;
    if (reg->last) reg->last->next = chunk; else reg->first = chunk;
    reg->last = chunk;
  }
  IMG_FontRegisterRecord& r = reg->last->records[reg->last->used++];
  r.next = nullptr;
  r.kind = kind;
  r.code = code;
  for (int i = 0; i < 8; ++i) r.corners[i] = corners[i];
  ++reg->count;
  return 0;
}

// Starting again while records exist keeps them and goes on after them; End is what empties the
// register.
int32_t IMG_FontRegister_Start(IMG_FontManager* m) {
  if (!m || !m->fontRegister) return 1;
  m->registerOn = 1;
  m->fontRegister->recording = 1;
  return 0;
}

int32_t IMG_FontRegister_End(IMG_FontManager* m) {
  if (!m || !m->fontRegister) return 1;
  IMG_FontRegister_Clear(m->fontRegister);
  m->registerOn = 0;
  return 0;
}

// Links the records into one list on each call, across chunk borders, since Add leaves next null.
// A record added later is therefore missing from the list until Get is called again. A started but
// empty register answers 0 with a null first.
int32_t IMG_FontRegister_Get(IMG_FontManager* m, IMG_FontRegisterRecord** first, int32_t* count) {
  if (!m || !m->fontRegister || !m->fontRegister->recording || !first || !count) return 1;
  IMG_FontRegister* reg = m->fontRegister;
  IMG_FontRegisterRecord* previous = nullptr;
  *first = nullptr;
  for (IMG_FontRegisterChunk* c = reg->first; c; c = c->next) {
    for (int32_t i = 0; i < c->used; ++i) {
      if (previous) previous->next = &c->records[i]; else *first = &c->records[i];
      previous = &c->records[i];
    }
  }
  if (previous) previous->next = nullptr;
  *count = reg->count;
  return 0;
}
