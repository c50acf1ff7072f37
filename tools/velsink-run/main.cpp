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
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EdgeSink2/es_edge_sink2_mgr.h"
#include "EdgeSink/src/es_internal.h"
#include "netpbm.h"
#include "page_pictures.h"
#include "Imager/sif_device.h"
#include "sif/sinks/sif_es_edge_sink2_brask.h"
#include "sink_setup.h"
#include "cli/text_fields.h"
#include "velwin/paths.h"

namespace {

constexpr int32_t kBudgetId = 128;  // the sink configuration's budget index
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

struct Tap {
  int32_t (*original)(ES_Encoder2*, ES_RunLine*);
  std::string path;
  NetpbmImage image;
};
std::map<ES_Encoder2*, Tap> g_taps;

int32_t TapLine(ES_Encoder2* stage, ES_RunLine* line) {
  Tap& t = g_taps.at(stage);
  const int32_t bpp = t.image.depth;
  std::vector<uint8_t> row(size_t(t.image.width) * size_t(bpp), 0);
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    for (int32_t x = std::max<int32_t>(r.start, 0); x <= r.end && x < t.image.width; ++x) {
      const uint8_t* p = (r.flags & ES_RUN_DATA) ? r.value.pixels + size_t(bpp) * size_t(x - r.start) : r.value.color;
      std::memcpy(row.data() + size_t(bpp) * size_t(x), p, size_t(bpp));
    }
  }
  t.image.pixels.insert(t.image.pixels.end(), row.begin(), row.end());
  ++t.image.height;
  return t.original(stage, line);
}

// ------------------------------------------------------------- run lines

// Equal pixels (and tags) of 4 and more as fill runs, the rest as data runs.
void BuildLine(ES_RunLine* line, const NetpbmImage& image, const NetpbmImage* tags, int32_t y) {
  const int32_t w = image.width, bpp = image.depth;
  const uint8_t* px = image.pixels.data() + size_t(y) * size_t(w) * size_t(bpp);
  std::memcpy(line->data, px, size_t(w) * size_t(bpp));
  auto tag = [&](int32_t x) { return tags ? int32_t(tags->pixels[size_t(y) * size_t(w) + size_t(x)] & 3) : 1; };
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

int Fail(const std::string& why) {
  std::fprintf(stderr, "velsink-run: %s\n", why.c_str());
  return 1;
}

// A wrong command line: named, with a hint to the help; exit code 2.
int UsageFail(const std::string& why) {
  std::fprintf(stderr, "velsink-run: %s\n(velsink-run --help shows the usage)\n", why.c_str());
  return 2;
}

}  // namespace

constexpr const char* kUsage =
    "usage: velsink-run SETUP IMAGE --out STREAM [--tag TAGS.pgm] [--dump STAGE FILE]... [--png PREFIX]\n"
    "       velsink-run SETUP --decode STREAM --png PREFIX\n"
    "  feeds a PGM or PAM image through the sink set of the set-up file and writes the device's\n"
    "  command stream; --tag adds a tag plane, --dump writes the lines entering the sink (STAGE 0)\n"
    "  or leaving its k-th filter, --png decodes the stream's pages into PREFIX<N>.png; the second\n"
    "  form decodes a stream written elsewhere. Exit codes: 0 done, 1 a failure, 2 a wrong command line.\n";

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0 ||
                    std::strcmp(argv[1], "help") == 0)) {
    std::fputs(kUsage, stdout);
    return std::fclose(stdout) == 0 ? 0 : 1;
  }
  if (argc < 3) {
    std::fprintf(stderr, "velsink-run: too few arguments\n%s", kUsage);
    return 2;
  }
  if (std::string(argv[2]) == "--decode") {
    if (argc != 6 || std::string(argv[4]) != "--png") return UsageFail("--decode takes STREAM --png PREFIX");
    std::ifstream setupFile(argv[1]);
    const std::string text((std::istreambuf_iterator<char>(setupFile)), std::istreambuf_iterator<char>());
    SinkSetup setup;
    if (!setupFile) return Fail(std::string("cannot read ") + argv[1]);
    if (std::string e = ParseSinkSetup(text, &setup); !e.empty()) return Fail(std::string(argv[1]) + ": " + e);
    std::ifstream in(argv[3], std::ios::binary);
    if (!in) return Fail(std::string("cannot read ") + argv[3]);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::string e = WriteStreamPages(argv[5], bytes, setup); !e.empty()) return Fail(e);
    return 0;
  }
  std::string out, tagPath, png;
  std::vector<std::pair<int32_t, std::string>> dumps;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--tag" && i + 1 < argc) tagPath = argv[++i];
    else if (a == "--png" && i + 1 < argc) png = argv[++i];
    else if (a == "--dump" && i + 2 < argc) {
      dumps.push_back({std::atoi(argv[i + 1]), argv[i + 2]});
      i += 2;
    } else {
      return UsageFail("unknown option or argument \"" + velcli::Escaped(a) + "\"");
    }
  }
  if (out.empty()) return UsageFail("--out STREAM is required");
  std::ifstream setupFile(argv[1]);
  if (!setupFile) return Fail(std::string("cannot read ") + argv[1]);
  const std::string text((std::istreambuf_iterator<char>(setupFile)), std::istreambuf_iterator<char>());
  SinkSetup setup;
  if (std::string e = ParseSinkSetup(text, &setup); !e.empty()) return Fail(std::string(argv[1]) + ": " + e);
  NetpbmImage image, tags;
  if (std::string e = ReadNetpbm(argv[2], &image); !e.empty()) return Fail(e);
  if (image.depth != setup.Set()[3]) return Fail("the image's depth is not the page's bytes a pixel");
  if (!tagPath.empty()) {
    if (std::string e = ReadNetpbm(tagPath, &tags); !e.empty()) return Fail(e);
    if (tags.depth != 1 || tags.width != image.width || tags.height != image.height)
      return Fail("the tag plane must be a PGM of the image's size");
  }
  g_budget = setup.budget;

  // The device heap and its temporary folder in the system root.
  std::filesystem::create_directories(velwin::HostPath(u"C:\\Temp\\velsink"));
  std::vector<uint8_t> block(size_t(256) << 20);
  SIF_MemoryContext* heap = SIF_Memory_Create(block.data(), uint32_t(block.size()), 1, "C:\\Temp\\velsink\\");
  if (!heap) return Fail("no device heap");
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
  std::FILE* stream = std::fopen(out.c_str(), "wb");
  if (!stream) return Fail("cannot write " + out);
  SIF_OutputWriter* writer =
      SIF_DirectWriter_Create(heap, WriteFile, uint64_t(reinterpret_cast<uintptr_t>(stream)), setup.streams);
  // The device context as the graphics library sets it up from the sink
  // set-up, the page size and the resource library.
  auto device = std::make_unique<SIF_DeviceContext>();
  RQ_ResourceDllName resource{};
  const std::string library = FolderOfProgram() + "/libvelres.so";
  if (library.size() >= sizeof resource.path) return Fail("the program's folder name is too long");
  std::memcpy(resource.path, library.c_str(), library.size());
  if (SIF_Device_BindResources(device.get(), &resource) != 0) return Fail("cannot load " + library);
  g_libraryNumber = device->getNumber;
  device->getNumber = Number;
  device->formatterType = device->formatterKind = setup.formatter;
  device->faxMode = setup.Fax() ? 1 : 0;
  device->faxPaperIndex = uint16_t(setup.faxPaper);
  if (setup.faxPaper >= g_libraryNumber(108, 0))
    return Fail("fax paper " + std::to_string(setup.faxPaper) + " is not in the resource library's table");
  device->outputResolutionX = uint16_t(setup.resolutionX);
  device->outputResolutionY = uint16_t(setup.resolutionY);
  device->maxPageWidth = device->rasterWidth = uint16_t(image.width);
  device->maxPageHeight = device->rasterHeight = uint16_t(image.height);
  device->extentX = float(image.width);
  device->extentY = float(image.height);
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
  const ES_EdgeSink2Args args{uint16_t(image.width), uint16_t(image.height), 4, uint16_t(setup.resolutionX),
                              uint16_t(setup.resolutionY), &sink,                    &alla, kLayouts,
                              sets[0],               sets[1],                  sets[2], sets[3],
                              nullptr,               writer,                   heap,  device.get()};
  ES_EdgeSinkSet* set = ES_EdgeSink2Mgr_Create(&args);
  if (!set) return Fail("the sink set could not be made from the set-up (are all its filters built?)");

  if (!dumps.empty()) {
    if (setup.formatter != 0x6200) return Fail("--dump needs the production sink (formatter 0x6200)");
    auto* brask = reinterpret_cast<SIF_ES_EdgeSink2Brask*>(set->formatter);
    std::vector<ES_Encoder2*> stages{brask->chain};
    for (int32_t i = 0; i < ES_FILTER_SLOTS && brask->config.filterTypes[i] != 0; ++i)
      stages.push_back(reinterpret_cast<ES_Filter2Head*>(stages.back())->next);
    for (const auto& [index, path] : dumps) {
      if (index < 0 || size_t(index) >= stages.size())
        return Fail("--dump " + std::to_string(index) + ": the chain has " + std::to_string(stages.size() - 1) +
                    " filters");
      ES_Encoder2* stage = stages[size_t(index)];
      Tap tap{stage->ops.PutRunLine, path, {}};
      tap.image.width = image.width;
      tap.image.depth = image.depth;
      g_taps[stage] = tap;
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
    r = ES_Distributor_BeginPass(set->distributor, 0, nullptr, 0, image.width, image.height, &format,
                                 ES_FilePair{-1, -1}, ES_FilePair{int64_t(reinterpret_cast<intptr_t>(stream)), 0},
                                 nullptr);
  for (int32_t y = 0; r == 0 && y < image.height; ++y) {
    ES_RunLine* line = ES_Distributor_GetLine(set->distributor);
    if (!line) {
      r = -1;
      break;
    }
    BuildLine(line, image, tagPath.empty() ? nullptr : &tags, y);
    r = ES_Distributor_PutLine(set->distributor);
  }
  if (r == 0) r = ES_Distributor_EndPass(set->distributor);
  if (r == 0) r = ES_EdgeSink2Mgr_EndPage(set, 0);
  if (r == 0) r = ES_EdgeSink2Mgr_EndJob(set, 0, 0, 0);
  ES_EdgeSink2Mgr_Destroy(set);
  SIF_Device_UnbindResources(device.get());
  writer->ops->destroy(writer);
  const bool closed = std::fclose(stream) == 0;
  SIF_Memory_Destroy(heap);
  if (r != 0) return Fail("the sink set refused the page (" + std::to_string(r) + ")");
  if (!closed) return Fail("cannot write " + out);
  for (auto& [stage, tap] : g_taps)
    if (!WriteNetpbm(tap.path, tap.image)) return Fail("cannot write " + tap.path);
  if (!png.empty()) {
    std::ifstream in(out, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (std::string e = WriteStreamPages(png, bytes, setup); !e.empty()) return Fail(e);
  }
  return 0;
}
