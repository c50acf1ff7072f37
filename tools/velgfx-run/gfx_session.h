#pragma once
// Runs a script's RQ_* calls against a graphics library loaded by name, as
// the render module drives it, into a file, one file per page, or a
// spooled job.
#include "velwin/gdi.h"
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Imager/rq_types.h"
#include "script_reader.h"
#include "velwin/module.h"

namespace velgfx::run {

class CallArgs;

struct Options {
  std::u16string library = u"velgfx.dll";
  std::string outputFile;   // --out
  std::string pagePrefix;   // --pages
  std::u16string printer;   // --printer
  std::string resource;     // --resource (default: libvelres.so beside the host)
  std::string tempFolder = "C:\\Windows\\Temp\\";
};

// The tools' exit codes: a script that does not run as written, a missing
// library or function and an unexpected result are all failures.
enum ExitCode { kOk = 0, kFailed = 1 };

class Session {
 public:
  Session(Options options, std::FILE* out);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads the library and binds every RQ_* function; kFailed (with the
  // missing names reported) when one is missing.
  int Bind();
  // Runs the calls as they are read and stops at the first unexpected
  // result; what went wrong goes to standard error as "name:line: what".
  int Run(ScriptStream& script, const std::string& name);
  // The calls of a script read whole (a short one).
  int Run(const Script& script, const std::string& name);

 private:
  // Runs one call and checks its result against the expected one.
  int RunCall(const Call& call, const std::string& name);
  int CheckEnded(const std::string& name);
  void Report(const std::string& name, int line, const std::string& what);
  // Runs one call through its handler of the table.
  int Execute(const Call& call, long long* result, bool* isNull);
  using Handler = int (Session::*)(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  static const std::map<std::string_view, Handler>& Handlers();
  int Initialize(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int GetMemSize(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int Finalize(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SendJobBlob(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int StartPage(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetColorParameter(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetAxis(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int CallWithoutValues(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int CallWithShort(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int CallWithOptionalInt(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int CallWithFloat(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetRasterSmoothingMode(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetRopMode(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetSolidColor(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetRectangleClip(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetGraphicsMode(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int CallWithPoint(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawRectangle(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetHatchPattern(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetRasterPattern(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawImageMask(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawImage(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetLogFont(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawCodeFont(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  // Paths, shapes, line types, mask patterns and glyph data
  // (gfx_shape_calls.cpp).
  int SetLineType(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int SetMaskPattern(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int AddPoints(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int AddBeziers(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawBezier(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int CallWithSixFloats(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawCircle(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawLine(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawScanline(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawFont(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int DrawDataFont(const CallArgs& args, const std::string& name, long long* result, bool* isNull);
  int GetFontRegister(const CallArgs& args, const std::string& name, long long* result, bool* isNull);

  bool StartSpooledJob();
  // Ends the job: a completed one is released for printing, another deleted.
  void EndSpooledJob(bool completed);
  template <typename Fn>
  Fn Function(const char* name) const {
    return velwin::ProcAs<Fn>(functions_.at(name));
  }

  Options options_;
  std::FILE* out_;
  HMODULE module_ = nullptr;
  std::map<std::string, FARPROC> functions_;
  void* handle_ = nullptr;
  HANDLE printer_ = nullptr;
  DWORD job_ = 0;
  int pages_ = 0;
  int openPage_ = 0;  // the line of the page started and not yet ended
  int openJob_ = 0;   // the same for the job
  int32_t formatter_ = 0x6200;
  RQ_OutputParam output_{};
  LOGFONTW textFont_{};  // the last logical font, for measuring runs
};

// The colour blocks the host can name: "plain" (all zero), "colour" and
// "mono"; false for another name.
bool ColorPreset(const std::string& name, RQ_ColorParam* block);

}  // namespace velgfx::run
