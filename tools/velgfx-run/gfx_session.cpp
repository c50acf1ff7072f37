#include "gfx_session.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include "Imager/rq_names.h"
#include "call_args.h"
#include "Imager/src/colour/cst_object.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"

namespace velgfx::run {

namespace {

using H = void*;  // the library's handle

void SetField(char (&field)[RQ_PATH_CAPACITY], const std::string& text) {
  if (text.size() >= RQ_PATH_CAPACITY) throw CallError{"path longer than 259 bytes: " + text};
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), text.size());
}

// A plane set's format, "mode,bytes,extra,order", over both four-word groups.
void PlaneFormat(const CallArgs& args, const std::string& key, int32_t* render, int32_t* planes) {
  const Value* v = args.Key(key);
  if (!v) return;
  std::istringstream in(v->text);
  int32_t read[4];
  char comma = ',';
  for (size_t i = 0; i < 4; ++i)
    if ((i > 0 && !(in >> comma)) || comma != ',' || !(in >> read[i]))
      throw CallError{key + " must be four numbers: mode,bytes,extra,order"};
  if (in >> comma) throw CallError{key + " must be four numbers: mode,bytes,extra,order"};
  std::copy(read, read + 4, render);
  std::copy(read, read + 4, planes);
}

// Up to count numbers into words (the rest stay 0): one number, or a
// quoted list "a,b,..." of decimal or 0x numbers.
void NumberList(const CallArgs& args, const std::string& key, int32_t* words, size_t count) {
  const Value* v = args.Key(key);
  if (!v) return;
  if (v->kind == Value::Kind::kNumber) {
    words[0] = static_cast<int32_t>(static_cast<long long>(v->number));
    return;
  }
  const CallError bad{key + " must be up to " + std::to_string(count) + " numbers separated by commas"};
  std::istringstream in(v->text);
  std::string item;
  size_t n = 0;
  while (std::getline(in, item, ',')) {
    if (n == count || item.empty()) throw bad;
    size_t used = 0;
    long long read = 0;
    try {
      read = std::stoll(item, &used, 0);
    } catch (const std::exception&) {
      throw bad;
    }
    if (used != item.size() || read < INT32_MIN || read > INT32_MAX) throw bad;
    words[n++] = static_cast<int32_t>(read);
  }
  if (n == 0) throw bad;
}

std::string HostFolderOfProgram() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

}  // namespace

bool ColorPreset(const std::string& name, RQ_ColorParam* block) {
  std::memset(block->bytes, 0, sizeof block->bytes);
  if (name == "plain") {
    // No adjustments, no output curves, plain separation: nothing that
    // needs the resource library's tables.
    for (size_t t = 0; t < 3; ++t) CST_Set<int32_t>(block, CST_TYPE_FLAGS + 4 * t, 0x1800);
    return true;
  }
  const bool colour = name == "colour";
  if (!colour && name != "mono") return false;
  for (size_t t = 0; t < 3; ++t) {
    // Adjustments and colour matching at 6500 K, gamma 2.2, colour table 1.
    CST_Set<int32_t>(block, 4 + 4 * t, colour ? 0x0019 : 0x0001);
    CST_Set<int32_t>(block, 16 + 8 * t, 6500);
    CST_Set<int32_t>(block, 20 + 8 * t, 22);
    block->bytes[56 + 4 * t] = 1;
  }
  CST_Set<int16_t>(block, CST_COLOR_MODE, colour ? 3 : 4);
  return true;
}

Session::Session(Options options, std::FILE* out) : options_(std::move(options)), out_(out) {}

Session::~Session() {
  if (handle_) Function<int (*)(void*)>("RQ_ErrorFinalize")(handle_);
  EndSpooledJob(false);
  if (module_) FreeLibrary(module_);
}

int Session::Bind() {
  module_ = LoadLibraryW(options_.library.c_str());
  if (!module_) {
    std::fprintf(stderr, "velgfx-run: cannot load %s (error %u)\n", velwin::ToUtf8(options_.library).c_str(), GetLastError());
    return kFailed;
  }
  std::vector<std::string> missing;
  for (std::string_view name : kRqFunctionNames) {
    const std::string n(name);
    if (FARPROC f = GetProcAddress(module_, n.c_str()))
      functions_[n] = f;
    else
      missing.push_back(n);
  }
  for (const std::string& name : missing) std::fprintf(out_, "missing: %s\n", name.c_str());
  return missing.empty() ? kOk : kFailed;
}

bool Session::StartSpooledJob() {
  if (options_.printer.empty() || printer_) return true;
  std::u16string name = options_.printer;
  if (!OpenPrinterW(name.data(), &printer_, nullptr)) {
    std::fprintf(stderr, "velgfx-run: cannot open printer %s (error %u)\n", velwin::ToUtf8(name).c_str(), GetLastError());
    printer_ = nullptr;
    return false;
  }
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"velgfx-run"), nullptr, const_cast<LPWSTR>(u"RAW")};
  job_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
  if (job_ == 0) {
    std::fprintf(stderr, "velgfx-run: cannot start a job (error %u)\n", GetLastError());
    return false;
  }
  return true;
}

void Session::EndSpooledJob(bool completed) {
  if (!printer_) return;
  if (job_ && completed) {
    EndDocPrinter(printer_);
    std::fprintf(out_, "spooled job %u on %s\n", job_, velwin::ToUtf8(options_.printer).c_str());
  } else if (job_) {
    // A job the script did not finish is never printed: it is deleted, not
    // left in the queue as a job ready to print.
    EndDocPrinter(printer_);
    if (!SetJobW(printer_, job_, 0, nullptr, JOB_CONTROL_DELETE))
      std::fprintf(stderr, "velgfx-run: the unfinished job %u could not be deleted (error %u)\n", job_,
                   GetLastError());
  }
  ClosePrinter(printer_);
  printer_ = nullptr;
}

void Session::Report(const std::string& name, int line, const std::string& what) {
  std::fflush(out_);
  std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), line, what.c_str());
}

int Session::RunCall(const Call& call, const std::string& name) {
  long long result = 0;
  bool is_null = false;
  try {
    if (!functions_.count(call.name)) throw CallError{"unknown call " + call.name};
    const int status = Execute(call, &result, &is_null);
    if (status != kOk) return status;
  } catch (const CallError& e) {
    Report(name, call.line, e.message);
    return kFailed;
  }
  const bool expected = call.expectNull ? is_null : !is_null && result == call.expect.value_or(0);
  if (call.name == "RQ_Initialize")
    std::fprintf(out_, "%s -> %s\n", call.name.c_str(), is_null ? "null" : "handle");
  else
    std::fprintf(out_, "%s -> %lld\n", call.name.c_str(), result);
  if (!expected) {
    const std::string wanted = call.expectNull ? "null" : std::to_string(call.expect.value_or(0));
    const std::string got = is_null ? "null" : call.name == "RQ_Initialize" ? "a handle" : std::to_string(result);
    Report(name, call.line, call.name + " answered " + got + ", not the expected " + wanted);
    return kFailed;
  }
  if (!is_null && result == 0) {
    if (call.name == "RQ_StartPage") openPage_ = call.line;
    if (call.name == "RQ_EndPage") openPage_ = 0;
    if (call.name == "RQ_StartJob") openJob_ = call.line;
    if (call.name == "RQ_EndJob") openJob_ = 0;
  }
  return kOk;
}

// A page or job the script started and never ended is no output: the run
// fails, so that neither an empty file nor a job ready to print is left.
int Session::CheckEnded(const std::string& name) {
  if (openPage_) {
    Report(name, openPage_, "the page started here is never ended (no RQ_EndPage)");
    return kFailed;
  }
  if (openJob_) {
    Report(name, openJob_, "the job started here is never ended (no RQ_EndJob)");
    return kFailed;
  }
  return kOk;
}

int Session::Run(ScriptStream& script, const std::string& name) {
  for (Call call; script.Next(&call);)
    if (const int status = RunCall(call, name); status != kOk) return status;
  if (!script.Error().empty()) {
    Report(name, script.ErrorLine(), script.Error());
    return kFailed;
  }
  if (const int status = CheckEnded(name); status != kOk) return status;
  EndSpooledJob(true);
  return kOk;
}

int Session::Run(const Script& script, const std::string& name) {
  for (const Call& call : script.calls)
    if (const int status = RunCall(call, name); status != kOk) return status;
  if (const int status = CheckEnded(name); status != kOk) return status;
  EndSpooledJob(true);
  return kOk;
}

// Every call a script can make, with its handler; calls that take the same
// values share one.
const std::map<std::string_view, Session::Handler>& Session::Handlers() {
  static const std::map<std::string_view, Handler> kHandlers{
      {"RQ_Initialize", &Session::Initialize},
      {"RQ_GetMemSize", &Session::GetMemSize},
      {"RQ_Finalize", &Session::Finalize},
      {"RQ_ErrorFinalize", &Session::Finalize},
      {"RQ_SendJobHeader", &Session::SendJobBlob},
      {"RQ_SendJobTrailer", &Session::SendJobBlob},
      {"RQ_StartPage", &Session::StartPage},
      {"RQ_SetColorParameter", &Session::SetColorParameter},
      {"RQ_SetAxis", &Session::SetAxis},
      {"RQ_ShowPage", &Session::CallWithoutValues},
      {"RQ_EndJob", &Session::CallWithoutValues},
      {"RQ_InitClip", &Session::CallWithoutValues},
      {"RQ_InitPath", &Session::CallWithoutValues},
      {"RQ_ClosePath", &Session::CallWithoutValues},
      {"RQ_DrawPath", &Session::CallWithoutValues},
      {"RQ_StartFontRegister", &Session::CallWithoutValues},
      {"RQ_EndFontRegister", &Session::CallWithoutValues},
      {"RQ_StartJob", &Session::CallWithShort},
      {"RQ_SetLineCap", &Session::CallWithShort},
      {"RQ_SetLineJoin", &Session::CallWithShort},
      {"RQ_SetFillMode", &Session::CallWithShort},
      {"RQ_SetDrawMode", &Session::CallWithShort},
      {"RQ_EndPage", &Session::CallWithOptionalInt},
      {"RQ_SetPatternResolution", &Session::CallWithOptionalInt},
      {"RQ_AdjustStroke", &Session::CallWithOptionalInt},
      {"RQ_SetLineWidth", &Session::CallWithFloat},
      {"RQ_SetMiterLimit", &Session::CallWithFloat},
      {"RQ_SetRasterSmoothingMode", &Session::SetRasterSmoothingMode},
      {"RQ_SetRopMode", &Session::SetRopMode},
      {"RQ_SetSolidColor", &Session::SetSolidColor},
      {"RQ_SetRectangleClip", &Session::SetRectangleClip},
      {"RQ_ClipPath", &Session::CallWithShort},
      {"RQ_SetGraphicsMode", &Session::SetGraphicsMode},
      {"RQ_MovePoint", &Session::CallWithPoint},
      {"RQ_AddRectanglePath", &Session::CallWithPoint},
      {"RQ_DrawRectangle", &Session::DrawRectangle},
      {"RQ_SetHatchPattern", &Session::SetHatchPattern},
      {"RQ_SetRasterPattern", &Session::SetRasterPattern},
      {"RQ_DrawImageMask", &Session::DrawImageMask},
      {"RQ_DrawImage", &Session::DrawImage},
      {"RQ_SetLogFont", &Session::SetLogFont},
      {"RQ_DrawCodeFont", &Session::DrawCodeFont},
      {"RQ_SetLineType", &Session::SetLineType},
      {"RQ_SetMaskPattern", &Session::SetMaskPattern},
      {"RQ_AddLinePath", &Session::AddPoints},
      {"RQ_AddBezierPath", &Session::AddBeziers},
      {"RQ_DrawBezier", &Session::DrawBezier},
      {"RQ_AddRoundRectanglePath", &Session::CallWithSixFloats},
      {"RQ_AddEllipseArcPath", &Session::CallWithSixFloats},
      {"RQ_AddEllipseChordPath", &Session::CallWithSixFloats},
      {"RQ_AddEllipsePiePath", &Session::CallWithSixFloats},
      {"RQ_DrawRoundRectangle", &Session::CallWithSixFloats},
      {"RQ_DrawEllipseArc", &Session::CallWithSixFloats},
      {"RQ_DrawEllipseChord", &Session::CallWithSixFloats},
      {"RQ_DrawEllipsePie", &Session::CallWithSixFloats},
      {"RQ_DrawCircleArc", &Session::DrawCircle},
      {"RQ_DrawCirclePie", &Session::DrawCircle},
      {"RQ_DrawLine", &Session::DrawLine},
      {"RQ_DrawScanline", &Session::DrawScanline},
      {"RQ_DrawFont", &Session::DrawFont},
      {"RQ_DrawDataFont", &Session::DrawDataFont},
      {"RQ_GetFontRegister", &Session::GetFontRegister},
  };
  return kHandlers;
}

int Session::Execute(const Call& call, long long* result, bool* isNull) {
  const auto handler = Handlers().find(call.name);
  if (handler == Handlers().end()) throw CallError{"unknown call " + call.name};
  return (this->*handler->second)(CallArgs(call), call.name, result, isNull);
}

int Session::Initialize(const CallArgs& args, const std::string&, long long*, bool* isNull) {
  args.Only({"dl", "device", "render", "res", "resx", "resy", "input", "image", "maxwidth", "maxheight", "temp",
             "colormode", "selector", "depth", "formatter", "encoder", "planes", "stripe", "filter", "value",
             "color", "seta", "setb"});
  RQ_InitParam init{};
  init.size = sizeof init;
  args.Count(0);
  init.displayListSize = Int<uint32_t>(args.Number("dl", 0, 0, UINT32_MAX));
  init.deviceHeapSize = Int<uint32_t>(args.Number("device", 0, 0, UINT32_MAX));
  init.renderBufferSize = Int<uint32_t>(args.Number("render", 0, 0, UINT32_MAX));
  const double res = args.Number("res", 600, 1, 0xFFFF);
  init.outputResolutionX = Int<uint16_t>(args.Number("resx", res, 1, 0xFFFF));
  init.outputResolutionY = Int<uint16_t>(args.Number("resy", res, 1, 0xFFFF));
  init.inputResolutionX = init.inputResolutionY = Int<uint16_t>(args.Number("input", res, 1, 0xFFFF));
  init.imageResolutionX = init.imageResolutionY = Int<uint16_t>(args.Number("image", res, 1, 0xFFFF));
  init.maxPageWidth = Int<uint16_t>(args.Number("maxwidth", 12 * init.outputResolutionX));
  init.maxPageHeight = Int<uint16_t>(args.Number("maxheight", 35.4 * init.outputResolutionY));
  const std::string temp = args.Text("temp", options_.tempFolder);
  std::filesystem::create_directories(velwin::HostPath(velwin::ToUtf16(temp)));
  SetField(init.tempLocation, temp);
  init.colorMode = Int<uint16_t>(args.Number("colormode", 3));

  RQ_SinkSetup sink{};
  const int32_t words[22] = {236, 0, 1, 1, 0, 0, 4, 4, 1, 3, 8, 0, 1, 1, 0, 0, 8, 0, 4, 4, 1, 3};
  std::memcpy(sink.word, words, sizeof words);
  sink.word[RQ_SINK_SELECTOR] = Int<int32_t>(args.Number("selector", 0));
  // A set's render format and its planes' format are set alike.
  PlaneFormat(args, "seta", &sink.word[RQ_SINK_FORMAT_A], &sink.word[RQ_SINK_FURTHER_A]);
  PlaneFormat(args, "setb", &sink.word[RQ_SINK_FORMAT_B], &sink.word[RQ_SINK_FURTHER_B]);
  sink.word[RQ_SINK_DEPTH_A] = sink.word[RQ_SINK_DEPTH_B] = Int<int32_t>(args.Number("depth", 8));
  formatter_ = sink.word[RQ_SINK_FORMATTER] = Int<int32_t>(args.Number("formatter", 0x6200));
  sink.word[RQ_SINK_ENCODER] = Int<int32_t>(args.Number("encoder", 0x2001));
  sink.word[RQ_SINK_PLANES] = Int<int32_t>(args.Number("planes", 5));
  sink.word[RQ_SINK_STRIPE_LINES] = Int<int32_t>(args.Number("stripe", 128));
  NumberList(args, "filter", &sink.word[RQ_SINK_FILTER_CODES], 16);
  NumberList(args, "value", &sink.word[RQ_SINK_FILTER_VALUES], 16);

  auto color = std::make_unique<RQ_ColorParam>();
  const std::string preset = args.Text("color", "colour");
  if (!ColorPreset(preset, color.get())) throw CallError{"no colour preset " + preset};

  output_ = RQ_OutputParam{};
  output_.size = sizeof output_;
  if (!options_.printer.empty()) {
    if (!StartSpooledJob()) return kFailed;
    SetField(output_.libraryPath, "velspool.dll");
    output_.outputHandle = reinterpret_cast<uintptr_t>(printer_);
  } else if (!options_.outputFile.empty()) {
    SetField(output_.filePath, options_.outputFile);
  }
  RQ_ResourceDllName resource{};
  resource.size = sizeof resource;
  SetField(resource.path, options_.resource.empty() ? HostFolderOfProgram() + "/libvelres.so" : options_.resource);
  using Init = H (*)(const RQ_InitParam*, const RQ_OutputParam*, const RQ_SinkSetup*, const RQ_ColorParam*, void*,
                     const RQ_ResourceDllName*);
  handle_ = Function<Init>("RQ_Initialize")(&init, &output_, &sink, color.get(), nullptr, &resource);
  *isNull = handle_ == nullptr;
  return kOk;
}

int Session::GetMemSize(const CallArgs&, const std::string& name, long long* result, bool*) {
  int first = 0, second = 0;
  *result = Function<int (*)(uint16_t, uint16_t, int*, int*)>(name.c_str())(600, 600, &first, &second);
  std::fprintf(out_, "  sizes %#x %#x\n", first, second);
  return kOk;
}

int Session::Finalize(const CallArgs&, const std::string& name, long long* result, bool*) {
  *result = Function<int (*)(H)>(name.c_str())(handle_);
  handle_ = nullptr;
  return kOk;
}

int Session::SendJobBlob(const CallArgs& args, const std::string& name, long long* result, bool*) {
  const std::string text = args.Text(0);
  std::vector<uint8_t> blob(8 + text.size());
  const RQ_DataBlob header{static_cast<int32_t>(text.size() + 8), static_cast<int32_t>(text.size())};
  std::memcpy(blob.data(), &header, sizeof header);
  std::memcpy(blob.data() + 8, text.data(), text.size());
  *result = Function<int (*)(H, const void*)>(name.c_str())(handle_, blob.data());
  return kOk;
}

int Session::StartPage(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Only({"colour", "width", "height", "orientation", "extentx", "extenty", "left", "top", "pwidth", "pheight",
             "turn", "fax", "halfturn"});
  RQ_PageInfo info{};
  args.Count(0);
  info.colorFlag = Int<uint16_t>(args.Number("colour", 2, 0, 0xFFFF));
  info.width = Int<uint16_t>(args.Number("width", 4960, 1, 0xFFFF));
  info.height = Int<uint16_t>(args.Number("height", 7016, 1, 0xFFFF));
  info.orientation = Int<uint16_t>(args.Number("orientation", 1, 0, 0xFFFF));
  info.extentX = static_cast<float>(args.Number("extentx", info.width));
  info.extentY = static_cast<float>(args.Number("extenty", info.height));
  RQ_PageSetup setup{};
  setup.size = sizeof setup;
  setup.turn = Int<uint16_t>(args.Number("turn", 0, 0, 0xFFFF));
  setup.faxPaperIndex = Int<uint16_t>(args.Number("fax", 0, 0, 0xFFFF));
  setup.halfTurn = Int<uint16_t>(args.Number("halfturn", 0, 0, 0xFFFF));
  setup.left = static_cast<float>(args.Number("left", 0));
  setup.top = static_cast<float>(args.Number("top", 0));
  setup.width = static_cast<float>(args.Number("pwidth", info.width - 2 * setup.left));
  setup.height = static_cast<float>(args.Number("pheight", info.height - 2 * setup.top));
  RQ_OutputParam page = output_;
  ++pages_;
  if (!options_.pagePrefix.empty()) {
    // Plane files of a page are named prefix + plane name; a page's own file
    // is the prefix with the page number.
    const std::string stem = options_.pagePrefix + "page" + std::to_string(pages_);
    SetField(page.filePath, formatter_ >= 0x6100 ? stem + "-" : stem + ".bin");
  }
  *result = Function<int (*)(H, RQ_PageInfo*, const RQ_OutputParam*, const RQ_PageSetup*)>(name.c_str())(
      handle_, &info, &page, &setup);
  return kOk;
}

int Session::SetColorParameter(const CallArgs& args, const std::string& name, long long* result, bool*) {
  auto color = std::make_unique<RQ_ColorParam>();
  const std::string preset = args.Positional() ? args.Text(0) : "colour";
  if (!ColorPreset(preset, color.get())) throw CallError{"no colour preset " + preset};
  *result = Function<int (*)(H, const RQ_ColorParam*)>(name.c_str())(handle_, color.get());
  return kOk;
}

int Session::SetAxis(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(6);
  float m[6];
  for (size_t i = 0; i < 6; ++i) m[i] = static_cast<float>(args.Number(i));
  *result = Function<int (*)(H, float, float, float, float, float, float)>(name.c_str())(handle_, m[0], m[1], m[2],
                                                                                        m[3], m[4], m[5]);
  return kOk;
}

  // Calls with no values, one integer, or a few of the simple kinds.
int Session::CallWithoutValues(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(0);
  *result = Function<int (*)(H)>(name.c_str())(handle_);
  return kOk;
}

int Session::CallWithShort(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(1);
  *result = Function<int (*)(H, int16_t)>(name.c_str())(handle_, Int<int16_t>(args.Number(0)));
  return kOk;
}

int Session::CallWithOptionalInt(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(0, 1);
  const int value = args.Positional() ? Int<int>(args.Number(0)) : 0;
  *result = Function<int (*)(H, int)>(name.c_str())(handle_, value);
  return kOk;
}

int Session::CallWithFloat(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(1);
  *result = Function<int (*)(H, float)>(name.c_str())(handle_, static_cast<float>(args.Number(0)));
  return kOk;
}

int Session::SetRasterSmoothingMode(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(2);
  *result = Function<int (*)(H, int16_t, uint8_t)>(name.c_str())(handle_, Int<int16_t>(args.Number(0)),
                                                                 Int<uint8_t>(args.Number(1)));
  return kOk;
}

int Session::SetRopMode(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(2);
  *result = Function<int (*)(H, int, int)>(name.c_str())(handle_, Int<int>(args.Number(0)), Int<int>(args.Number(1)));
  return kOk;
}

int Session::SetSolidColor(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(2, 5);
  uint8_t colour[3] = {};
  for (size_t i = 2; i < args.Positional() && i < 5; ++i) colour[i - 2] = Int<uint8_t>(args.Number(i));
  *result = Function<int (*)(H, int16_t, int16_t, const uint8_t*)>(name.c_str())(
      handle_, Int<int16_t>(args.Number(0)), Int<int16_t>(args.Number(1)), colour);
  return kOk;
}

  // Clips: the mode (1 intersect, 2 replace, 3 subtract, 4 union, 5
  // exclusive or), then for a rectangle its two corners.
int Session::SetRectangleClip(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(5);
  const int p1[2] = {Int<int>(args.Number(1)), Int<int>(args.Number(2))};
  const int p2[2] = {Int<int>(args.Number(3)), Int<int>(args.Number(4))};
  *result = Function<int (*)(H, int16_t, const int*, const int*)>(name.c_str())(
      handle_, Int<int16_t>(args.Number(0)), p1, p2);
  return kOk;
}

int Session::SetGraphicsMode(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(2);
  *result = Function<int (*)(H, int16_t, int16_t)>(name.c_str())(handle_, Int<int16_t>(args.Number(0)),
                                                                Int<int16_t>(args.Number(1)));
  return kOk;
}

int Session::CallWithPoint(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(2);
  *result = Function<int (*)(H, float, float)>(name.c_str())(handle_, static_cast<float>(args.Number(0)),
                                                            static_cast<float>(args.Number(1)));
  return kOk;
}

int Session::DrawRectangle(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(5);
  *result = Function<int (*)(H, float, float, float, float, int16_t)>(name.c_str())(
      handle_, static_cast<float>(args.Number(0)), static_cast<float>(args.Number(1)),
      static_cast<float>(args.Number(2)), static_cast<float>(args.Number(3)), Int<int16_t>(args.Number(4)));
  return kOk;
}

  // Patterns: x y method, then the call's own values; colours as three
  // numbers each.
int Session::SetHatchPattern(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Count(14);
  const int start[2] = {Int<int>(args.Number(0)), Int<int>(args.Number(1))};
  const uint8_t fg[3] = {Int<uint8_t>(args.Number(8)), Int<uint8_t>(args.Number(9)), Int<uint8_t>(args.Number(10))};
  const uint8_t bg[3] = {Int<uint8_t>(args.Number(11)), Int<uint8_t>(args.Number(12)), Int<uint8_t>(args.Number(13))};
  *result = Function<int (*)(H, const int*, int16_t, int16_t, int16_t, int, const uint8_t*, const uint8_t*, int16_t,
                             uint8_t)>(name.c_str())(
      handle_, start, Int<int16_t>(args.Number(2)), Int<int16_t>(args.Number(3)), Int<int16_t>(args.Number(4)),
      Int<int>(args.Number(5)), fg, bg, Int<int16_t>(args.Number(6)), Int<uint8_t>(args.Number(7)));
  return kOk;
}

int Session::SetRasterPattern(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Only({"data"});
  args.Count(7);
  const int start[2] = {Int<int>(args.Number(0)), Int<int>(args.Number(1))};
  const std::vector<uint8_t> data = args.Bytes("data");
  *result = Function<int (*)(H, const int*, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int,
                             const uint8_t*)>(name.c_str())(
      handle_, start, Int<int16_t>(args.Number(2)), Int<int16_t>(args.Number(3)), 8, Int<int16_t>(args.Number(4)),
      Int<int16_t>(args.Number(5)), Int<int16_t>(args.Number(6)), static_cast<int>(data.size()), data.data());
  return kOk;
}

  // Images: x y a b c d width height, then the kind's values; the data (and
  // a palette) as hexadecimal strings.
int Session::DrawImageMask(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Only({"data"});
  args.Count(9);
  const std::vector<uint8_t> data = args.Bytes("data");
  float m[6];
  for (size_t i = 0; i < 6; ++i) m[i] = static_cast<float>(args.Number(i));
  *result = Function<int (*)(H, float, float, float, float, float, float, float, float, int16_t, int16_t, int, int,
                             const uint8_t*)>(name.c_str())(
      handle_, m[0], m[1], m[2], m[3], m[4], m[5], 0, 0, Int<int16_t>(args.Number(6)), Int<int16_t>(args.Number(7)),
      Int<int>(args.Number(8)), static_cast<int>(data.size()), data.data());
  return kOk;
}

int Session::DrawImage(const CallArgs& args, const std::string& name, long long* result, bool*) {
  args.Only({"data", "palette", "entries"});
  args.Count(11);
  const std::vector<uint8_t> data = args.Bytes("data");
  const std::vector<uint8_t> palette = args.Bytes("palette");
  float m[6];
  for (size_t i = 0; i < 6; ++i) m[i] = static_cast<float>(args.Number(i));
  // colour space (3 grey, 4 RGB, 10 levels, 11 palette), depth, order.
  *result = Function<int (*)(H, float, float, float, float, float, float, float, float, int16_t, int16_t, int, int,
                             int, int, int16_t, int16_t, uint16_t, uint16_t, const uint8_t*, int16_t, int16_t,
                             int16_t, uint32_t, const uint8_t*, const uint8_t*, const char*)>(name.c_str())(
      handle_, m[0], m[1], m[2], m[3], m[4], m[5], 0, 0, Int<int16_t>(args.Number(6)), Int<int16_t>(args.Number(7)),
      0, 0, 0, 1, Int<int16_t>(args.Number(8)), Int<int16_t>(args.Number(9)),
      Int<uint16_t>(args.Number("entries", 0)), static_cast<uint16_t>(palette.size()),
      palette.empty() ? nullptr : palette.data(), Int<int16_t>(args.Number(10)), Int<int16_t>(args.Number(9)), 1,
      static_cast<uint32_t>(data.size()), nullptr, data.data(), nullptr);
  return kOk;
}

int Session::SetLogFont(const CallArgs& args, const std::string& name, long long* result, bool*) {
  // RQ_SetLogFont "face" height=-40 width=0 escapement=0 weight=400 italic=0
  //   underline=0 strikeout=0 charset=0 pitch=0 flags=0
  args.Only({"height", "width", "escapement", "weight", "italic", "underline", "strikeout", "charset", "pitch",
             "flags"});
  const std::string face = args.Text(0);
  if (face.size() > 63) throw CallError{"face name longer than 63 bytes"};
  const int height = Int<int>(args.Number("height", -40)), width = Int<int>(args.Number("width", 0));
  const int escapement = Int<int>(args.Number("escapement", 0)), weight = Int<int>(args.Number("weight", 400));
  const uint8_t italic = Int<uint8_t>(args.Number("italic", 0)), underline = Int<uint8_t>(args.Number("underline", 0));
  const uint8_t strikeOut = Int<uint8_t>(args.Number("strikeout", 0)), charset = Int<uint8_t>(args.Number("charset", 0));
  const uint8_t pitch = Int<uint8_t>(args.Number("pitch", 0)), flags = Int<uint8_t>(args.Number("flags", 0));
  uint8_t answer = 0;
  using SetLogFont = int (*)(H, int, int, int, int, int, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t,
                             uint8_t, uint8_t, uint8_t, const char*, uint8_t, uint8_t, uint8_t*);
  *result = Function<SetLogFont>(name.c_str())(handle_, height, width, escapement, escapement, weight, italic,
                                               underline, strikeOut, charset, 0, 0, 0, pitch,
                                               uint8_t(face.size() + 1), face.c_str(), 1, flags, &answer);
  textFont_ = LOGFONTW{};
  textFont_.lfHeight = height;
  textFont_.lfWidth = width;
  textFont_.lfWeight = weight;
  textFont_.lfItalic = italic;
  textFont_.lfCharSet = charset;
  const std::u16string wide = velwin::ToUtf16(face);
  std::copy_n(wide.begin(), std::min<size_t>(wide.size(), LF_FACESIZE - 1), textFont_.lfFaceName);
  return kOk;
}

int Session::DrawCodeFont(const CallArgs& args, const std::string& name, long long* result, bool*) {
  // RQ_DrawCodeFont x y "codes" type=1 align=22 pitch=auto|N|"a,b,..."
  //   background=1 bgcolor="r,g,b" clip="x0,y0,x1,y1" opaque="x0,y0,x1,y1"
  args.Only({"type", "align", "pitch", "background", "bgcolor", "clip", "opaque"});
  const float x = static_cast<float>(args.Number(0)), y = static_cast<float>(args.Number(1));
  const std::string codes = args.Text(2);
  const int type = Int<int>(args.Number("type", 1));
  // The characters as the code type splits them (one or two bytes).
  std::vector<std::string> characters;
  for (size_t at = 0; at < codes.size();) {
    const uint8_t b = uint8_t(codes[at]);
    const bool two = type == 2 || (type == 3 && ((b >= 0x80 && b <= 0x9F) || b >= 0xE0)) ||
                     ((type == 5 || type == 6 || type == 8) && b >= 0x80) || (type == 7 && b > 0x80);
    const size_t n = two && at + 1 < codes.size() ? 2 : 1;
    characters.push_back(codes.substr(at, n));
    at += n;
  }
  std::vector<float> pitch;
  const Value* p = args.Key("pitch");
  if (!p || p->text == "auto") {
    // The characters' own advances, as the render module measures them.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontIndirectW(&textFont_);
    HGDIOBJ old = SelectObject(dc, font);
    for (const std::string& c : characters) {
      SIZE size{};
      if (type == 2 && c.size() == 2) {
        const WCHAR w = WCHAR(uint8_t(c[0]) << 8 | uint8_t(c[1]));
        GetTextExtentPoint32W(dc, &w, 1, &size);
      } else {
        GetTextExtentPoint32A(dc, c.data(), int(c.size()), &size);
      }
      pitch.push_back(float(size.cx));
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
  } else if (p->kind == Value::Kind::kNumber) {
    pitch.assign(characters.size(), float(p->number));
  } else {
    std::istringstream list(p->text);
    for (std::string item; std::getline(list, item, ',');) pitch.push_back(std::stof(item));
  }
  auto four = [&](const char* key) {
    std::array<float, 4> r{};
    const Value* v = args.Key(key);
    if (!v) return r;
    std::istringstream list(v->text);
    std::string item;
    for (float& f : r)
      if (std::getline(list, item, ',')) f = std::stof(item);
    return r;
  };
  uint16_t options = 0;
  std::array<float, 4> rect{};
  if (args.Key("clip")) {
    options |= 1;
    rect = four("clip");
  }
  if (args.Key("opaque")) {
    options |= 2;
    rect = four("opaque");
  }
  const std::array<float, 4> bg = four("bgcolor");
  const uint8_t colour[3] = {uint8_t(bg[0]), uint8_t(bg[1]), uint8_t(bg[2])};
  using DrawCodeFont = int (*)(H, float, float, uint8_t, uint16_t, const float*, uint16_t, const void*, uint8_t,
                               uint16_t, int16_t, int16_t, const uint8_t*, uint16_t, float, float, float, float);
  *result = Function<DrawCodeFont>(name.c_str())(
      handle_, x, y, 2, uint16_t(pitch.size()), pitch.data(), uint16_t(codes.size()), codes.data(), uint8_t(type),
      Int<uint16_t>(args.Number("align", 22)), Int<int16_t>(args.Number("background", 1)), 4, colour, options,
      rect[0], rect[1], rect[2], rect[3]);
  return kOk;
}

}  // namespace velgfx::run
