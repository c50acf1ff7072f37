#pragma once
// A fresh machine with a temporary folder and an output folder, and the
// parameter blocks the host-based render module fills, for tests that drive
// the handle and the device context.
#include <dirent.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recording_stages.h"
#include "Imager/rq_handle.h"
#include "velwin/testing/temp_root.h"

namespace velgfx::testing {

struct RqParams {
  RQ_InitParam init{};
  RQ_OutputParam output{};
  RQ_SinkSetup sink{};
  RQ_ColorParam color{};
  RQ_ResourceDllName resource{};
};

inline void SetField(char (&field)[RQ_PATH_CAPACITY], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

inline RqParams RenderModuleParams() {
  RqParams p;
  p.init.size = 296;
  p.init.displayListSize = 1 << 20;
  p.init.deviceHeapSize = 1 << 20;
  p.init.renderBufferSize = 1 << 18;
  p.init.outputResolutionX = p.init.outputResolutionY = 600;
  p.init.inputResolutionX = p.init.inputResolutionY = 600;
  p.init.imageResolutionX = p.init.imageResolutionY = 600;
  p.init.maxPageWidth = 7200;
  p.init.maxPageHeight = 21240;
  SetField(p.init.tempLocation, "C:\\Temp\\");
  p.init.colorMode = 3;
  p.output.size = 552;
  SetField(p.output.filePath, "C:\\Out\\job.bin");
  const int32_t words[59] = {236, 0, 1, 1, 0, 0, 4, 4, 1, 3, 8, 0, 1, 1, 0, 0, 8, 0, 4, 4, 1, 3, 0x6200, 0};
  std::memcpy(p.sink.word, words, sizeof words);
  p.sink.word[RQ_SINK_ENCODER] = 0x2001;
  p.sink.word[RQ_SINK_PLANES] = 5;
  p.sink.word[RQ_SINK_STRIPE_LINES] = 128;
  p.resource.size = 264;
  SetField(p.resource.path, (velwin::testing::BinDir() / "libvelres.so").string());
  return p;
}

inline RQ_PageInfo A4Page(uint16_t colour = 2, uint16_t orientation = 1) {
  return RQ_PageInfo{{}, colour, 4960, 7016, orientation, 4960.0f, 7016.0f};
}

inline RQ_PageSetup A4Setup(float left = 100, float top = 100) {
  RQ_PageSetup s{};
  s.size = 48;
  s.left = left;
  s.top = top;
  s.width = 4960 - 2 * left;
  s.height = 7016 - 2 * top;
  return s;
}

// Bytes of a blob: its header and the text.
inline std::vector<uint8_t> Blob(const std::string& text) {
  std::vector<uint8_t> b(sizeof(RQ_DataBlob) + text.size());
  const RQ_DataBlob header{static_cast<int32_t>(text.size() + 8), static_cast<int32_t>(text.size())};
  std::memcpy(b.data(), &header, sizeof header);
  std::memcpy(b.data() + sizeof header, text.data(), text.size());
  return b;
}
inline const RQ_DataBlob* AsBlob(const std::vector<uint8_t>& b) { return reinterpret_cast<const RQ_DataBlob*>(b.data()); }

inline int OpenDescriptors() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) (void)entry, ++n;
  return n;
}

class RqJob : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "Temp");
    std::filesystem::create_directories(root() / "c" / "Out");
    InstallRecordingStages();
    params_ = RenderModuleParams();
  }
  RQ_Handle* Initialize() {
    return RQ_Initialize(&params_.init, &params_.output, &params_.sink, &params_.color, nullptr, &params_.resource);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(root() / "c" / "Out" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root() / "c" / "Temp"))
      names.push_back(entry.path().filename());
    return names;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : StageLog())
      if (l == line) return true;
    return false;
  }
  int CountLogged(const std::string& prefix) const {
    int n = 0;
    for (const std::string& l : StageLog()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  RqParams params_;
};

}  // namespace velgfx::testing
