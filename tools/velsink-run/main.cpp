// velsink-run: feeds a PGM or PAM image (and an optional tag plane) as run
// lines through a device sink set described by a set-up file, writes the
// device command stream, can dump the lines that enter any stage of the
// chain, and decodes the pages of the stream back into PNG pictures
// (page_pictures.h).
//
//   velsink-run SETUP IMAGE --out STREAM [--tag TAGS.pgm] [--dump STAGE FILE]...
//               [--png PREFIX]
//   velsink-run SETUP --decode STREAM --png PREFIX
//
// The second form checks a command stream written elsewhere (by velgfx-run
// with the production sink) and decodes its pages with the set-up's plane
// sets.
//
// STAGE 0 dumps the lines the sink hands its first stage, STAGE k the
// lines leaving the k-th filter of the sink's (ordered) chain.
//
// The device's tables (screens, kernels, fax papers) come from the resource
// stand-in libvelres.so beside the program, as the graphics library loads
// it; the page budget alone is the set-up's.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EdgeSink2/es_edge_sink2_mgr.h"
#include "EdgeSink/src/es_internal.h"
#include "netpbm.h"
#include "page_pictures.h"
#include "Imager/sif_device.h"
#include "sif/sinks/sif_es_edge_sink2_brask.h"
#include "sink_setup.h"
#include "cli/command_line.h"
#include "cli/files.h"
#include "cli/numbers.h"
#include "cli/text_fields.h"
#include "cli/tool_main.h"
#include "velwin/paths.h"

namespace {

constexpr int32_t kBudgetId = 128;  // the sink configuration's budget index
// What is read whole has a limit: a set-up is a few lines, and a command
// stream is decoded from memory.
constexpr size_t kMaxSetupBytes = size_t(64) << 10;
constexpr size_t kMaxStreamBytes = size_t(512) << 20;
int32_t g_budget = 0;
RES_GetNumberFn g_libraryNumber = nullptr;
int32_t Number(int32_t table, int32_t number) {
  if (table == 100 && number == kBudgetId) return g_budget;
  return g_libraryNumber ? g_libraryNumber(table, number) : 0;
}

std::string FolderOfProgram() { return std::filesystem::canonical("/proc/self/exe").parent_path().string(); }

int WriteFile(void* handle, const char* data, unsigned length, int* written) {
  const size_t n = std::fwrite(data, 1, length, static_cast<std::FILE*>(handle));
  *written = int(n);
  return n == length;
}

// ---------------------------------------------------------------- taps

// A stage's lines written to a picture file as they pass, so that a dump
// costs one row of memory. How many lines a stage passes is known only at
// the end: the header leaves the height as a padded field, filled in then.
struct Tap {
  int32_t (*original)(ES_Encoder2*, ES_RunLine*) = nullptr;
  std::string path;
  std::FILE* file = nullptr;
  int32_t width = 0;
  int32_t depth = 1;
  int32_t height = 0;
  long heightAt = 0;  // offset of the height field
  std::vector<uint8_t> row;
};
std::map<ES_Encoder2*, Tap> g_taps;

constexpr int kHeightDigits = 10;

bool StartTap(Tap& t) {
  t.file = std::fopen(t.path.c_str(), "wb");
  if (!t.file) return false;
  const int written = t.depth == 1 ? std::fprintf(t.file, "P5\n%d ", t.width)
                                   : std::fprintf(t.file, "P7\nWIDTH %d\nHEIGHT ", t.width);
  t.heightAt = written;
  if (t.depth == 1)
    std::fprintf(t.file, "%*d\n255\n", kHeightDigits, 0);
  else
    std::fprintf(t.file, "%*d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n", kHeightDigits, 0, t.depth);
  t.row.assign(size_t(t.width) * size_t(t.depth), 0);
  return !std::ferror(t.file);
}

bool FinishTap(Tap& t) {
  if (!t.file) return false;
  bool ok = std::fseek(t.file, t.heightAt, SEEK_SET) == 0 &&
            std::fprintf(t.file, "%*d", kHeightDigits, t.height) == kHeightDigits && !std::ferror(t.file);
  ok = std::fclose(t.file) == 0 && ok;
  t.file = nullptr;
  return ok;
}

int32_t TapLine(ES_Encoder2* stage, ES_RunLine* line) {
  Tap& t = g_taps.at(stage);
  const int32_t bpp = t.depth;
  std::fill(t.row.begin(), t.row.end(), uint8_t{0});
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    for (int32_t x = std::max<int32_t>(r.start, 0); x <= r.end && x < t.width; ++x) {
      const uint8_t* p = (r.flags & ES_RUN_DATA) ? r.value.pixels + size_t(bpp) * size_t(x - r.start) : r.value.color;
      std::memcpy(t.row.data() + size_t(bpp) * size_t(x), p, size_t(bpp));
    }
  }
  std::fwrite(t.row.data(), 1, t.row.size(), t.file);
  ++t.height;
  return t.original(stage, line);
}

// ------------------------------------------------------------- run lines

// Equal pixels (and tags) of 4 and more as fill runs, the rest as data runs.
// `px` is the row's pixels, `tagRow` its tags or null.
void BuildLine(ES_RunLine* line, const uint8_t* px, const uint8_t* tagRow, int32_t w, int32_t bpp) {
  std::memcpy(line->data, px, size_t(w) * size_t(bpp));
  auto tag = [&](int32_t x) { return tagRow ? int32_t(tagRow[x] & 3) : 1; };
  auto same = [&](int32_t a, int32_t b) {
    return std::memcmp(px + size_t(a) * size_t(bpp), px + size_t(b) * size_t(bpp), size_t(bpp)) == 0 &&
           tag(a) == tag(b);
  };
  int32_t count = 0;
  int32_t x = 0;
  line->hasData = 0;
  while (x < w) {
    int32_t e = x;
    while (e + 1 < w && same(e + 1, x)) ++e;
    ES_Run& r = line->runs[count++];
    r = ES_Run{};
    r.start = int16_t(x);
    if (e - x >= 3) {
      r.flags = tag(x);
      r.end = int16_t(e);
      std::memcpy(r.value.color, px + size_t(x) * size_t(bpp), size_t(bpp));
    } else {
      // A data run up to the next stretch of four equal pixels or tag change.
      int32_t d = x;
      while (d + 1 < w && tag(d + 1) == tag(x)) {
        int32_t k = d + 1;
        while (k + 1 < w && k - d < 4 && same(k + 1, d + 1)) ++k;
        if (k - (d + 1) >= 3) break;
        ++d;
      }
      e = d;
      r.flags = ES_RUN_DATA | tag(x);
      r.end = int16_t(e);
      r.value.pixels = line->data + size_t(bpp) * size_t(x);
      line->hasData = 1;
    }
    x = e + 1;
  }
  line->count = count;
}

[[noreturn]] void Fail(const std::string& why) { throw velcli::Failure(why); }

std::string ReadSetupText(const std::string& path) {
  const std::vector<char> bytes = velcli::ReadWholeFile(path, kMaxSetupBytes);
  return std::string(bytes.begin(), bytes.end());
}

SinkSetup LoadSetup(const std::string& path) {
  SinkSetup setup;
  if (std::string e = ParseSinkSetup(ReadSetupText(path), &setup); !e.empty()) Fail(velcli::Escaped(path) + ": " + e);
  return setup;
}

NetpbmReader OpenPicture(const std::string& path) {
  NetpbmReader reader;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) Fail("cannot read " + velcli::Escaped(path) + ": " + std::strerror(errno));
  if (std::string e = reader.Open(file, velcli::Escaped(path)); !e.empty()) Fail(e);
  return reader;
}

// The command stream and the decoded pages of a run that fails are removed:
// no partial file is left behind.
class OutputFiles {
 public:
  ~OutputFiles() {
    if (!kept_)
      for (const std::string& path : paths_) std::remove(path.c_str());
  }
  void Add(std::string path) { paths_.push_back(std::move(path)); }
  void Keep() { kept_ = true; }

 private:
  std::vector<std::string> paths_;
  bool kept_ = false;
};

void DecodeStream(const SinkSetup& setup, const std::string& streamPath, const std::string& prefix) {
  const std::vector<char> chars = velcli::ReadWholeFile(streamPath, kMaxStreamBytes);
  if (chars.empty()) Fail(velcli::Escaped(streamPath) + " is empty: no page to decode");
  const std::vector<uint8_t> bytes(chars.begin(), chars.end());
  if (std::string e = WriteStreamPages(prefix, bytes, setup); !e.empty()) Fail(e);
}

struct Dump {
  int32_t stage;
  std::string path;
};

int RunPage(const SinkSetup& setup, const std::string& imagePath, const std::string& out, const std::string& tagPath,
            const std::vector<Dump>& dumps, const std::string& png) {
  NetpbmReader image = OpenPicture(imagePath);
  if (image.Depth() != setup.Set()[3]) Fail("the image's depth is not the page's bytes a pixel");
  std::optional<NetpbmReader> tags;
  if (!tagPath.empty()) {
    tags = OpenPicture(tagPath);
    if (tags->Depth() != 1 || tags->Width() != image.Width() || tags->Height() != image.Height())
      Fail("the tag plane must be a PGM of the image's size");
  }
  const int32_t width = image.Width(), height = image.Height();
  g_budget = setup.budget;

  // The device heap and its temporary folder in the system root.
  std::filesystem::create_directories(velwin::HostPath(u"C:\\Temp\\velsink"));
  std::vector<uint8_t> block(size_t(256) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\velsink\\");
  if (!heap) Fail("no device heap");
  SIF_StreamSet* sets[4];
  for (int s = 0; s < 4; s += 2) {
    std::vector<SIF_FileStream*> writers, readers;
    for (int i = 0; i < 5; ++i) {
      const std::string path = "C:\\Temp\\velsink\\plane" + std::to_string(s) + std::to_string(i);
      writers.push_back(SIF_WriteFileStream_Create(heap, path.c_str()));
      readers.push_back(SIF_ReadFileStream_Create(heap, path.c_str()));
    }
    sets[s] = SIF_StreamSet_Create(heap, writers.data(), 5, false);
    sets[s + 1] = SIF_StreamSet_Create(heap, readers.data(), 5, true);
  }
  OutputFiles outputs;
  std::FILE* stream = std::fopen(out.c_str(), "wb");
  if (!stream) Fail("cannot write " + velcli::Escaped(out) + ": " + std::strerror(errno));
  outputs.Add(out);
  SIF_OutputWriter* writer =
      SIF_DirectWriter_Create(heap, WriteFile, uint64_t(reinterpret_cast<uintptr_t>(stream)), setup.streams);
  // The device context as the graphics library sets it up from the sink
  // set-up, the page size and the resource library.
  auto device = std::make_unique<SIF_DeviceContext>();
  RQ_ResourceDllName resource{};
  const std::string library = FolderOfProgram() + "/libvelres.so";
  if (library.size() >= sizeof resource.path) Fail("the program's folder name is too long");
  std::memcpy(resource.path, library.c_str(), library.size());
  if (SIF_Device_BindResources(device.get(), &resource) != 0) Fail("cannot load " + library);
  g_libraryNumber = device->getNumber;
  device->getNumber = Number;
  device->formatterType = device->formatterKind = setup.formatter;
  device->faxMode = setup.Fax() ? 1 : 0;
  device->faxPaperIndex = uint16_t(setup.faxPaper);
  if (setup.faxPaper >= g_libraryNumber(108, 0))
    Fail("fax paper " + std::to_string(setup.faxPaper) + " is not in the resource library's table");
  device->outputResolutionX = uint16_t(setup.resolutionX);
  device->outputResolutionY = uint16_t(setup.resolutionY);
  device->maxPageWidth = device->rasterWidth = uint16_t(width);
  device->maxPageHeight = device->rasterHeight = uint16_t(height);
  device->extentX = float(width);
  device->extentY = float(height);
  device->planeCount = setup.streams;

  SIF_SinkConfig sink{};
  sink.formatterType = setup.formatter;
  sink.encoderType = setup.encoder;
  sink.planeCount = setup.streams;
  sink.stripeLines = kBudgetId;
  for (size_t i = 0; i < setup.filters.size(); ++i) {
    sink.filterCodes[i] = setup.filters[i].first;
    sink.filterValues[i] = setup.filters[i].second;
  }
  std::memcpy(sink.planeWords, setup.setA, sizeof setup.setA);
  std::memcpy(sink.planeWords + 6, setup.setB, sizeof setup.setB);
  sink.device = device.get();
  SIF_FormatterConfig alla{};
  alla.encoderType = 1;
  static constexpr int32_t kAlla[12] = {8, 255, 2, 4, 2, 1, 8, 255, 2, 4, 2, 1};
  std::memcpy(alla.planeWords, kAlla, sizeof kAlla);
  static constexpr int32_t kLayouts[14] = {1, 8, 31, 31, 3, 31, INT32_MIN, 1, 1, 31, 31, 3, 31, INT32_MIN};
  const ES_EdgeSink2Args args{uint16_t(width), uint16_t(height), 4, uint16_t(setup.resolutionX),
                              uint16_t(setup.resolutionY), &sink,                    &alla, kLayouts,
                              sets[0],               sets[1],                  sets[2], sets[3],
                              nullptr,               writer,                   heap,  device.get()};
  ES_EdgeSinkSet* set = ES_EdgeSink2Mgr_Create(&args);
  if (!set) Fail("the sink set could not be made from the set-up (are all its filters built?)");

  if (!dumps.empty()) {
    if (setup.formatter != 0x6200) Fail("--dump needs the production sink (formatter 0x6200)");
    auto* brask = reinterpret_cast<SIF_ES_EdgeSink2Brask*>(set->formatter);
    std::vector<ES_Encoder2*> stages{brask->chain};
    for (int32_t i = 0; i < ES_FILTER_SLOTS && brask->config.filterTypes[i] != 0; ++i)
      stages.push_back(reinterpret_cast<ES_Filter2Head*>(stages.back())->next);
    for (const Dump& dump : dumps) {
      if (dump.stage < 0 || size_t(dump.stage) >= stages.size())
        Fail("--dump " + std::to_string(dump.stage) + ": the chain has " + std::to_string(stages.size() - 1) +
             " filters");
      ES_Encoder2* stage = stages[size_t(dump.stage)];
      Tap& tap = g_taps[stage];
      tap.original = stage->ops.PutRunLine;
      tap.path = dump.path;
      tap.width = width;
      tap.depth = image.Depth();
      outputs.Add(tap.path);
      if (!StartTap(tap)) Fail("cannot write " + velcli::Escaped(tap.path) + ": " + std::strerror(errno));
      stage->ops.PutRunLine = TapLine;
    }
  }

  SIF_PageRecord record{};
  record.setup.size = 52;
  const ES_PlaneFormat format{setup.Set()[2], setup.Set()[3], setup.Set()[4], setup.Set()[5]};
  int32_t r = ES_EdgeSink2Mgr_StartJob(set, 0, 0, 0);
  if (r == 0) r = ES_EdgeSink2Mgr_StartPage(set, setup.kind != 0 ? 1 : 0, reinterpret_cast<intptr_t>(&record));
  if (r == 0)
    // The first-generation formatters write to the page's output handle
    // through the writer's callback; the stream file is that handle.
    r = ES_Distributor_BeginPass(set->distributor, 0, nullptr, 0, width, height, &format, ES_FilePair{-1, -1},
                                 ES_FilePair{int64_t(reinterpret_cast<intptr_t>(stream)), 0}, nullptr);
  // The picture is read a row at a time as the lines go out: the page is
  // never held whole.
  std::vector<uint8_t> row(image.RowBytes()), tagRow(tags ? tags->RowBytes() : 0);
  bool cut = false;
  for (int32_t y = 0; r == 0 && y < height; ++y) {
    if (!image.ReadRows(1, row.data()) || (tags && !tags->ReadRows(1, tagRow.data()))) {
      cut = true;
      break;
    }
    ES_RunLine* line = ES_Distributor_GetLine(set->distributor);
    if (!line) {
      r = -1;
      break;
    }
    BuildLine(line, row.data(), tags ? tagRow.data() : nullptr, width, image.Depth());
    r = ES_Distributor_PutLine(set->distributor);
  }
  if (r == 0 && !cut) r = ES_Distributor_EndPass(set->distributor);
  if (r == 0 && !cut) r = ES_EdgeSink2Mgr_EndPage(set, 0);
  if (r == 0 && !cut) r = ES_EdgeSink2Mgr_EndJob(set, 0, 0, 0);
  ES_EdgeSink2Mgr_Destroy(set);
  SIF_Device_UnbindResources(device.get());
  writer->ops->destroy(writer);
  const bool closed = std::fclose(stream) == 0;
  SIF_Memory_Destroy(heap);
  if (cut) Fail(velcli::Escaped(imagePath) + ": the picture ends before its last row (it changed while read?)");
  if (r != 0) Fail("the sink set refused the page (" + std::to_string(r) + ")");
  if (!closed) Fail("cannot write " + velcli::Escaped(out));
  for (auto& [stage, tap] : g_taps)
    if (!FinishTap(tap)) Fail("cannot write " + velcli::Escaped(tap.path));
  if (!png.empty()) DecodeStream(setup, out, png);
  outputs.Keep();
  return velcli::kOk;
}

int Run(const velcli::Invocation& in) {
  const auto one = [&](std::string_view option) { return in.Value(option).value_or(""); };
  const std::string png = one("--png");
  if (const auto decode = in.Value("--decode")) {
    if (in.Args().size() != 1)
      throw velcli::UsageError("--decode takes the set-up alone: SETUP --decode STREAM --png PREFIX");
    if (png.empty()) throw velcli::UsageError("--decode needs --png PREFIX");
    for (const char* option : {"--out", "--tag", "--dump"})
      if (in.Has(option)) throw velcli::UsageError(std::string(option) + " does not go with --decode");
    DecodeStream(LoadSetup(in.Arg(0)), *decode, png);
    return velcli::kOk;
  }
  if (in.Args().size() != 2) throw velcli::UsageError("IMAGE is missing: SETUP IMAGE --out STREAM");
  const std::string out = one("--out");
  if (out.empty()) throw velcli::UsageError("--out STREAM is required");
  std::vector<Dump> dumps;
  const std::vector<std::string> words = in.Values("--dump");
  for (size_t i = 0; i + 1 < words.size(); i += 2)
    dumps.push_back({int32_t(velcli::ParseWhole(words[i], ES_FILTER_SLOTS, "--dump STAGE")), words[i + 1]});
  return RunPage(LoadSetup(in.Arg(0)), in.Arg(1), out, one("--tag"), dumps, png);
}

const velcli::Option kOptions[] = {
    {.name = "--out", .value = "STREAM", .host_path = true},
    {.name = "--tag", .value = "TAGS.pgm", .host_path = true},
    {.name = "--dump", .value = "STAGE", .repeatable = true, .host_path = true, .second_value = "FILE"},
    {.name = "--png", .value = "PREFIX", .host_path = true},
    {.name = "--decode", .value = "STREAM", .host_path = true},
};

const velcli::Command kCommand[] = {
    {.synopsis = "SETUP IMAGE --out STREAM [--tag TAGS.pgm] [--dump STAGE FILE]... [--png PREFIX]\n"
                 "       velsink-run SETUP --decode STREAM --png PREFIX",
     .summary = "feeds a PGM or PAM image through the sink set of the set-up file and writes the device's\n"
                "command stream; --tag adds a tag plane, --dump writes the lines entering the sink (STAGE 0)\n"
                "or leaving its k-th filter, --png decodes the stream's pages into PREFIX<N>.png; the second\n"
                "form decodes a stream written elsewhere. The image is read a row at a time.",
     .options = kOptions,
     .min_args = 1,
     .max_args = 2,
     .run = Run,
     .host_path_arg = 1},
};

const velcli::Tool kTool{.name = "velsink-run", .commands = kCommand,
                         .notes = "A set-up file is read up to 64 KB, a stream to decode up to 512 MB.\n"
                                  "Exit codes: 0 done, 1 a failure, 2 a wrong command line."};

}  // namespace

int main(int argc, char** argv) {
  return velcli::RunMain("velsink-run", argc, argv,
                         [](const std::vector<std::string>& words) { return velcli::Dispatch(kTool, words); });
}
