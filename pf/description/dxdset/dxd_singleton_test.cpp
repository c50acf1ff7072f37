/*
 * Checks how a description set loads, caches, customizes and reloads a printer's description,
 * using a sample model installed in a temporary system root. A set holds what it has loaded, so a
 * test makes a new TestSet, or starts the probe process, whenever it needs a real load. The tests
 * tell the cache from the files by editing the Duplex default while the cache key stays the same:
 * the old word means the cache answered, the new one means the files were parsed. Keys, cache
 * bytes, file times and folder modes are then compared to see which cache place was read or
 * written.
 */
#include "description/dxdset/dxd_singleton.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "description/driver/driver_files.h"
#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/dxd/lookup/dxd_access.h"
#include "velwin/files.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

namespace fs = std::filesystem;

// A description set of the test's own, beside the process's one.
class TestSet : public CDXDSingleton {
 public:
  // A public constructor lets one test own several sets side by side; each starts with nothing
  // held and so has to load for itself.
  TestSet() = default;
};

// Finds the "*Feature:" node whose value is the given name, then takes the first "*DefaultOption:"
// text under it. A missing feature and a feature without a default both give "-", so a failed
// lookup shows up as a plain mismatch in EXPECT_EQ.
std::string DefaultOf(CDeviceDescription_PlugIn_bin* description, const char* feature) {
  CDXDAccess access(description);
  DxdNodeRef node;
  std::string option;
  if (!access.FindNodeByValue(nullptr, "*Feature:", feature, &node) ||
      !access.GetNthText(&node, "*DefaultOption:", 0, &option))
    return "-";
  return option;
}

// Binary mode keeps the bytes exact, which the cache comparisons need. A file that cannot be
// opened reads as an empty string.
std::string ReadHost(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before a
// caller sets the file's last-write time.
void WriteHost(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The sample model installed as "Corvus" with the files its README lists.
class DescriptionSetTest : public velwin::testing::SysRootTest {
 protected:
  // The files are staged first, then the printer is installed with their names as its dependent
  // files, and the handle is opened last because it needs the installed printer.
  void SetUp() override {
    const fs::path corvus = fs::path(VEL_SAMPLES) / "corvus";
    std::vector<std::u16string> dependent;
    for (const char* name : {"corvus.dxd", "corvus.dxdt", "corvus_paper.inc", "corvus_computed.inc", "corvus_finishing.inc", "corvus.cfg"}) {
      testing::StageHostFile(velwin::ToUtf16(name), corvus / name);
      dependent.push_back(velwin::ToUtf16(name));
    }
    // These two libraries come from the build's binary folder, not from the sample folder, but are
    // listed as dependent files in the same way.
    for (const char* name : {"libvelcorvusstr.so", "libvelcorvuslay.so"}) {
      testing::StageHostFile(velwin::ToUtf16(name), velwin::testing::BinDir() / name);
      dependent.push_back(velwin::ToUtf16(name));
    }
    testing::InstallPrinter(u"Corvus", u"VEL Corvus C40", dependent);
    printer_ = std::make_unique<testing::PrinterHandle>(u"Corvus");
    ASSERT_NE(static_cast<HANDLE>(*printer_), nullptr);
  }

  HANDLE Printer() const { return *printer_; }
  static fs::path DriverFile(const char* name) { return velwin::HostPath(testing::kDriverFolder) / name; }
  // Place 0 is the folder of the driver's files and place 1 the temporary folder. The path is
  // worked out anew on each call and mapped to the host's file system.
  fs::path CachePath(int place) const { return velwin::HostPath(CDxdFileInfo(Printer()).GetCacheFilePath(place)); }

  // Changes the Duplex default in the driver's description file without
  // changing its name, size or last-write time: the key stays, so a load
  // that still says "None" came from the cache.
  static void ChangeDuplexDefaultKeepingTheKey() {
    // Works once per test: afterwards Duplex no longer says "None", and a second call would search
    // on into the features behind it.
    const fs::path file = DriverFile("corvus.dxd");
    // Read before the write, which would otherwise move the time and with it the key.
    const auto time = fs::last_write_time(file);
    std::string text = ReadHost(file);
    // The inner find starts the search at the Duplex feature, so a "None" default of an earlier
    // feature is left alone.
    const size_t at = text.find("*DefaultOption: None", text.find("*Feature: Duplex"));
    ASSERT_NE(at, std::string::npos);
    // Both texts are 20 characters long, so the file keeps its size.
    text.replace(at, 20, "*DefaultOption: Nope");
    WriteHost(file, text);
    fs::last_write_time(file, time);
  }

  std::unique_ptr<testing::PrinterHandle> printer_;
};

TEST_F(DescriptionSetTest, FirstLoadCompilesAndCachesBesideTheFilesTheNextIsServedFromTheCache) {
  TestSet first;
  CDeviceDescription_PlugIn_bin* loaded = first.GetDescription(Printer());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(DefaultOf(loaded, "Duplex"), "None");
  EXPECT_EQ(DefaultOf(loaded, "PaperSize"), "A4");  // from the included file
  EXPECT_EQ(loaded->GetFolder(), testing::kDriverFolder);
  EXPECT_EQ(CachePath(0).filename(), "VEL Corvus C40.dxdc");
  ASSERT_TRUE(fs::exists(CachePath(0)));
  // Once place 0 has taken the cache, place 1 is not written as well.
  EXPECT_FALSE(fs::exists(CachePath(1)));

  // Reads the cache file back from disk, so the checks below see what was stored and not what the
  // set holds in memory.
  const DxdImage cached = LoadDxdImage(CDxdFileInfo(Printer()).GetCacheFilePath(0).c_str());
  ASSERT_FALSE(cached.IsEmpty());
  EXPECT_EQ(std::string(cached.header->magic, 4), "CDXD");
  EXPECT_EQ(cached.header->key, loaded->GetKey());
  // ComputeKey, given the printer's file information and its .cfg file, must arrive at the key
  // that the description carries.
  EXPECT_EQ(loaded->GetKey(), first.ComputeKey(CDxdFileInfo(Printer()), FindDependentFile(Printer(), u".cfg")));
  // Held: later calls, for any printer, give the same description.
  EXPECT_EQ(first.GetDescription(nullptr), loaded);

  ChangeDuplexDefaultKeepingTheKey();
  const auto cache_time = fs::last_write_time(CachePath(0));
  // The first set would answer from the description it holds; a new one has to go to the disk.
  TestSet second;
  CDeviceDescription_PlugIn_bin* hit = second.GetDescription(Printer());
  EXPECT_EQ(DefaultOf(hit, "Duplex"), "None");
  EXPECT_EQ(hit->GetKey(), loaded->GetKey());
  EXPECT_EQ(hit->GetFolder(), testing::kDriverFolder);
  // An unchanged time shows that a cache hit does not write the cache again.
  EXPECT_EQ(fs::last_write_time(CachePath(0)), cache_time);
}

TEST_F(DescriptionSetTest, ASecondProcessFindsTheCacheOfTheFirst) {
  // Runs the probe program on this test's system root and returns its output. Standard error is
  // merged in and a bad exit adds " (failed)", so the comparisons below print the reason when the
  // child goes wrong.
  auto probe = [&] {
    const std::string command = "VEL_SYSROOT='" + root().string() + "' '" +
                                (velwin::testing::BinDir() / "dxdset_probe").string() + "' Corvus Duplex 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 256> chunk{};
    size_t n = 0;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
    // pclose waits for the child; a child ended by a signal has no exit status, hence WIFEXITED
    // before WEXITSTATUS.
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (failed)";
    return out;
  };
  const std::string first = probe();
  // Eight hex digits of the key, a space, "None" and a newline: 8 + 1 + 4 + 1 = 14. The substr
  // calls below rely on this layout.
  ASSERT_EQ(first.size(), 14u) << first;
  EXPECT_EQ(first.substr(8), " None\n");
  EXPECT_TRUE(fs::exists(CachePath(0)));

  ChangeDuplexDefaultKeepingTheKey();
  EXPECT_EQ(probe(), first);  // the cache, not the changed file

  const fs::path dxd = DriverFile("corvus.dxd");
  // Moving the time by five seconds changes the key, so the cache no longer fits and the edited
  // text is finally parsed.
  fs::last_write_time(dxd, fs::last_write_time(dxd) + std::chrono::seconds(5));
  const std::string third = probe();
  EXPECT_EQ(third.substr(8), " Nope\n");
  EXPECT_NE(third.substr(0, 8), first.substr(0, 8));
}

TEST_F(DescriptionSetTest, AChangedInputMakesTheCacheStale) {
  TestSet first;
  const DWORD key = first.GetDescription(Printer())->GetKey();
  // The cache still says "None" from here on, so "Nope" in the loop proves that the files were
  // parsed.
  ChangeDuplexDefaultKeepingTheKey();

  // The changes are plain function pointers, which works because the lambdas capture nothing and
  // DriverFile is static.
  struct Case {
    const char* what;
    void (*change)();
  } cases[] = {
      {"touched description file",
       [] {
         const fs::path f = DriverFile("corvus.dxdt");
         fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(10));
       }},
      {"resized pre-configuration file",
       [] { std::ofstream(DriverFile("corvus.cfg"), std::ios::app) << "; one more line\n"; }},
  };
  // The rewritten cache keeps the time it had, so it never looks newer than
  // the files it was made from.
  const auto cacheTime =
      std::chrono::time_point_cast<std::chrono::seconds>(fs::last_write_time(CachePath(0))) - std::chrono::hours(24);
  // With the cache dated a day back, a rewrite that left the current time on it would fail the
  // time check in the loop.
  fs::last_write_time(CachePath(0), cacheTime);
  // Moves on with each case, so the second change must give a key different from the first
  // change's, not just from the original.
  DWORD previous = key;
  for (const auto& c : cases) {
    c.change();
    TestSet set;
    CDeviceDescription_PlugIn_bin* loaded = set.GetDescription(Printer());
    EXPECT_EQ(DefaultOf(loaded, "Duplex"), "Nope") << c.what;
    EXPECT_NE(loaded->GetKey(), previous) << c.what;
    // The stale cache must have been replaced on disk with one that carries the new key.
    const DxdImage cached = LoadDxdImage(CDxdFileInfo(Printer()).GetCacheFilePath(0).c_str());
    ASSERT_FALSE(cached.IsEmpty()) << c.what;
    EXPECT_EQ(cached.header->key, loaded->GetKey()) << c.what;
    EXPECT_EQ(fs::last_write_time(CachePath(0)), cacheTime) << c.what;
    previous = loaded->GetKey();
  }
}

TEST_F(DescriptionSetTest, ADamagedOrForgedCacheIsRebuilt) {
  TestSet first;
  first.GetDescription(Printer());
  // Taken before the edit below. Its key still fits the edited files, so a case built from these
  // bytes can be turned down only for its damage, not for being stale.
  const std::string good = ReadHost(CachePath(0));
  ChangeDuplexDefaultKeepingTheKey();  // a load that parses says "Nope"

  // Copies the good cache and overwrites four bytes of its header at the given offset, leaving the
  // rest, key included, intact.
  auto with_header_field = [&](size_t offset, uint32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  // The cases cover files cut short, header fields that point or count past the file, and content
  // that is no image. The text case says "None", so reading it as a description would show up too.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"header only", good.substr(0, 44)},
      {"empty", ""},
      {"zeros", std::string(good.size(), '\0')},
      {"pool beyond the end", with_header_field(40, 0x7FFFFFF0u)},
      {"nodes beyond the end", with_header_field(32, 0x7FFFFFF0u)},
      {"node count too large", with_header_field(20, 0x10000000u)},
      {"text", "*Feature: Duplex\n{\n*DefaultOption: None\n}\n"},
  };
  for (const auto& c : cases) {
    // Overwrites the cache that the previous case's load rebuilt, so the cases do not depend on
    // each other.
    WriteHost(CachePath(0), c.bytes);
    TestSet set;
    CDeviceDescription_PlugIn_bin* loaded = set.GetDescription(Printer());
    EXPECT_EQ(DefaultOf(loaded, "Duplex"), "Nope") << c.what;
    // Serving the right answer is not enough: the damaged file must also have been replaced by a
    // loadable one with the current key.
    const DxdImage rebuilt = LoadDxdImage(CDxdFileInfo(Printer()).GetCacheFilePath(0).c_str());
    ASSERT_FALSE(rebuilt.IsEmpty()) << c.what;
    EXPECT_EQ(rebuilt.header->key, loaded->GetKey()) << c.what;
  }
}

// Anyone may write a folder of mode 0777: a cache there is neither read nor
// written, and the temporary folder takes it.
TEST_F(DescriptionSetTest, ACacheIsKeptOnlyInAFolderNoOneElseCanWrite) {
  TestSet first;
  first.GetDescription(Printer());
  ChangeDuplexDefaultKeepingTheKey();  // the cache at place 0 now holds what a forger could plant
  const fs::path folder = CachePath(0).parent_path();
  fs::permissions(folder, fs::perms(0777));
  // Kept to show below that a load leaves the file in the open folder untouched.
  const std::string planted = ReadHost(CachePath(0));

  TestSet second;
  // Place 0 still holds a well-formed "None" cache with a fitting key, so "Nope" shows that the
  // folder's mode alone ruled it out.
  EXPECT_EQ(DefaultOf(second.GetDescription(Printer()), "Duplex"), "Nope");
  EXPECT_EQ(ReadHost(CachePath(0)), planted);  // not rewritten either
  ASSERT_TRUE(fs::exists(CachePath(1)));

  // The temporary folder's cache is found on the next load.
  fs::permissions(folder, fs::perms(0755));
  // With place 0 emptied and its folder opened again, place 1 is the one cache left that can
  // answer.
  fs::remove(CachePath(0));
  fs::permissions(folder, fs::perms(0777));
  std::string text = ReadHost(DriverFile("corvus.dxd"));
  const auto time = fs::last_write_time(DriverFile("corvus.dxd"));
  // The same trick a second time: "Nope" and "Nada" are equally long and the time is put back, so
  // the key stays. The files now say "Nada" and the cache at place 1 says "Nope".
  text.replace(text.find("*DefaultOption: Nope"), 20, "*DefaultOption: Nada");
  WriteHost(DriverFile("corvus.dxd"), text);
  fs::last_write_time(DriverFile("corvus.dxd"), time);
  TestSet third;
  EXPECT_EQ(DefaultOf(third.GetDescription(Printer()), "Duplex"), "Nope");

  // Neither place usable: still served, from the files.
  fs::permissions(CachePath(1).parent_path(), fs::perms(0777));
  // The cache at place 1 still says "Nope", so "Nada" shows that it was passed over and the files
  // were parsed.
  TestSet fourth;
  EXPECT_EQ(DefaultOf(fourth.GetDescription(Printer()), "Duplex"), "Nada");
  fs::permissions(CachePath(1).parent_path(), fs::perms(0755));
  fs::permissions(folder, fs::perms(0755));
}

TEST_F(DescriptionSetTest, ThePreConfigurationTextIsMergedLast) {
  TestSet set;
  CDeviceDescription_PlugIn_bin* loaded = set.GetDescription(Printer());
  // corvus.cfg: colour gray, tray option 2, hard disk on.
  EXPECT_EQ(DefaultOf(loaded, "OutputColor"), "Gray");
  EXPECT_EQ(DefaultOf(loaded, "TrayComposition"), "3Tray");
  EXPECT_EQ(DefaultOf(loaded, "HardDisk"), "True");
  // The pre-configuration also leaves its mark among the forced constraints, which are read from
  // the top of the description and not from a feature.
  std::vector<std::string> forced;
  CDXDAccess(loaded).GetValues(nullptr, "*ForcedConstraintsArray:", &forced);
  EXPECT_NE(std::find(forced.begin(), forced.end(), "PreConfig_DuplexOption_enforced_True"), forced.end());

  // The generated file is gone again.
  WCHAR temp[MAX_PATH];
  // GetTempPathW returns the length without the terminator, which is what the string built below
  // needs.
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  for (const auto& entry : fs::directory_iterator(velwin::HostPath(std::u16string(temp, n))))
    EXPECT_FALSE(entry.path().filename().string().starts_with("DXD")) << entry.path();
}

TEST_F(DescriptionSetTest, CompileStoresTheCustomizationWhichTheNextLoadMerges) {
  // Duplex has both kinds of default, Staple just a customized one and MediaType just a plain one.
  // Compile reports the customized ones, so MediaType is missing from the expected map.
  const std::string customization =
      "*PDCTID: \"0123abcd-89AB-cdef-0123-456789ABCDEF\"\n"
      "*Feature: Duplex\n{\n*DefaultOption: DuplexLongEdge\n*CustomizedDefault: DuplexLongEdge\n}\n"
      "*Feature: Staple\n{\n*CustomizedDefault: TopLeft\n}\n"
      "*Feature: MediaType\n{\n*DefaultOption: Plain\n}\n";
  const std::u16string path = u"C:\\custom\\site.dxd";
  fs::create_directories(velwin::HostPath(u"C:\\custom"));
  WriteHost(velwin::HostPath(path), customization);

  TestSet set;
  const DWORD key = set.GetDescription(Printer())->GetKey();
  std::map<std::string, std::string> defaults;
  ASSERT_EQ(set.Compile(Printer(), path.c_str(), &defaults), CDXDSingleton::kCompileStored);
  EXPECT_EQ(defaults, (std::map<std::string, std::string>{{"Duplex", "DuplexLongEdge"}, {"Staple", "TopLeft"}}));
  std::vector<BYTE> stored;
  ASSERT_TRUE(GetPrinterDataBinary(Printer(), u"", u"CustomizeInfo", &stored));
  // The tag stands behind the first four bytes of the stored block.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.data()) + 4, 4), "BDXD");
  EXPECT_EQ(DefaultOf(set.GetDescription(Printer()), "Duplex"), "None");  // held until Reload

  // Kept across the Reload to show that pointers handed out earlier stay usable and keep their old
  // content.
  CDeviceDescription_PlugIn_bin* former = set.GetDescription(Printer());
  ASSERT_TRUE(set.Reload(Printer()));
  CDeviceDescription_PlugIn_bin* reloaded = set.GetDescription(Printer());
  EXPECT_NE(reloaded, former);
  EXPECT_EQ(DefaultOf(former, "Duplex"), "None");  // still alive
  EXPECT_EQ(DefaultOf(reloaded, "Duplex"), "DuplexLongEdge");
  EXPECT_EQ(DefaultOf(reloaded, "OutputColor"), "Gray");  // the pre-configuration still comes last
  // The stored customization block is an input of the key, so adding it makes the earlier cache
  // stale.
  EXPECT_NE(reloaded->GetKey(), key);

  // Only the block's size enters the key: same size, other content, the
  // cache still answers.
  std::string same_size = customization;
  // Both words have 14 characters, so the text keeps its length. The loop ends because the new
  // word does not contain the one searched for.
  for (size_t at; (at = same_size.find("DuplexLongEdge")) != std::string::npos;)
    same_size.replace(at, 14, "DuplexShrtEdge");
  WriteHost(velwin::HostPath(path), same_size);
  ASSERT_EQ(set.Compile(Printer(), path.c_str(), &defaults), CDXDSingleton::kCompileStored);
  // A new set, because the first one would answer from its held description whatever the cache
  // says.
  TestSet other;
  EXPECT_EQ(DefaultOf(other.GetDescription(Printer()), "Duplex"), "DuplexLongEdge");
}

TEST_F(DescriptionSetTest, CompileRefusesWhatItCannotStore) {
  // The accepted form is 8-4-4-4-12 hex digits with dashes between the groups; each refused case
  // breaks it in one respect or leaves the line out.
  struct Case {
    const char* what;
    const char* id;  // null: no "*PDCTID:" line
    int result;
  } cases[] = {
      {"lower-case digits", "0123abcd-89ab-cdef-0123-456789abcdef", CDXDSingleton::kCompileStored},
      {"35 characters", "0123abcd-89ab-cdef-0123-456789abcde", CDXDSingleton::kCompileInvalidProductId},
      {"37 characters", "0123abcd-89ab-cdef-0123-456789abcdef0", CDXDSingleton::kCompileInvalidProductId},
      {"dash moved", "0123abc-d89ab-cdef-0123-456789abcdef", CDXDSingleton::kCompileInvalidProductId},
      {"no hex digit", "0123abcg-89ab-cdef-0123-456789abcdef", CDXDSingleton::kCompileInvalidProductId},
      {"no product identifier", nullptr, CDXDSingleton::kCompileInvalidProductId},
  };
  fs::create_directories(velwin::HostPath(u"C:\\custom"));
  TestSet set;
  for (const auto& c : cases) {
    std::string text = "*Feature: Duplex\n{\n*CustomizedDefault: None\n}\n";
    if (c.id) text = "*PDCTID: \"" + std::string(c.id) + "\"\n" + text;
    WriteHost(velwin::HostPath(u"C:\\custom\\c.dxd"), text);
    std::map<std::string, std::string> defaults;
    EXPECT_EQ(set.Compile(Printer(), u"C:\\custom\\c.dxd", &defaults), c.result) << c.what;
  }
  // The stray brace breaks the syntax and the identifier is bad as well; the result shows that a
  // parse failure is reported ahead of an invalid identifier.
  WriteHost(velwin::HostPath(u"C:\\custom\\broken.dxd"), "*PDCTID: x\n}\n");
  std::map<std::string, std::string> defaults;
  EXPECT_EQ(set.Compile(Printer(), u"C:\\custom\\broken.dxd", &defaults), CDXDSingleton::kCompileFailed);
  // The file exists but, after the last case, has no identifier. The null printer is reported as a
  // failure before that matters.
  EXPECT_EQ(set.Compile(nullptr, u"C:\\custom\\c.dxd", &defaults), CDXDSingleton::kCompileFailed);
  EXPECT_EQ(set.Compile(Printer(), u"C:\\custom\\none.dxd", &defaults), CDXDSingleton::kCompileFileNotFound);
}

TEST_F(DescriptionSetTest, AFailedLoadHoldsNothingAndAFailedReloadKeepsTheFormer) {
  const fs::path dxdt = DriverFile("corvus.dxdt");
  const std::string text = ReadHost(dxdt);
  // An unmatched closing brace makes the parser throw.
  WriteHost(dxdt, text + "\n}\n");
  TestSet set;
  EXPECT_THROW(set.GetDescription(Printer()), std::invalid_argument);
  WriteHost(dxdt, text);
  // The same set is asked again: had the failed load left something held, the repaired file would
  // not be read.
  CDeviceDescription_PlugIn_bin* loaded = set.GetDescription(Printer());
  ASSERT_NE(loaded, nullptr);

  fs::remove(DriverFile("corvus.dxd"));
  EXPECT_THROW(set.Reload(Printer()), std::invalid_argument);
  // The description file is gone by now, so this answer comes from the description that the failed
  // Reload left in place.
  EXPECT_EQ(set.GetDescription(Printer()), loaded);
  // The lock was released on the failing paths.
  EXPECT_EQ(CDXDSingleton::GetInstance(), CDXDSingleton::GetInstance());
}

TEST_F(DescriptionSetTest, UserRegistrySubKey) {
  TestSet set;
  EXPECT_EQ(set.GetUserRegistrySubKey(Printer()), u"Software\\VEL\\Corvus C40\\Print Driver Data");
  // This printer lists no description file, which leads to the "Undefined" key.
  testing::InstallPrinter(u"Bare", u"No Description", {u"x.cfg"});
  testing::PrinterHandle bare(u"Bare");
  // A set that holds a description gives it for any printer, so the second printer gets a set of
  // its own.
  TestSet other;
  EXPECT_EQ(other.GetUserRegistrySubKey(bare), u"Software\\Undefined\\Print Driver Data");
}

}  // namespace
}  // namespace Qvpf
