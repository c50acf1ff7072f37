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
  std::string outputFile;   // --output
  std::string pagePrefix;   // --pages
  std::u16string printer;   // --printer
  std::string resource;     // --resource (default: libvelres.so beside the host)
  std::string tempFolder = "C:\\Windows\\Temp\\";
};

enum ExitCode { kOk = 0, kUnexpected = 1, kUsage = 2, kBinding = 3 };

class Session {
 public:
  Session(Options options, std::FILE* out);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads the library and binds every RQ_* function; kBinding (with the
  // missing names reported) when one is missing.
  int Bind();
  // Runs the calls in order and stops at the first unexpected result.
  int Run(const Script& script);

 private:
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

  bool StartSpooledJob();
  void EndSpooledJob();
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
  int32_t formatter_ = 0x6200;
  RQ_OutputParam output_{};
  LOGFONTW textFont_{};  // the last logical font, for measuring runs
};

// The colour blocks the host can name: "plain" (all zero), "colour" and
// "mono"; false for another name.
bool ColorPreset(const std::string& name, RQ_ColorParam* block);

}  // namespace velgfx::run
