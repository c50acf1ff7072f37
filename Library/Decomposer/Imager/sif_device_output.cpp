// Output binding, the file writer and the per-plane streams of the device
// context.
#include <cstring>

#include "sif_device.h"
#include "velwin/crt.h"
#include "velwin/module.h"

namespace {

bool Empty(const char* field) {
  for (int i = 0; i < RQ_PATH_CAPACITY; ++i)
    if (field[i]) return false;
  return true;
}

int Descriptor(void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

// The per-plane streams exist only for these formatters.
bool PlaneFiles(int32_t formatter) { return formatter >= 0x6100; }

}  // namespace

int SIF_Device_WriteFile(void* handle, const char* data, unsigned length, int* written) {
  const int n = _write(Descriptor(handle), data, length);
  if (written) *written = n < 0 ? 0 : n;
  return n >= 0 && static_cast<unsigned>(n) == length;
}

SIF_OutputMode SIF_Device_BindOutput(SIF_DeviceContext*, const RQ_OutputParam* output, void** library,
                                     RQ_WriteCallback* callback, int* descriptor) {
  char path[RQ_PATH_CAPACITY + 1];
  if (!Empty(output->libraryPath)) {
    RQ_CopyField(path, output->libraryPath);
    HMODULE module = LoadLibraryA(path);
    if (!module) return SIF_OUTPUT_NONE;
    auto write = velwin::ProcAs<RQ_WriteCallback>(GetProcAddress(module, "SO_WriteSpool"));
    if (!write) {
      FreeLibrary(module);
      return SIF_OUTPUT_NONE;
    }
    *library = module;
    *callback = write;
    return SIF_OUTPUT_LIBRARY;
  }
  *callback = SIF_Device_WriteFile;
  if (Empty(output->filePath)) return SIF_OUTPUT_PER_PAGE;
  RQ_CopyField(path, output->filePath);
  const int flags = _O_BINARY | _O_RDWR | _O_CREAT | (output->appendFlag ? 0 : _O_TRUNC);
  const int fd = _open(path, flags, 0664);
  if (fd < 0) return SIF_OUTPUT_NONE;
  if (_lseek(fd, output->startOffset, output->startOrigin) < 0) {
    _close(fd);
    return SIF_OUTPUT_NONE;
  }
  *descriptor = fd;
  return SIF_OUTPUT_FILE;
}

void SIF_Device_UnbindOutput(SIF_DeviceContext* device) {
  if (device->fileOutput && device->output.outputHandle != static_cast<uint64_t>(-1)) {
    _close(static_cast<int>(device->output.outputHandle));
    device->output.outputHandle = static_cast<uint64_t>(-1);
  }
  if (device->outputLibrary) {
    FreeLibrary(static_cast<HMODULE>(device->outputLibrary));
    device->outputLibrary = nullptr;
  }
  // A page file left open by a page that never ended.
  if (device->perPageOutput && device->output.outputHandle != static_cast<uint64_t>(-1)) {
    _close(static_cast<int>(device->output.outputHandle));
    device->output.outputHandle = static_cast<uint64_t>(-1);
  }
  device->libraryOutput = device->fileOutput = 0;
}

int32_t SIF_Device_OpenStreams(SIF_DeviceContext* device, RQ_WriteCallback callback, const SIF_SinkConfig* sink,
                               const int32_t* encoderTable) {
  SIF_MemoryContext* memory = device->memory;
  int32_t planes = 1;
  if (sink->encoderType > 0x2000) planes = sink->planeCount ? sink->planeCount : encoderTable ? encoderTable[0] : 0;
  if (planes <= 0 || planes > 64) return -1;

  char prefix[RQ_PATH_CAPACITY + 1];
  RQ_CopyField(prefix, device->output.filePath);
  device->writer = device->perPageOutput
                       ? SIF_PageWriter_Create(memory, callback, device->location.handle, planes, prefix)
                       : SIF_DirectWriter_Create(memory, callback, device->location.handle, planes);
  if (!device->writer) return -1;
  if (!PlaneFiles(sink->formatterType)) return 0;

  SIF_StreamSet** sets[2][2] = {{&device->writeA, &device->readA}, {&device->writeB, &device->readB}};
  auto* paths = static_cast<char*>(SIF_Memory_Alloc(memory, static_cast<uint32_t>(planes * RQ_PATH_CAPACITY)));
  auto* writers = static_cast<SIF_FileStream**>(SIF_Memory_Alloc(memory, static_cast<uint32_t>(planes * sizeof(SIF_FileStream*))));
  auto* readers = static_cast<SIF_FileStream**>(SIF_Memory_Alloc(memory, static_cast<uint32_t>(planes * sizeof(SIF_FileStream*))));
  int32_t result = paths && writers && readers ? 0 : -1;
  for (int s = 0; s < 2 && result == 0; ++s) {
    int32_t made = 0;
    for (; made < planes; ++made) {
      char name[velgfx::kTempNameCapacity];
      char* path = paths + made * RQ_PATH_CAPACITY;
      if (SIF_File_MakeTempName(memory, name) != 0) break;
      const int n = std::snprintf(path, RQ_PATH_CAPACITY, "%s%s", SIF_File_GetFolder(memory), name);
      if (n < 0 || n >= RQ_PATH_CAPACITY) break;
      writers[made] = SIF_WriteFileStream_Create(memory, path);
      readers[made] = writers[made] ? SIF_ReadFileStream_Create(memory, path) : nullptr;
      if (!readers[made]) {
        if (writers[made]) writers[made]->ops->destroy(writers[made]);
        velsys_remove(path);
        break;
      }
    }
    SIF_StreamSet* write_set = made == planes ? SIF_StreamSet_Create(memory, writers, planes, false) : nullptr;
    SIF_StreamSet* read_set = write_set ? SIF_StreamSet_Create(memory, readers, planes, true) : nullptr;
    if (!read_set) {
      // Nothing of a half-made set may stay on disk.
      if (write_set) write_set->ops->destroy(write_set);
      for (int32_t i = 0; i < made; ++i) {
        writers[i]->ops->destroy(writers[i]);
        readers[i]->ops->destroy(readers[i]);
      }
      result = -1;
      break;
    }
    *sets[s][0] = write_set;
    *sets[s][1] = read_set;
  }
  SIF_Memory_Free(memory, paths);
  SIF_Memory_Free(memory, writers);
  SIF_Memory_Free(memory, readers);
  return result;
}

int32_t SIF_Device_CloseStreams(SIF_DeviceContext* device) {
  if (device->writer) {
    device->writer->ops->destroy(device->writer);
    device->writer = nullptr;
  }
  if (!PlaneFiles(device->formatterType)) return 0;
  SIF_StreamSet* sets[] = {device->writeA, device->readA, device->writeB, device->readB};
  if (!device->writeA) {
    // Streams never made (a failed creation): release what exists.
    for (SIF_StreamSet* set : sets)
      if (set) set->ops->destroy(set);
    device->readA = device->writeB = device->readB = nullptr;
    return -1;
  }
  const int32_t n = device->writeA->ops->count(device->writeA);
  int32_t result = 0;
  for (SIF_StreamSet* set : sets)
    if (set && set->ops->setInUse(set, n) != 0) result = -1;
  for (int32_t i = 0; i < n; ++i) {
    for (SIF_StreamSet* set : sets) {
      SIF_FileStream* stream = set ? set->ops->stream(set, i) : nullptr;
      if (!stream) {
        result = -1;
        continue;
      }
      if (stream->ops->destroy(stream) != 0) result = -1;
    }
  }
  for (SIF_StreamSet* set : sets)
    if (set) set->ops->destroy(set);
  device->writeA = device->readA = device->writeB = device->readB = nullptr;
  return result;
}
