// The devmode handler against the stand-in Unidrv core of the sample model:
// the core's devmode sequence with the handler as its plug-in, the private
// part checked byte by byte by a reader of its own.
#include "storage/handler/devmode_handler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/driver/driver_test_support.h"
#include "description/globals/module_globals.h"
#include "description/log/log.h"
#include "description/dxdset/dxd_singleton.h"
#include "model/manager/device_model_mgr.h"
#include "velwin/coredriver.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

using testing::InstallPrinter;
using testing::PrinterHandle;
using testing::StageHostFile;

// ---- A reader of the private part written from the format, not the code ----

uint32_t Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
// Bytes are assembled by hand, so a read needs no alignment: the bytes 0x00 0x6D give 0x6D00.
uint16_t Le16(const BYTE* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A view into the bytes of a devmode, owning nothing: it dangles once the vector behind `at` is
// destroyed or reallocated. Size, signature and version stand at offsets 0, 4 and 8 and again at
// 12, 16 and 20; the model ID follows at 24, two flag bytes at 28 and 29, and the feature values
// from 32.
struct Part {
  const BYTE* at = nullptr;
  uint32_t size() const { return Le32(at); }
  uint32_t signature() const { return Le32(at + 4); }
  uint32_t version() const { return Le32(at + 8); }
  uint32_t modelId() const { return Le32(at + 24); }
  BYTE pending() const { return at[28]; }
  BYTE us() const { return at[29]; }
};

// The Unidrv core keeps its part's size at offset 8 of its data.
Part PartOf(const std::vector<BYTE>& devmode) {
  // The public part's length is taken from the devmode itself rather than from sizeof(DEVMODEW),
  // because the driver data starts where dmSize says.
  const uint16_t dmSize = Le16(devmode.data() + offsetof(DEVMODEW, dmSize));
  // With a dmSize of 220 and a core part of 100 bytes, for example, the plug-in's part starts at
  // byte 320.
  const uint16_t core = Le16(devmode.data() + dmSize + 8);
  return Part{devmode.data() + dmSize + core};
}

// Offsets of the devmode values as the layout cache in printer data records
// them: an 8-byte header, then 12-byte entries (node, count, offset, ...).
std::map<std::string, uint16_t> CachedOffsets(HANDLE printer, CDeviceDescription_PlugIn* description) {
  // The first query passes no buffer and just learns the length; if the value does not exist,
  // `needed` stays below 8 and the result is an empty map. Tests therefore check count() before
  // at(), or have run a request that writes the cache.
  DWORD type = 0, needed = 0;
  GetPrinterDataExW(printer, u"PrinterDriverData", u"FeatureDataCache_Devmode", &type, nullptr, 0, &needed);
  std::vector<BYTE> data(needed);
  std::map<std::string, uint16_t> offsets;
  if (needed < 8 ||
      GetPrinterDataExW(printer, u"PrinterDriverData", u"FeatureDataCache_Devmode", &type, data.data(), needed,
                        &needed) != ERROR_SUCCESS)
    return offsets;
  // The bound drops an incomplete last entry: 32 bytes of data give entries at 8 and 20, while 31
  // bytes give the one at 8.
  for (size_t at = 8; at + 12 <= data.size(); at += 12) {
    // The node is an index into the description, so the cache must be read with the description of
    // the same printer. Entries without a keyword are skipped. The offsets count from the end of
    // the part's 32-byte header, which is why callers add 32.
    const char* keyword = description->GetValueByIndex(Le32(&data[at]));
    if (keyword) offsets[keyword] = Le16(&data[at + 6]);
  }
  return offsets;
}

// Gives each test an installed sample printer, an open handle to it, the core helper and, on
// demand, a device-model manager. Run() plays the core's part and hands its requests to
// AnswerDevmodeRequest; the other helpers read back what the handler left in printer data and on
// disk. Since the manager is created lazily, a null `manager_` after a run proves that the
// defaults came from a store.
class DevmodeHandlerTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
    // These names serve twice: the loop copies each from the sample folder, and the printer is
    // then installed with the same list. The ".dxdm" name joins after the loop because it has no
    // sample file to copy.
    std::vector<std::u16string> files = {u"corvus.dxd",          u"corvus.dxdt",          u"corvus_paper.inc",
                                         u"corvus_computed.inc", u"corvus_finishing.inc", u"corvus.gpd",
                                         u"corvus.cfg"};
    for (const auto& file : files) StageHostFile(file, samples / velwin::ToUtf8(file));
    files.push_back(u"corvus.dxdm");  // staged as a few bytes that are no part
    InstallPrinter(u"Sample", u"VEL Corvus C40", files);
    printer_ = std::make_unique<PrinterHandle>(u"Sample");
    // The description set holds one printer's description a process: this
    // test's machine.
    CDXDSingleton::GetInstance()->Reload(*printer_);
    // The helper comes with one reference, given back in TearDown. If creation fails, `core_` may
    // still be null, hence the test for it there.
    ASSERT_EQ(velwin::coredriver::CreateUniHelper(velwin::HostPath(testing::kDriverFolder + u"corvus.gpd"), &core_),
              S_OK);
  }
  void TearDown() override {
    // The manager goes first because it was given the core helper, the printer handle and a
    // pointer into `coreDevmode_`.
    manager_.reset();
    if (core_) core_->Release();
    printer_.reset();
    SysRootTest::TearDown();
  }

  // Asked anew on each call, so that a test which changes `printer_` and reloads the singleton
  // gets the new printer's description.
  CDeviceDescription_PlugIn* Description() { return CDXDSingleton::GetInstance()->GetDescription(*printer_); }

  // The manager the user interface prepares to build defaults.
  IDeviceModelMgr* Manager() {
    // Built on the first request and then kept, so settings a test makes in it are still there
    // when the handler builds its defaults. Tests call reset() to start afresh or to detect a
    // later request.
    if (!manager_) {
      IVelCoreDevmode* defaults = nullptr;
      core_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&defaults));
      // Room for the public part and the core's private data, zeroed before the core writes its
      // defaults. The buffer is a member because the manager is handed a raw pointer into it; it
      // must not be resized while that manager is in use.
      coreDevmode_.assign(sizeof(DEVMODEW) + defaults->GetCoreExtraSize(), 0);
      defaults->WriteDefaultDevmode(reinterpret_cast<DEVMODEW*>(coreDevmode_.data()),
                                    static_cast<DWORD>(coreDevmode_.size()));
      defaults->Release();
      manager_ = std::make_unique<CDeviceModelMgr>();
      // Description, printer, public devmode and helper must all be set before Initialize, which
      // works from them.
      manager_->SetDescription(Description());
      manager_->SetPrinter(*printer_);
      manager_->SetPublicDevmode(reinterpret_cast<DEVMODEW*>(coreDevmode_.data()));
      manager_->SetUniHelper(core_);
      // After a failure the caller gets null, which makes a default request without a stored part
      // fail, and the next call tries again from the start.
      if (manager_->Initialize(1) != S_OK) manager_.reset();
    }
    return manager_.get();
  }

  // The core's sequence with one handler of that owner as its plug-in.
  HRESULT Run(DWORD owner, const std::vector<BYTE>* input, std::vector<BYTE>* out, CDevmodeHandler* handler = nullptr) {
    // Without a handler from the caller, one is made for this run alone and starts with an empty
    // cache, so it must go to the stores. Passing one in lets a test examine what a handler keeps
    // between requests.
    std::unique_ptr<CDevmodeHandler> own;
    if (!handler) {
      own = std::make_unique<CDevmodeHandler>(*printer_, owner);
      handler = own.get();
    }
    velwin::coredriver::DevmodePlugIn plugIn;
    plugIn.signature = kPrivateSignature;
    // The callback captures this function's locals by reference, so it may be called no later than
    // the return of BuildPlugInDevmode below.
    plugIn.devMode = [&](DWORD mode, POEMDMPARAM param) {
      return AnswerDevmodeRequest(*handler, owner, mode, param, [this] { return Manager(); }, core_);
    };
    // A null input asks for the defaults; otherwise the vector's length goes along as the limit of
    // what may be read.
    const auto* in = input ? reinterpret_cast<const DEVMODEW*>(input->data()) : nullptr;
    return velwin::coredriver::BuildPlugInDevmode(core_, *printer_, {plugIn}, in,
                                                  input ? static_cast<DWORD>(input->size()) : 0, out);
  }

  // Returns an empty vector when the printer has no stored part, so a comparison with an expected
  // part fails plainly instead of reading stale bytes.
  std::vector<BYTE> StoredDefault() {
    DWORD type = 0, needed = 0;
    GetPrinterDataExW(*printer_, u"PrinterDriverData", u"Default OEM DevMode", &type, nullptr, 0, &needed);
    std::vector<BYTE> data(needed);
    if (needed == 0 || GetPrinterDataExW(*printer_, u"PrinterDriverData", u"Default OEM DevMode", &type, data.data(),
                                         needed, &needed) != ERROR_SUCCESS)
      return {};
    return data;
  }
  // A file that cannot be opened also reads as empty.
  std::vector<BYTE> DxdmFile() {
    std::ifstream in(velwin::HostPath(testing::kDriverFolder + u"corvus.dxdm"), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
  }

  // Held by pointer so that a test can switch to another printer midway.
  std::unique_ptr<PrinterHandle> printer_;
  IPrintCoreHelperUni* core_ = nullptr;
  // Declared before `manager_` and so destroyed after it, which keeps the pointer given to the
  // manager valid to its end.
  std::vector<BYTE> coreDevmode_;
  std::unique_ptr<CDeviceModelMgr> manager_;
};

// The first request finds no usable stored part, so it has to build one through the manager and
// write both stores. The second must then be answered from what was stored.
TEST_F(DevmodeHandlerTest, DefaultPartByteByByteAndItsTwoStores) {
  std::vector<BYTE> dm;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerUi, nullptr, &dm), S_OK);
  const Part part = PartOf(dm);
  const auto* pub = reinterpret_cast<const DEVMODEW*>(dm.data());
  // The parts fill dmDriverExtra: the core's, then ours.
  EXPECT_EQ(pub->dmDriverExtra, Le16(dm.data() + pub->dmSize + 8) + part.size());
  // The signature is a little-endian number, so 0x51565046 lies in memory as 46 50 56 51, the
  // letters compared on the next line.
  EXPECT_EQ(part.signature(), 0x51565046u);
  EXPECT_EQ(std::memcmp(part.at + 4, "FPVQ", 4), 0);
  EXPECT_EQ(part.version(), 0x6D000000u);
  EXPECT_EQ(std::memcmp(part.at, part.at + 12, 12), 0) << "size, signature and version twice";
  EXPECT_EQ(part.modelId(), 4001u) << "*ModelID: of the sample";
  // A default that no user has touched still has its first-use flag set.
  EXPECT_EQ(part.pending(), 1);
  EXPECT_EQ(part.size() % 4, 0u);
  // Values at the offsets the layout cache gives, in "*DMOrder:" order.
  const auto offsets = CachedOffsets(*printer_, Description());
  ASSERT_TRUE(offsets.count("OutputColor")) << "no layout cache";
  ASSERT_TRUE(offsets.count("PDLKind"));
  EXPECT_EQ(offsets.at("PDLKind"), 0) << "\"*DMOrder:\" 00 comes first";
  EXPECT_GT(offsets.at("OutputColor"), offsets.at("PDLKind")) << "\"*DMOrder:\" 03 later";
  // A feature value here is one byte holding an option number; it sits behind the 32-byte header
  // at the offset the cache records.
  const BYTE color = part.at[32 + offsets.at("OutputColor")];
  EXPECT_TRUE(color >= 1 && color <= 4) << "an option number of OutputColor: " << int{color};
  // Even the last value must begin inside the part, or the layout and the part's size would
  // disagree.
  for (const auto& [feature, offset] : offsets) EXPECT_LT(32u + offset, part.size()) << feature;

  // Kept in printer data and in the ".dxdm" file, byte for byte.
  const std::vector<BYTE> expected(part.at, part.at + part.size());
  EXPECT_EQ(StoredDefault(), expected);
  EXPECT_EQ(DxdmFile(), expected);
  // A later handler answers from the stored part without a manager.
  manager_.reset();
  // The other owner kind is used on purpose: a part stored through the user interface must serve
  // the rendering side as well.
  CDevmodeHandler again(*printer_, CDevmodeHandler::kOwnerRender);
  std::vector<BYTE> second;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, nullptr, &second, &again), S_OK);
  EXPECT_EQ(manager_, nullptr) << "defaults were rebuilt";
  EXPECT_EQ(std::vector<BYTE>(PartOf(second).at, PartOf(second).at + part.size()), expected);
}

// The default part is built in the manager the sheet goes on with: the
// installed options it holds (kept in printer data, not in a DEVMODE) are
// not set back to their defaults.
TEST_F(DevmodeHandlerTest, DefaultsLeaveWhatNoDevmodeHolds) {
  // The manager is created and changed before the run, so the defaults are built in the very
  // object that already holds the two installed options. A build that reset the whole manager
  // would lose them.
  ASSERT_NE(Manager(), nullptr);
  ASSERT_EQ(manager_->SetOption("Finisher", "BFinisher"), S_OK);
  ASSERT_EQ(manager_->SetOption("HardDisk", "True"), S_OK);
  std::vector<BYTE> dm;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerUi, nullptr, &dm), S_OK);
  ASSERT_NE(manager_, nullptr) << "defaults were built in the manager";
  for (const auto& [feature, option] : {std::pair{"Finisher", "BFinisher"}, std::pair{"HardDisk", "True"}}) {
    std::string now;
    ASSERT_EQ(manager_->GetOption(feature, &now), S_OK) << feature;
    EXPECT_EQ(now, option) << feature;
  }
}

// Each bad part goes into both stores, must be refused, and must then be replaced by a freshly
// built one identical to the first.
TEST_F(DevmodeHandlerTest, StoredDefaultsThatCannotServe) {
  std::vector<BYTE> dm;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, nullptr, &dm), S_OK);
  const std::vector<BYTE> good = StoredDefault();
  // The edits below touch bytes 10 and 11 and cut at byte 32, so the part has to be longer than
  // its header.
  ASSERT_GT(good.size(), 40u);
  struct Case {
    const char* what;
    std::vector<BYTE> stored;
  };
  std::vector<BYTE> other = good, header(good.begin(), good.begin() + 32), claims = good;
  // Bytes 10 and 11 are the upper half of the little-endian version at offset 8, turning
  // 0x6D000000 into 0x65000000.
  other[10] = 0x00, other[11] = 0x65;  // version 0x6500xxxx
  // The claimed size of 32 matches the length of the value, so the part is refused for holding no
  // feature value, not for a wrong length.
  header[0] = 32, header[1] = header[2] = header[3] = 0;
  // The claim grows by four bytes while the stored data does not, so trusting it would read past
  // the end.
  claims[0] = static_cast<BYTE>(good.size() + 4);
  for (const Case& c : {Case{"another layout", other}, Case{"only a header", header},
                        Case{"size beyond the value", claims}}) {
    // Both stores get the same bytes, since an intact part in either one could answer the request
    // and hide the refusal.
    ASSERT_EQ(SetPrinterDataExW(*printer_, u"PrinterDriverData", u"Default OEM DevMode", REG_BINARY,
                                const_cast<BYTE*>(c.stored.data()), static_cast<DWORD>(c.stored.size())),
              ERROR_SUCCESS);
    std::ofstream(velwin::HostPath(testing::kDriverFolder + u"corvus.dxdm"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.stored.data()), static_cast<std::streamsize>(c.stored.size()));
    // A new handler for each case, as one that had already loaded a part could answer from its
    // cache.
    CDevmodeHandler handler(*printer_, CDevmodeHandler::kOwnerRender);
    EXPECT_EQ(handler.LoadStoredDefault(), nullptr) << c.what;
    EXPECT_EQ(handler.GetPrivateSize(nullptr), good.size()) << c.what << ": the size comes from the layout";
    std::vector<BYTE> rebuilt;
    ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, nullptr, &rebuilt, &handler), S_OK) << c.what;
    EXPECT_EQ(PartOf(rebuilt).size(), good.size()) << c.what;
    EXPECT_EQ(StoredDefault(), good) << c.what << ": rebuilt and stored again";
  }
  // A buffer one byte short.
  CDevmodeHandler handler(*printer_, CDevmodeHandler::kOwnerRender);
  // The last case above left a good part stored, so PrepareDefault can copy it without a manager.
  // The size limit is exact: one byte less fails, the part's own size succeeds.
  std::vector<BYTE> buffer(good.size());
  OEMDMPARAM param{};
  param.pOEMDMOut = buffer.data();
  param.cbBufSize = static_cast<DWORD>(good.size() - 1);
  EXPECT_EQ(handler.PrepareDefault(&param, false), E_OUTOFMEMORY);
  param.cbBufSize = static_cast<DWORD>(good.size());
  EXPECT_EQ(handler.PrepareDefault(&param, false), S_OK);
  EXPECT_EQ(buffer, good);
}

// A stored default's own size holds, also below the current layout: the
// core driver is given a part of that size, and the values beyond it are
// not kept (every access is bounded by the part's size).
TEST_F(DevmodeHandlerTest, StoredDefaultKeepsItsOwnSize) {
  std::vector<BYTE> dm;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, nullptr, &dm), S_OK);
  const std::vector<BYTE> good = StoredDefault();
  ASSERT_GT(good.size(), 40u);
  // 33 bytes are the header and a single value byte, the shortest part that is accepted; the test
  // before this one shows 32 being refused. The ".dxdm" file still holds the full part, so the
  // result also shows that printer data takes precedence over the file.
  std::vector<BYTE> small(good.begin(), good.begin() + 33);
  small[0] = 33, small[1] = small[2] = small[3] = 0;
  ASSERT_EQ(SetPrinterDataExW(*printer_, u"PrinterDriverData", u"Default OEM DevMode", REG_BINARY, small.data(),
                              static_cast<DWORD>(small.size())),
            ERROR_SUCCESS);
  // With no manager left, any rebuilding would have to create one and be noticed.
  manager_.reset();
  // The rendering side has to come first. The user interface's merge may ask for the manager to
  // keep the merged paper, and that would leave `manager_` set for the check in a following round.
  for (DWORD owner : {CDevmodeHandler::kOwnerRender, CDevmodeHandler::kOwnerUi}) {
    CDevmodeHandler handler(*printer_, owner);
    ASSERT_NE(handler.LoadStoredDefault(), nullptr);
    EXPECT_EQ(handler.GetPrivateSize(nullptr), 33u);
    std::vector<BYTE> made;
    ASSERT_EQ(Run(owner, nullptr, &made, &handler), S_OK);
    EXPECT_EQ(manager_, nullptr) << "defaults were rebuilt";
    EXPECT_EQ(PartOf(made).size(), 33u);
    // Merged again, as an application hands its DEVMODE back.
    std::vector<BYTE> merged;
    // The merge must neither grow the part to the current layout nor write the store again.
    ASSERT_EQ(Run(owner, &made, &merged, &handler), S_OK);
    EXPECT_EQ(PartOf(merged).size(), 33u);
    EXPECT_EQ(StoredDefault(), small) << "kept, not replaced";
  }
}

// Takes a current part, rewrites it as an older one and sends it through conversion and merge. A
// colour that differs from the default shows whether the old values were carried over.
TEST_F(DevmodeHandlerTest, OlderLayoutsUpgradedWithValuesKept) {
  std::vector<BYTE> dm;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerUi, nullptr, &dm), S_OK);
  const auto offsets = CachedOffsets(*printer_, Description());
  const uint16_t color = offsets.at("OutputColor");
  // An offset rather than a pointer, because it is applied to copies of the devmode.
  const size_t at = PartOf(dm).at - dm.data();
  const BYTE defaultColor = PartOf(dm).at[32 + color];
  // Either 3 or 4, whichever is not the default, so that a kept value and a default can be told
  // apart.
  const BYTE other = defaultColor == 3 ? 4 : 3;
  const uint32_t size = PartOf(dm).size();
  // From 6.5 on, a part names its model and its values count just for that model. A 6.0 part has
  // no model ID and is taken for any model, so the 7 in its row is never written. Anything older
  // gives way to the defaults.
  struct Case {
    const char* what;
    uint32_t version;
    uint32_t model;
    bool kept;
    size_t shift;  // layouts below 6.5 sit 4 bytes lower
  } kCases[] = {{"6.5 of this model", 0x65000000, 4001, true, 0},
                {"6.5 of another model", 0x65000000, 4002, false, 0},
                {"6.0 of any model", 0x60000000, 7, true, 4},
                {"before 6.0", 0x5F000000, 4001, false, 0}};
  for (const Case& c : kCases) {
    std::vector<BYTE> old = dm;
    BYTE* p = old.data() + at;
    // The version is stored at offsets 8 and 20, and both copies have to agree.
    for (size_t copy : {size_t{0}, size_t{12}}) std::memcpy(p + 8 + copy, &c.version, 4);
    if (c.shift == 0) {
      std::memcpy(p + 24, &c.model, 4);
      p[32 + color] = other;
    } else {
      // Flags at 24, values from 28: shrink the part by the missing model ID.
      std::memmove(p + 24, p + 28, size - 28);
      // The move dropped the model ID at 24, so the flags now start there and every value sits
      // four bytes lower: what was at 32 + color is now at 28 + color.
      p[28 + color] = other;
      // The claimed size shrinks with the layout, in both copies; the four bytes left over at the
      // end of the vector no longer belong to the part.
      const uint32_t shorter = size - 4;
      std::memcpy(p, &shorter, 4);
      std::memcpy(p + 12, &shorter, 4);
    }
    std::vector<BYTE> out;
    ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, &old, &out), S_OK) << c.what;
    const Part part = PartOf(out);
    EXPECT_EQ(part.version(), 0x6D000000u) << c.what;
    EXPECT_EQ(part.modelId(), 4001u) << c.what;
    EXPECT_EQ(part.at[32 + color], c.kept ? other : defaultColor) << c.what;
  }
  // A part claiming more than the DEVMODE holds copies only what is there.
  std::vector<BYTE> lying = dm;
  // Far more than the vector holds, while dmDriverExtra keeps its true value. The copy must be
  // limited by the devmode, and the result has the current size.
  const uint32_t huge = 60000;
  std::memcpy(lying.data() + at, &huge, 4);
  std::memcpy(lying.data() + at + 12, &huge, 4);
  std::vector<BYTE> out;
  EXPECT_EQ(Run(CDevmodeHandler::kOwnerRender, &lying, &out), S_OK);
  EXPECT_EQ(PartOf(out).size(), size);
}

TEST_F(DevmodeHandlerTest, EmulationOnAndOff) {
  // The sample's section without its media merge (this model has no bypass
  // paper types to select): thick media of the older model is number 3.
  std::ifstream sample(std::filesystem::path(VEL_SAMPLES) / "corvus" / "corvus.cfg");
  // The edited copy replaces the installed file before the first handler is made, so no handler
  // has seen the sample's own setting.
  std::string cfg((std::istreambuf_iterator<char>(sample)), {});
  const size_t merge = cfg.find("media.merge=1");
  ASSERT_NE(merge, std::string::npos);
  // Both strings have 13 characters, so nothing else in the file moves.
  cfg.replace(merge, 13, "media.merge=0");
  std::ofstream(velwin::HostPath(testing::kDriverFolder + u"corvus.cfg"), std::ios::binary | std::ios::trunc) << cfg;

  std::vector<BYTE> dm;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, nullptr, &dm), S_OK);
  auto* app = reinterpret_cast<DEVMODEW*>(dm.data());
  app->dmMediaType = 3;
  // The print quality bit is cleared so that finding it set later can be credited to the emulation
  // alone.
  app->dmFields = (app->dmFields | DM_MEDIATYPE) & ~DWORD{DM_PRINTQUALITY};
  std::vector<BYTE> off;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, &dm, &off), S_OK);
  const auto* plain = reinterpret_cast<const DEVMODEW*>(off.data());
  EXPECT_EQ(plain->dmMediaType, 3u) << "emulation is off by default";
  EXPECT_EQ(plain->dmFields, app->dmFields);

  // Turned on among the printer's device options.
  CDevmodeHandler probe(*printer_, CDevmodeHandler::kOwnerRender);
  ASSERT_NE(probe.Emulation(), nullptr);
  // The emulation depends on two switches: the table's own, already 1 here, and the printer's
  // device option, still off during the run above.
  ASSERT_EQ(probe.Emulation()->enabled, 1u);
  ASSERT_NE(Manager(), nullptr);
  ASSERT_EQ(Manager()->SetOption("DevmodeEmulation", "On"), S_OK);
  // SetOption changes the manager alone. The handler that Run creates sees the option because it
  // has been saved to the printer.
  ASSERT_EQ(Manager()->SaveSettings(*printer_, 0), S_OK);
  std::vector<BYTE> on;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, &dm, &on), S_OK);
  const auto* merged = reinterpret_cast<const DEVMODEW*>(on.data());
  EXPECT_EQ(merged->dmMediaType, 514u) << "PAPER_THICK";
  EXPECT_FALSE(merged->dmFields & DM_MEDIATYPE) << "media merge 0 drops the field";
  EXPECT_TRUE(merged->dmFields & DM_PRINTQUALITY) << "the resolution's start merge 1 marks it";
  // The user interface's merge does not emulate.
  std::vector<BYTE> ui;
  // Same input and the option still on: the owner kind by itself decides that the media number
  // stays 3.
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerUi, &dm, &ui), S_OK);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(ui.data())->dmMediaType, 3u);
}

TEST_F(DevmodeHandlerTest, CustomizationLocksHoldAtEveryMerge) {
  // A site's customization: TrueType handling locked to bitmaps, and a
  // default of its own for the output colour that users may change.
  testing::StageFile(u"corvus_site.dxds",
                     "*PDCTID: \"5c0ffee0-0000-4000-8000-000000000001\"\n"
                     "*Feature: TTOption\n{\n    *CustomizeFlag: NotChange\n    *CustomizedDefault: Bitmap\n}\n"
                     "*Feature: OutputColor\n{\n    *CustomizeFlag: DefaultOption\n    *CustomizedDefault: Gray\n}\n");
  // A second printer on the same model, with the site's file added. The first one stays installed
  // and provides the comparison without customization.
  InstallPrinter(u"Site", u"VEL Corvus C40 Site",
                 {u"corvus.dxd", u"corvus_site.dxds", u"corvus.dxdt", u"corvus_paper.inc", u"corvus_computed.inc",
                  u"corvus_finishing.inc", u"corvus.gpd", u"corvus.cfg"});
  std::vector<BYTE> dm;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, nullptr, &dm), S_OK);
  auto* app = reinterpret_cast<DEVMODEW*>(dm.data());
  app->dmTTOption = DMTT_DOWNLOAD;
  app->dmFields |= DM_TTOPTION;
  // A copy taken now, because `dm` itself is handed to ApplyCustomization further down and may
  // change there.
  const std::vector<BYTE> input = dm;

  std::vector<BYTE> plain;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, &input, &plain), S_OK);
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(plain.data())->dmTTOption, DMTT_DOWNLOAD) << "no customization here";

  // The order matters: Reload reads the new handle, and the old manager was built on the
  // description of the first printer, so it has to go before the next run.
  printer_ = std::make_unique<PrinterHandle>(u"Site");
  CDXDSingleton::GetInstance()->Reload(*printer_);
  manager_.reset();
  // The same input goes in twice. The first run finds no default for this printer and the second
  // finds the one just stored; the lock has to hold in both.
  for (int merge = 0; merge < 2; ++merge) {
    std::vector<BYTE> locked;
    ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, &input, &locked), S_OK);
    EXPECT_EQ(reinterpret_cast<DEVMODEW*>(locked.data())->dmTTOption, DMTT_BITMAP) << "merge " << merge;
  }
  // A mere customized default is not forced on a later merge.
  CDevmodeHandler handler(*printer_, CDevmodeHandler::kOwnerRender);
  // A private copy, so the colour after the call can be compared with the untouched input. The
  // DefaultOption flag must leave the colour already in the part alone, unlike the NotChange lock
  // above.
  std::vector<BYTE> part(PartOf(input).at, PartOf(input).at + PartOf(input).size());
  handler.ApplyCustomization(reinterpret_cast<DEVMODEW*>(dm.data()), part.data(), core_);
  const auto offsets = CachedOffsets(*printer_, Description());
  EXPECT_EQ(part[32 + offsets.at("OutputColor")], PartOf(input).at[32 + offsets.at("OutputColor")]);
}

}  // namespace
}  // namespace Qvpf

namespace Qvpf {
namespace {

// Binary mode keeps the \r\n line ends that the tests search for. A log that was never written
// reads as an empty string, so searches in it find nothing.
std::string ReadLog(const std::u16string& windowsPath) {
  std::ifstream in(velwin::HostPath(windowsPath), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs the same printer with logging turned on. The log's state and the configuration path belong
// to the process, not to the test, so they are cleared on each change of level and again at the
// end.
class DevmodeLogTest : public DevmodeHandlerTest {
 protected:
  // A pre-configuration file whose log level has the given bits.
  void SetLevel(const char* level) {
    // Starts from the sample each time, not from the installed file, so a second call in the same
    // test still finds "Log=0" to replace.
    std::ifstream sample(std::filesystem::path(VEL_SAMPLES) / "corvus" / "corvus.cfg");
    std::string cfg((std::istreambuf_iterator<char>(sample)), {});
    const size_t at = cfg.find("Log=0");
    ASSERT_NE(at, std::string::npos);
    cfg.replace(at, 5, std::string("Log=") + level);
    std::ofstream(velwin::HostPath(testing::kDriverFolder + u"corvus.cfg"), std::ios::binary | std::ios::trunc)
        << cfg;
    // The process must forget the level and path it has already read; otherwise the rewritten file
    // would have no effect on the next handler.
    log_testing::ResetProcessState();
    g_ConfigFilePath.clear();
  }
  void TearDown() override {
    log_testing::ResetProcessState();
    g_ConfigFilePath.clear();
    DevmodeHandlerTest::TearDown();
  }
};

TEST_F(DevmodeLogTest, UserInterfaceTraceAndDumps) {
  // Three bits are set here: 0x10000000, 0x02000000 and 0x01000000.
  SetLevel("0x13000000");  // call trace, conversion and merge dumps
  std::vector<BYTE> dm, merged;
  // One run without input and one with it, so that together they pass through all four modes
  // expected in the trace.
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerUi, nullptr, &dm), S_OK);
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerUi, &dm, &merged), S_OK);
  EXPECT_EQ(g_ConfigFilePath, testing::kDriverFolder + u"corvus.cfg") << "the handler publishes the path the log reads";

  const std::string trace = ReadLog(u"C:\\DEBUG_LOG\\WIN2000\\DDI_UM_TRACE_LOG.txt");
  for (const char* line : {"IN <<IOemUI::DevMode\r\n", "IN <<Mode = OEMDM_SIZE\r\n", "IN <<Mode = OEMDM_DEFAULT\r\n",
                           "IN <<Mode = OEMDM_CONVERT\r\n", "IN <<Mode = OEMDM_MERGE\r\n",
                           "OUT>>IOemUI::DevMode RetValue = S_OK\r\n", "OUT>>IOemUI::DevMode -> Calling Time is "})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
  EXPECT_EQ(trace.find("S_FALSE"), std::string::npos);
  // Each call ends with its time line and one empty line.
  const size_t time = trace.rfind(" -> Calling Time is ");
  // Searching from the last time line checks the very end of the trace, not some earlier call.
  EXPECT_NE(trace.find(" microseconds.\r\n\r\n", time), std::string::npos);

  const std::string dumps = ReadLog(u"C:\\DEBUG_LOG\\DEBUG_LOG.txt");
  const size_t in = dumps.find("<IOemUI::DevMode OEMDM_CONVERT> in");
  const size_t out = dumps.find("<IOemUI::DevMode OEMDM_MERGE> out");
  ASSERT_NE(in, std::string::npos) << dumps;
  ASSERT_NE(out, std::string::npos) << dumps;
  EXPECT_LT(in, out) << "the conversion comes before the merge";
  // Each search starts at the position of its own dump, so text from an earlier one cannot satisfy
  // it.
  EXPECT_NE(dumps.find("<PublicDevmode>", in), std::string::npos);
  EXPECT_NE(dumps.find("<PrivateDevmode>", out), std::string::npos);
  // Feature values by name, the way the other dumps write them.
  EXPECT_NE(dumps.find("\r\nOutputColor              =  ", out), std::string::npos) << dumps.substr(out);
  EXPECT_EQ(dumps.find("COemUni3"), std::string::npos) << "the rendering side's dumps have bits of their own";
}

TEST_F(DevmodeLogTest, RenderingSideDumpsAndNoTrace) {
  // Two bits, 0x10000 and 0x20000, neither of which belongs to the call trace or the user
  // interface's dumps; hence no trace file and no IOemUI entry.
  SetLevel("0x30000");  // the rendering side's merge and conversion dumps
  std::vector<BYTE> dm, merged;
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, nullptr, &dm), S_OK);
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, &dm, &merged), S_OK);
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(u"C:\\DEBUG_LOG\\WIN2000\\DDI_UM_TRACE_LOG.txt")));
  const std::string dumps = ReadLog(u"C:\\DEBUG_LOG\\DEBUG_LOG.txt");
  const size_t in = dumps.find("<COemUni3::DevMode OEMDM_CONVERT> in");
  const size_t out = dumps.find("<COemUni3::DevMode OEMDM_MERGE> out");
  ASSERT_NE(in, std::string::npos) << dumps;
  ASSERT_NE(out, std::string::npos) << dumps;
  // The merge dump shows the input part before the output part, so both are looked for after its
  // heading.
  const size_t oemIn = dumps.find("OEMDMIn:\r\n<PrivateDevmode>\r\n", out);
  const size_t oemOut = dumps.find("OEMDMOut:\r\n<PrivateDevmode>\r\n", out);
  EXPECT_NE(oemIn, std::string::npos) << dumps.substr(out);
  EXPECT_LT(oemIn, oemOut);
  EXPECT_EQ(dumps.find("IOemUI"), std::string::npos);

  // Level 0 writes nothing at all.
  std::filesystem::remove_all(velwin::HostPath(u"C:\\DEBUG_LOG"));
  SetLevel("0");
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerUi, &dm, &merged), S_OK);
  ASSERT_EQ(Run(CDevmodeHandler::kOwnerRender, &dm, &merged), S_OK);
  EXPECT_FALSE(std::filesystem::exists(velwin::HostPath(u"C:\\DEBUG_LOG")));
}

}  // namespace
}  // namespace Qvpf
