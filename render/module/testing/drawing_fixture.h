#pragma once
// A device context whose page composer writes its records to a dump file,
// with the job's page open, for the drawing code's tests; the records come
// back as text, one a line ("AB 10 10 100 100"), read by the record format
// alone, apart from the code that writes them.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "module/context/devdata.h"
#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "module/testing/fake_velrender.h"
#include "velwin/testing/temp_root.h"

namespace drawing_testing {

// The records of a dump as text. Numbers: words signed, reals as %g,
// colours as hex bytes; the data of patterns as a byte count and hex.
class RecordText {
 public:
  explicit RecordText(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    while (at_ < bytes_.size() && ok_) lines.push_back(Next());
    if (!ok_) lines.push_back("<cut short>");
    return lines;
  }

 private:
  bool Need(size_t n) {
    if (at_ + n > bytes_.size()) ok_ = false;
    return ok_;
  }
  unsigned Byte() { return Need(1) ? bytes_[at_++] : 0; }
  int Word() {
    const unsigned hi = Byte(), lo = Byte();
    return static_cast<int16_t>(hi << 8 | lo);
  }
  uint32_t Long() {
    const uint32_t hi = static_cast<uint16_t>(Word());
    return hi << 16 | static_cast<uint16_t>(Word());
  }
  float Real() { return std::bit_cast<float>(Long()); }
  static std::string Hex(unsigned v) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
  }
  std::string Colour(unsigned space) {
    std::string s = "#";
    for (int i = 0; i < (space == 3 ? 1 : 3); ++i) s += Hex(Byte());
    return s;
  }
  std::string Block(size_t n) {
    std::string s;
    for (size_t i = 0; i < n && ok_; ++i) s += Hex(Byte());
    return s;
  }

  std::string Next() {
    std::ostringstream out;
    const char group = static_cast<char>(Byte()), letter = static_cast<char>(Byte());
    out << group << letter;
    const bool words = letter >= 'A' && letter <= 'Z';
    auto number = [&] {
      if (words) out << ' ' << Word();
      else out << ' ' << Real();
    };
    const std::string op{group, letter};
    if (op == "AB" || op == "Ab" || op == "CG" || op == "Cg") {
      for (int i = 0; i < 4; ++i) number();
    } else if (op == "AD" || op == "Ad" || op == "BB" || op == "Bb") {
      number();
      if (op[0] == 'B') number();
    } else if (op == "AE" || op == "AF" || op == "AI" || op == "AJ" || op == "AK") {
      out << ' ' << Byte();
    } else if (op == "AG") {
      out << ' ' << static_cast<int>(static_cast<int8_t>(Byte()));
    } else if (op == "Ag") {
      out << ' ' << Real();
    } else if (op == "AH" || op == "Ah") {
      const unsigned style = Byte();
      out << ' ' << style;
      if (style == 6) {
        number();
        const unsigned n = Byte();
        out << " [";
        for (unsigned i = 0; i < n; ++i) number();
        out << " ]";
      }
    } else if (op == "AL") {
      out << ' ' << Byte() << ' ' << Long();
    } else if (op == "AM") {
      const unsigned target = Byte(), space = Byte();
      out << ' ' << target << ' ' << space << ' ' << Colour(space);
    } else if (op == "AN" || op == "An") {
      number();
      number();
      const unsigned target = Byte(), space = Byte();
      out << ' ' << target << ' ' << space << ' ' << Colour(space);
      out << " hatch=" << Hex(Byte());
      const unsigned transparency = Byte(), back = Byte();
      out << " bg=" << transparency << ' ' << back << ' ' << Colour(back);
    } else if (op == "AO" || op == "Ao") {
      number();
      number();
      const unsigned target = Byte(), space = Byte();
      out << ' ' << target << ' ' << space << ' ' << Colour(space);
      out << " polarity=" << Byte();
      const int w = Word(), h = Word();
      out << ' ' << w << 'x' << h << ' ' << Block(static_cast<size_t>((w + 7) / 8 * h));
      const unsigned transparency = Byte(), back = Byte();
      out << " bg=" << transparency << ' ' << back << ' ' << Colour(back);
    } else if (op == "AP") {
      number();
      number();
      const unsigned target = Byte(), space = Byte(), depth = Byte();
      const int w = Word(), h = Word();
      const unsigned order = Byte();
      const uint32_t size = Long();
      out << ' ' << target << ' ' << space << ' ' << depth << ' ' << w << 'x' << h << ' ' << order << ' ' << size
          << ' ' << Block(size);
    } else if (op == "Aa") {
      for (int i = 0; i < 6; ++i) out << ' ' << Real();
    } else if (op == "BP" || op == "Bp") {
      const unsigned n = static_cast<uint16_t>(Word());
      out << ' ' << n << ':';
      for (unsigned i = 0; i < n * 2 && ok_; ++i) number();
    } else if (op == "Bu") {
      const unsigned n = static_cast<uint16_t>(Word());
      out << ' ' << n << ':';
      for (unsigned i = 0; i < n * 6 && ok_; ++i) out << ' ' << Real();
    } else if (op == "Cc") {
      for (int i = 0; i < 6; ++i) out << ' ' << Real();
    } else if (op == "AC" || op == "AR" || op == "BA" || op == "BC" || op == "BD") {
    } else {
      out << " <unknown>";
      ok_ = false;
    }
    return out.str();
  }

  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  bool ok_ = true;
};

class DrawingFixture : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root() / "c" / "out");
    devdata_ = std::make_unique<DEVDATA>();
    devdata_->heap = HeapCreate(0, 0, 0);
    auto* session = new GraphicsSessionBlock();
    session->output = std::make_unique<RQ_OutputParam>();
    std::memset(session->output.get(), 0, sizeof(RQ_OutputParam));
    session->output->size = sizeof(RQ_OutputParam);
    devdata_->output.state.reset(new OutputState());
    devdata_->output.state->session = session;
    devdata_->output.composer.reset(new PageComposer());
    devdata_->output.composer->output = devdata_->output.state.get();
    devdata_->jobPage.jobFlags |= kJobDocumentOpen | kJobOutputBegun | kJobSideOpen | kJobLogicalPageOpen;
    ASSERT_EQ(OpenDumpFile(state(), dump_.c_str()), 0);
  }

  void TearDown() override {
    if (state()->mode == kOutputDump) CloseDumpFile(state());
    HANDLE heap = devdata_->heap;
    devdata_.reset();
    plugin_.reset();
    if (heap != nullptr) HeapDestroy(heap);
  }

  // Binds the fake rendering plug-in so that `handle` leads to the device
  // context, as a surface's dhpdev does.
  void BindDevice(void* handle) {
    plugin_ = std::make_unique<FakeVelrender>();
    ASSERT_TRUE(plugin_->Bind());
    plugin_->SetDevData(handle, devdata());
  }

  DEVDATA* devdata() { return devdata_.get(); }
  OutputState* state() { return devdata_->output.state.get(); }
  PageComposer* composer() { return devdata_->output.composer.get(); }

  // The records written since the last call.
  std::vector<std::string> Records() {
    EXPECT_EQ(CloseDumpFile(state()), 0);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(OpenDumpFile(state(), dump_.c_str()), 0);
    return RecordText(std::move(bytes)).Lines();
  }

  std::unique_ptr<FakeVelrender> plugin_;
  std::unique_ptr<DEVDATA> devdata_;
  const std::u16string dump_ = u"C:\\out\\draw.dump";
};

}  // namespace drawing_testing
