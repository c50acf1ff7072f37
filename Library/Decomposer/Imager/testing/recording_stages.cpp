#include "recording_stages.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "Imager/sif_device.h"

namespace velgfx::testing {

namespace {

struct EdgeSinkDouble {
  ES_EdgeSink2Args args;
  int pages = 0;
  int useSetA = 0;
  bool inPage = false;
};

struct ImagerDouble {
  bool pageOpen = false;
};

void Log(std::string line) { StageLog().push_back(std::move(line)); }

std::string Format(const char* format, auto... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// Edge-sink set.

void* EsCreate(const ES_EdgeSink2Args* args) {
  Log(Format("es.Create formatter=0x%x encoder=0x%x planes=%d", args->sink->formatterType, args->sink->encoderType,
             args->sink->planeCount));
  if (Faults().failEdgeSinkCreate) return nullptr;
  return new EdgeSinkDouble{*args};
}

int32_t EsDestroy(void* set) {
  Log("es.Destroy");
  delete static_cast<EdgeSinkDouble*>(set);
  return 0;
}

int32_t EsStartJob(void* set, SIF_Location* location, int32_t) {
  (void)set;
  Log(Format("es.StartJob second=%d", location->second));
  return 0;
}

int32_t EsEndJob(void*, int32_t) {
  Log("es.EndJob");
  return 0;
}

int32_t EsStartPage(void* set, int32_t useSetA, SIF_PageRecord* record) {
  auto* sink = static_cast<EdgeSinkDouble*>(set);
  const uint8_t* codes = record->PlaneCodes();
  Log(Format("es.StartPage useA=%d size=%d codes=%d,%d,%d,%d", useSetA, record->setup.size, codes[0], codes[1],
             codes[2], codes[3]));
  sink->useSetA = useSetA;
  sink->inPage = true;
  return 0;
}

int32_t WritePlanes(EdgeSinkDouble* sink, int page) {
  SIF_StreamSet* write = sink->useSetA ? sink->args.writeA : sink->args.writeB;
  SIF_StreamSet* read = sink->useSetA ? sink->args.readA : sink->args.readB;
  const int32_t n = write->ops->count(write);
  if (write->ops->setInUse(write, n) != 0 || write->ops->openAll(write) != 0) return -1;
  for (int32_t i = 0; i < n; ++i) {
    std::string bytes = PlaneBytes(page, i);
    if (write->ops->transferOne(write, i, bytes.data(), static_cast<int32_t>(bytes.size())) != 0) return -1;
  }
  if (write->ops->closeAll(write) != 0 || read->ops->setInUse(read, n) != 0) return -1;
  static const char* const kParts[] = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"};
  static const char* const kExtensions[] = {"pln", "pln", "pln", "pln", "pln", "pln", "pln", "pln"};
  SIF_NameRecord names{kParts, kExtensions};
  SIF_OutputWriter* writer = sink->args.writer;
  if (writer->ops->control(writer, SIF_WRITER_SET_NAMES, &names) != 0) return -1;
  return writer->ops->outputSet(writer, read);
}

int32_t EsEndPage(void* set, int32_t argument) {
  auto* sink = static_cast<EdgeSinkDouble*>(set);
  Log(Format("es.EndPage %d", argument));
  const int page = ++sink->pages;
  sink->inPage = false;
  SIF_OutputWriter* writer = sink->args.writer;
  int32_t result;
  if (sink->args.writeA) {
    result = WritePlanes(sink, page);
  } else {
    std::string bytes = PageBytes(page);
    SIF_WriteRecord record{bytes.data(), static_cast<uint32_t>(bytes.size())};
    result = writer->ops->control(writer, SIF_WRITER_WRITE, &record);
  }
  writer->ops->countPage(writer);
  return result;
}

void* EsDistributor(void* set) { return set; }

// Imager job.

void* ImgCreate(const IMG_JobArgs* args) {
  Log(Format("img.Create out=%dx%d in=%dx%d dl=%u rb=%u", args->outputResolutionX, args->outputResolutionY,
             args->inputResolutionX, args->inputResolutionY, args->displayListSize, args->renderBufferSize));
  if (Faults().failImagerCreate) return nullptr;
  return new (args->displayList) ImagerDouble{};
}

int32_t ImgStartJob(void*, int32_t patternMode) {
  Log(Format("img.StartJob %d", patternMode));
  return patternMode >= 0 && patternMode <= 2 ? 0 : -1;
}

int32_t ImgEndJob(void*) {
  Log("img.EndJob");
  return 0;
}

int32_t ImgStartPage(void* job, RQ_PageInfo* info, const int32_t* pm) {
  Log(Format("img.StartPage %dx%d colour=%d orientation=%d pm=%d,%d,%d,%d", info->width, info->height,
             info->colorFlag, info->orientation, pm[0], pm[1], pm[2], pm[3]));
  if (Faults().failImagerStartPage) return -1;
  static_cast<ImagerDouble*>(job)->pageOpen = true;
  return 0;
}

int32_t ImgEndPage(void* job, int32_t argument) {
  Log(Format("img.EndPage %d", argument));
  auto* imager = static_cast<ImagerDouble*>(job);
  if (!imager->pageOpen) return -1;
  imager->pageOpen = false;
  return 0;
}

int32_t ImgRender(void*, SIF_Location* location, const int32_t* rnd) {
  Log(Format("img.Render second=%d rnd=%d,%d,%d,%d,%d,%d,%d,%d,%d", location->second, rnd[0], rnd[1], rnd[2], rnd[3],
             rnd[4], rnd[5], rnd[6], rnd[7], rnd[8]));
  return 0;
}

int32_t ImgSetMatrix(void*, const float* m) {
  Log(Format("img.SetMatrix %g %g %g %g %g %g", m[0], m[1], m[2], m[3], m[4], m[5]));
  return 0;
}

int32_t ImgSetColor(void* job, void* color) {
  Log(Format("img.SetColorParameter mode=%d", CST_Get<int16_t>(static_cast<RQ_ColorParam*>(color), CST_COLOR_MODE)));
  return static_cast<ImagerDouble*>(job)->pageOpen ? 0 : -1;
}

int32_t ImgSetDrawMode(void*, int16_t mode) {
  Log(Format("img.SetDrawMode %d", mode));
  return 0;
}

int32_t ImgSetRopMode(void*, int32_t mode, int32_t code) {
  Log(Format("img.SetRopMode %d %d", mode, code));
  return 0;
}

int32_t ImgSetSolidColor(void*, int16_t method, int16_t space, const uint8_t* data) {
  Log(Format("img.SetSolidColor %d %d %02x%02x%02x", method, space, data[0], data[1], data[2]));
  return 0;
}

int32_t ImgInitClip(void*) {
  Log("img.InitClip");
  return 0;
}

int32_t ImgDrawRectangle(void*, float x1, float y1, float x2, float y2, int16_t flag) {
  Log(Format("img.DrawRectangle %g %g %g %g %d", x1, y1, x2, y2, flag));
  return 0;
}

int32_t ImgCall(void* job, const char* name) {
  Log(Format("img.%s", name + 3));
  const bool open = static_cast<ImagerDouble*>(job)->pageOpen;
  // As the imager job checks them: smoothing only between pages, the
  // pattern resolution at any time, everything else within a page.
  if (std::strcmp(name, "RQ_SetRasterSmoothingMode") == 0) return open ? -1 : 0;
  if (std::strcmp(name, "RQ_SetPatternResolution") == 0) return 0;
  return open ? 0 : -1;
}

}  // namespace

std::vector<std::string>& StageLog() {
  static std::vector<std::string> log;
  return log;
}

StageFaults& Faults() {
  static StageFaults faults;
  return faults;
}

std::string PageBytes(int page) { return Format("page %d\n", page); }
std::string PlaneBytes(int page, int plane) { return Format("page %d plane %d\n", page, plane); }

GfxStages RecordingStages() {
  return GfxStages{
      {EsCreate, EsDestroy, EsStartJob, EsEndJob, EsStartPage, EsEndPage, EsDistributor},
      {ImgCreate, ImgStartJob, ImgEndJob, ImgStartPage, ImgEndPage, ImgRender, ImgSetMatrix, ImgSetColor,
       ImgSetDrawMode, ImgSetRopMode, ImgSetSolidColor, ImgInitClip, ImgDrawRectangle, ImgCall, nullptr, nullptr}};
}

void InstallRecordingStages() {
  StageLog().clear();
  Faults() = StageFaults{};
  SetStages(RecordingStages());
}

}  // namespace velgfx::testing
