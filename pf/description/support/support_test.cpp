/*
 * Tests the support layer through a scripted credential tool, a log file under a temporary root
 * and a real printer library. The tool is registered as its own class factory, so the prompt
 * reaches it through the normal COM creation path and the test can then inspect what it received.
 * Support state is process-wide, so the fixtures that change it put it back in TearDown. COM
 * initialisations have to balance: each prompt consumes one, and the credential fixture holds
 * another.
 */
#include "description/support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "description/crypt/string_crypt.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace Qvps {
namespace {

// Splits a multi-string at its NULs and stops at the first empty string, so the run must end with
// two NULs.
std::vector<std::string> Strings(const char* run) {
  std::vector<std::string> out;
  for (const char* p = run; *p; p += std::strlen(p) + 1) out.emplace_back(p);
  return out;
}

TEST(FieldRulesTest, FlagsPickRangeLengthAndEmptiness) {
  const struct {
    DWORD flags;
    int min, max;
    std::vector<std::string> rules;
  } cases[] = {
      {0x31, 1, 32, {"CodeRange=0x20-0x7e,0xa1-0xdf,0x8140-0xfcfc", "ValidLength=1-32", "NullValid=False"}},
      {0x02, 4, 12, {"CodeRange=0x20-0x7e", "ValidLength=4-12", "NullValid=True"}},
      {0x12, 0, 32, {"CodeRange=0x20-0x7e", "ValidLength=0-32", "NullValid=True"}},
      {0x0E, 0, 8, {"CodeRange=0xa0-0xff", "ValidLength=0-8", "NullValid=True"}},
      {0x28, 2, 4, {"CodeRange=0x30-0x39", "ValidLength=2-4", "NullValid=False"}},
      {0x00, 0, 1, {"ValidLength=0-1", "NullValid=True"}},
  };
  // The case 0x0E sets three range flags and shows which one wins; 0x00 shows that the range entry
  // is left out altogether.
  for (const auto& c : cases) {
    CMultiSzA rules;
    EXPECT_TRUE(MakeFieldRules(c.flags, c.min, c.max, &rules));
    EXPECT_EQ(Strings(rules.GetBuffer()), c.rules) << c.flags;
  }
}

// The credential tool's stand-in: answers with a scripted reply and keeps
// what it was told.
class StandInTool : public ICredentialTool, public IClassFactory {
 public:
  std::string reply;  // entries separated by '|'
  LONG answer = 0;
  HRESULT ruleResult = S_OK;
  LONG resourceValue = -1;
  std::vector<std::pair<std::string, std::vector<std::string>>> rules;
  int asked = 0;

  // Both bases derive from IUnknown, so each interface needs its own cast to get the right
  // pointer. IUnknown is answered through the tool's side.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_ICredentialTool || riid == IID_IUnknown) {
      *out = static_cast<ICredentialTool*>(this);
    } else if (riid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ++refs_;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  // Only counts. The object is a member of the fixture, so reaching zero must not delete it.
  ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (outer) return E_INVALIDARG;
    // Hands out this same object rather than a new one, which lets the fixture see the calls made
    // by the prompt.
    return QueryInterface(riid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  HRESULT STDMETHODCALLTYPE SetResourceValue(LONG value) override {
    resourceValue = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reserved() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFieldRule(const char* field, const char* run) override {
    rules.emplace_back(field, Strings(run));
    return ruleResult;
  }
  LONG STDMETHODCALLTYPE Ask(LONG_PTR, const char* field, char* out, DWORD size) override {
    ++asked;
    EXPECT_STREQ(field, "UserID");
    EXPECT_EQ(size, 1024u);
    std::string run = reply;
    // Turns "UserID=x|Password=y" into a run of NUL-separated entries. No closing NULs are copied,
    // so the reply depends on the zeroed buffer of the caller.
    for (char& c : run) c = c == '|' ? '\0' : c;
    std::memcpy(out, run.data(), std::min<size_t>(run.size(), size));
    return answer;
  }
  int refs() const { return refs_; }

 private:
  // The first reference stands for the fixture's own hold on the object.
  int refs_ = 1;
};

class CredentialTest : public velwin::testing::SysRootTest {
 protected:
  // The test holds one initialisation of its own so that the class object
  // stays registered while each prompt takes one away again.
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_EQ(CoRegisterClassObject(CLSID_CredentialTool, static_cast<IClassFactory*>(&tool),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    // Taken after the registration, because COM keeps references to a registered class object.
    // Later counts are compared with this value and not with 1.
    baseRefs = tool.refs();
    // Old values in all three fields make it visible which ones a prompt leaves untouched.
    Store(u"old-user", record.userId);
    Store(u"old-pass", record.password);
    Store(u"old-account", record.accountId);
  }
  void TearDown() override {
    // The class object is revoked while COM is still initialised on this thread.
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }

  static void Store(const std::u16string& text, WCHAR* field) {
    std::memcpy(field, text.c_str(), (text.size() + 1) * 2);
  }

  bool Query(bool encrypt, bool* cancelled) {
    // Supplies the initialisation that QueryCredentialTool takes away on every path.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CredentialRequest request;
    request.encryptPassword = encrypt;
    request.record = &record;
    return QueryCredentialTool(&request, 0x1234, cancelled);
  }

  StandInTool tool;
  int baseRefs = 0;
  CredentialRecord record{};

 private:
  DWORD cookie_ = 0;
};

TEST_F(CredentialTest, ReplyFillsTheRecordAfterTheRules) {
  tool.reply = "UserID=alice|Password=pw1234|AccountID=acc-7";
  bool cancelled = false;
  EXPECT_TRUE(Query(false, &cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(velwin::WideView(record.userId), u"alice");
  EXPECT_EQ(velwin::WideView(record.password), u"pw1234");
  EXPECT_EQ(velwin::WideView(record.accountId), u"acc-7");
  EXPECT_EQ(tool.resourceValue, 0);  // no string 8308 anywhere
  ASSERT_EQ(tool.rules.size(), 3u);
  EXPECT_EQ(tool.rules[0].first, "UserID");
  EXPECT_EQ(tool.rules[1].first, "Password");
  EXPECT_EQ(tool.rules[2].first, "AccountID");
  EXPECT_EQ(tool.rules[1].second, (std::vector<std::string>{"CodeRange=0x20-0x7e", "ValidLength=4-12",
                                                            "NullValid=True"}));
  EXPECT_EQ(tool.refs(), baseRefs);  // every reference given back
}

TEST_F(CredentialTest, TooLongOrMissingValuesLeaveTheRecord) {
  // 33 characters need 34 units where 33 exist, and 17 need 18 where 17 are allowed, so neither is
  // stored. The account ID is missing altogether.
  tool.reply = "UserID=" + std::string(33, 'u') + "|Password=" + std::string(17, 'p');
  EXPECT_TRUE(Query(false, nullptr));
  EXPECT_EQ(velwin::WideView(record.userId), u"old-user");
  EXPECT_EQ(velwin::WideView(record.password), u"old-pass");
  EXPECT_EQ(velwin::WideView(record.accountId), u"old-account");
  // 32 characters and the terminator fill the field exactly.
  tool.reply = "UserID=" + std::string(32, 'u');
  EXPECT_TRUE(Query(false, nullptr));
  EXPECT_EQ(velwin::WideView(record.userId), velwin::ToUtf16(std::string(32, 'u')));
}

TEST_F(CredentialTest, EncryptedPasswordIsBase64OfTheFixedKeyBlock) {
  tool.reply = "UserID=bob|Password=secret12";
  EXPECT_TRUE(Query(true, nullptr));
  const std::string stored = velwin::ToUtf8(velwin::WideView(record.password));
  EXPECT_NE(stored, "secret12");
  std::string plain;
  // Decrypting the stored text is the check that it holds the typed password.
  EXPECT_EQ(Qvpf::DecryptStringFromBase64(plain, stored), "secret12");
  // An empty password clears the field even when encryption is asked for.
  tool.reply = "Password=";
  EXPECT_TRUE(Query(true, nullptr));
  EXPECT_EQ(velwin::WideView(record.password), u"");
}

TEST_F(CredentialTest, CancelRefusalAndFailure) {
  tool.reply = "UserID=x";
  // The reply carries a user ID, yet a cancelled answer must not store it.
  tool.answer = 1;
  bool cancelled = false;
  EXPECT_FALSE(Query(false, &cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(velwin::WideView(record.userId), u"old-user");

  // An answer other than 0 and 1 fails without being reported as a cancel.
  tool.answer = 7;
  cancelled = false;
  EXPECT_FALSE(Query(false, &cancelled));
  EXPECT_FALSE(cancelled);

  tool.answer = 0;
  // With the first rule refused, the prompt must stop before the question and still release the
  // tool.
  tool.ruleResult = E_FAIL;
  tool.asked = 0;
  EXPECT_FALSE(Query(false, &cancelled));
  EXPECT_EQ(tool.asked, 0);
  EXPECT_EQ(tool.refs(), baseRefs);
}

TEST(CredentialToolAbsentTest, NoToolNoQuestion) {
  velwin::testing::TempRoot root;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CredentialRecord record{};
  CredentialRequest request;
  request.record = &record;
  bool cancelled = false;
  // No class object is registered here, so the creation fails. That path also uses up the
  // initialisation made above.
  EXPECT_FALSE(QueryCredentialTool(&request, 0, &cancelled));
  EXPECT_FALSE(cancelled);
}

class SupportLogTest : public velwin::testing::SysRootTest {
 protected:
  void TearDown() override {
    GetSupportState().logLevel = kLogNone;
    GetSupportState().logFileStem.clear();
  }
  static std::filesystem::path LogFile() {
    WCHAR temp[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, temp);
    return velwin::HostPath(std::u16string(temp, length) + u"qvps.log");
  }
};

TEST_F(SupportLogTest, OffByDefault) {
  // A null format is reported even while the log is off, since it is tested before the level.
  EXPECT_EQ(WriteDebugLog(kLogError, "a\\b.cpp", 1, "F", nullptr), -1);
  GetSupportState().logFileStem = u"qvps";
  // Level 0 switches the log off for errors too. The call succeeds and no file is created.
  EXPECT_EQ(WriteDebugLog(kLogError, "a\\b.cpp", 1, "F", "%d", 5), 0);
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
  EXPECT_FALSE(LoadPrinterDll());  // no string 2: no library name
}

TEST_F(SupportLogTest, LevelsAndLineShape) {
  GetSupportState().logLevel = kLogWarn;
  GetSupportState().logFileStem = u"qvps";
  EXPECT_EQ(WriteDebugLog(kLogNotice, "x.cpp", 1, nullptr, "dropped"), 0);
  EXPECT_EQ(WriteDebugLog(kLogError, "src\\core\\coremain.cpp", 609, "LoadPrinterDll", "err = %d\n", 126), 0);
  // The prefix takes 14 characters and the message 300, so the line is cut and the result is 1.
  EXPECT_EQ(WriteDebugLog(kLogAssert, nullptr, 0, nullptr, "%s", std::string(300, 'z').c_str()), 1);
  std::ifstream in(LogFile(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  EXPECT_EQ(log.find("dropped"), std::string::npos);
  const size_t first = log.find("QVPS[ERROR]: coremain.cpp(609): LoadPrinterDll: err = 126\r\n");
  ASSERT_NE(first, std::string::npos);
  // The date takes 10 characters, the time 8, and each is followed by a blank.
  EXPECT_EQ(first, 20u);  // after "yyyy/mm/dd hh:mm:ss "
  const size_t second = log.find("QVPS[ASSERT]: ");
  ASSERT_NE(second, std::string::npos);
  // 255 characters are what the 256-byte buffer holds beside its NUL.
  EXPECT_EQ(log.find("\r\n", second) - second, 255u);
}

// The library named by string 2 of the resource module, from the folder of
// the module that holds the support layer (here the test program's).
class PrinterLibraryTest : public CredentialTest {
 protected:
  void TearDown() override {
    SupportState& state = GetSupportState();
    // The libraries are freed before the state is reset, because the reset drops the handles.
    if (state.printerLibrary) FreeLibrary(state.printerLibrary);
    if (state.resourceModule) FreeLibrary(state.resourceModule);
    state = SupportState{};
    CredentialTest::TearDown();
  }
};

TEST_F(PrinterLibraryTest, LoadedFromTheDriversFolderAndAskedForString8308) {
  SupportState& state = GetSupportState();
  state.resourceModule = LoadLibraryW(u"pfsupporttest.qpl");
  ASSERT_NE(state.resourceModule, nullptr) << GetLastError();
  EXPECT_TRUE(LoadPrinterDll());
  ASSERT_NE(state.printerLibrary, nullptr);
  EXPECT_NE(state.libraryEntry, nullptr);
  // The second call must return the same handle, which shows that a library with its entry found
  // is not loaded again.
  const HMODULE first = state.printerLibrary;
  EXPECT_TRUE(LoadPrinterDll());  // kept
  EXPECT_EQ(state.printerLibrary, first);

  tool.reply = "UserID=carol";
  EXPECT_TRUE(Query(false, nullptr));
  // The number now comes from string 8308 of the loaded printer library.
  EXPECT_EQ(tool.resourceValue, 42);

  // Another folder does not hold the library: no search path is tried.
  FreeLibrary(state.printerLibrary);
  // Both items are cleared after the manual free. Otherwise the loader would return early on the
  // stale handle.
  state.printerLibrary = nullptr;
  state.libraryEntry = nullptr;
  state.libraryFolder = u"C:\\elsewhere";
  EXPECT_FALSE(LoadPrinterDll());
  EXPECT_EQ(state.printerLibrary, nullptr);
}

}  // namespace
}  // namespace Qvps
