// Any bytes as values of every header writer, in every style, both output
// code pages (the machine's ANSI page is 932 here) and both line ends. The
// strict checker must accept what comes out, with exactly one line for each
// writer call that reported a line.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jobheader/sink/pjl_line_sink.h"
#include "jobheader/testing/pjl_checker.h"
#include "velwin/sysroot.h"

namespace {

std::filesystem::path g_root;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "vel-pjlsink-fuzz-XXXXXX").string();
  if (!mkdtemp(folder.data())) std::abort();
  g_root = folder;
  setenv("VEL_SYSROOT", folder.c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(g_root); });
  if (!velwin::SetMachineSetting("text.acp", "932")) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  const uint8_t mode = data[0];
  const Qvpf::PjlStyle style = mode & 3;
  const bool utf8 = mode & 4;
  const std::string lineEnd = (mode & 8) ? "\r\n" : "\n";
  const std::string value(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::u16string wide(reinterpret_cast<const char16_t*>(data + 1), (size - 1) / 2);

  std::string out;
  Qvpf::CPjlLineSink sink(out, style, utf8, lineEnd);
  int lines = 0;
  const Qvpf::PjlText text = (mode & 16) ? Qvpf::PjlText::Utf8(value) : Qvpf::PjlText::Ansi(value);
  lines += sink.WriteSet("RENDERMODE", text, true);
  lines += sink.WriteSet("RENDERMODE", text, false);
  lines += sink.WriteSet("RENDERMODE", Qvpf::PjlText(wide), true);
  lines += sink.WriteSetNumberText("COPIES", value);
  lines += sink.WriteJobAttrNumberText("MDOC", value);
  lines += sink.WriteJobInfo("JOBCLIENTID", text);
  lines += sink.WriteJobName(text);
  lines += sink.WriteJobName(Qvpf::PjlText(wide));
  lines += sink.WriteJobAttr("JOAU", text, Qvpf::PjlText::Ansi("UnknownUser"));
  lines += sink.WriteJobAttr("LUNA", Qvpf::PjlText(wide));
  lines += sink.WriteComment("DNAME", text);
  lines += sink.WriteInfoComment("PDLTYPE", text);
  lines += sink.WriteJobInfo("JOBCLIENTID", Qvpf::PjlText(wide));
  lines += sink.WriteJobAttrRaw(value);
  lines += sink.AppendJobAttrLines(value);
  const auto result = Qvpf::testing::CheckPjlLines(out, style, lineEnd);
  Check(result.ok);
  Check(result.lines.size() == static_cast<size_t>(lines));
  return 0;
}
