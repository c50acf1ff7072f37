// The module's COM entry, the class factory and the IOemUI object's small
// methods, called as a core driver calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "module_state.h"
#include "oem_ui.h"
#include "module/module_internal.h"
#include "velwin/debug.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/printoemui.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_time.h"

// Drives the module through its two exported COM functions and the interfaces they lead to. The
// tests of the first fixture get a factory from DllGetClassObject, mostly go on to an IPrintOemUI2
// object, and release both, because the unload test begins by asserting that nothing is left
// alive. The core kind is process-wide state, so the fixture resets it after each test. The last
// two tests load velui.dll by name instead and watch its reference count and its debug output.
extern "C" HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
extern "C" HRESULT DllCanUnloadNow();

namespace {

constexpr CLSID kPtProvider = {0x91723892, 0x45D2, 0x48E2, {0x9E, 0xC9, 0x56, 0x23, 0x79, 0xDA, 0xF9, 0x92}};
constexpr IID kDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// An object that answers one interface with itself, as a core offers a
// helper or its IPrintOemDriverUI.
class OneInterface final : public IUnknown {
 public:
  explicit OneInterface(const IID& iid) : iid_(iid) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == iid_ || riid == IID_IUnknown) {
      *ppv = this;
      // The pointer handed out carries a reference of its own, so refs() shows whether the code
      // under test still holds the interface it asked for.
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  // Nothing is deleted at zero: the tests make these objects on the stack, and the count is there
  // only to be read.
  STDMETHODIMP_(ULONG) Release() override { return --refs_; }
  ULONG refs() const { return refs_; }

 private:
  // A reference, not a copy: the IID passed in must outlive the object. The tests pass the named
  // IID constants, not temporaries.
  const IID& iid_;
  // Starts at 1 for the test that owns the object. A count of 2 therefore means one holder besides
  // the test.
  std::atomic<ULONG> refs_{1};
};

// The caller owns the one reference returned. A failed call is recorded but does not stop the
// test, so the result can be null.
IClassFactory* Factory(const CLSID& clsid) {
  IClassFactory* factory = nullptr;
  EXPECT_EQ(DllGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  return factory;
}

// The factory is released before the object is used, so the tests also show that a UI object
// outlives its factory. The caller owns the one reference returned.
IPrintOemUI2* NewUi() {
  IClassFactory* factory = Factory(CLSID_OEMUI);
  IPrintOemUI2* ui = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI2, reinterpret_cast<void**>(&ui)), S_OK);
  factory->Release();
  return ui;
}

class ComEntryTest : public ::testing::Test {
 protected:
  // The kind belongs to the process, not to an object. Left set, it would still stand in the next
  // test of the same run, and the publish test expects kCoreUnknown until a helper arrives.
  void TearDown() override { velui::ProcessCoreKind = velui::kCoreUnknown; }
};

TEST_F(ComEntryTest, ClassObjectArguments) {
  EXPECT_EQ(DllGetClassObject(CLSID_OEMUI, IID_IClassFactory, nullptr), E_POINTER);
  // A non-null junk value, so that the null check afterwards proves that the failing call cleared
  // the pointer.
  void* out = reinterpret_cast<void*>(1);
  // An interface ID in place of a class ID: a well-formed GUID that names no class here.
  EXPECT_EQ(DllGetClassObject(IID_IPrintOemUI, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  for (const CLSID& clsid : {CLSID_OEMUI, kPtProvider}) {
    IClassFactory* factory = Factory(clsid);
    ASSERT_NE(factory, nullptr);
    factory->Release();
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(DllGetClassObject(clsid, kDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
}

TEST_F(ComEntryTest, FactoryHandsOutTheObjectTheInterfaceNames) {
  IClassFactory* factory = Factory(kPtProvider);
  OneInterface outer(IID_IUnknown);
  void* out = nullptr;
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IPrintOemUI2, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI2, nullptr), E_POINTER);
  // Whatever class the factory was asked for, IPrintOemUI2 is the UI object.
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI2, &out), S_OK);
  auto* ui = static_cast<IPrintOemUI2*>(out);
  // A call through the pointer, to show that it really is an IPrintOemUI2 and not just some
  // non-null address.
  EXPECT_EQ(ui->HideStandardUI(0), S_OK);
  ui->Release();
  out = reinterpret_cast<void*>(1);
  // With the core kind unknown, an interface outside the UI set is the PrintTicket provider's to
  // answer, and it does not offer this one either.
  EXPECT_EQ(factory->CreateInstance(nullptr, kDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  factory->Release();
}

TEST_F(ComEntryTest, UnloadWaitsForLocksAndObjects) {
  // Holds only if the tests before this one in the process released all the UI objects and locks
  // they took.
  ASSERT_EQ(DllCanUnloadNow(), S_OK);
  IClassFactory* factory = Factory(CLSID_OEMUI);
  factory->LockServer(TRUE);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  factory->LockServer(FALSE);
  // The factory pointer is still held here, yet the module may go: a lock or a live UI object
  // keeps it loaded, a reference to the factory does not.
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  factory->Release();
  IPrintOemUI2* ui = NewUi();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  ui->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ComEntryTest, QueryInterfaceAnswersTheUiInterfacesOnly) {
  IPrintOemUI2* ui = NewUi();
  void* out = nullptr;
  for (const IID& iid : {IID_IUnknown, IID_IPrintOemUI, IID_IPrintOemUI2}) {
    ASSERT_EQ(ui->QueryInterface(iid, &out), S_OK);
    // Each successful answer adds a reference, so it is given back at once; the object lives on
    // through the one from NewUi.
    static_cast<IUnknown*>(out)->Release();
  }
  // The pointer still has its value from the loop, so the null check below shows that the refusal
  // cleared it.
  EXPECT_EQ(ui->QueryInterface(IID_IPrintOemCommon, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  ui->Release();
}

TEST_F(ComEntryTest, GetInfo) {
  IPrintOemUI2* ui = NewUi();
  struct Case {
    DWORD mode;
    DWORD size;
    HRESULT hr;
    DWORD error;
    DWORD needed;
    DWORD value;
  };
  // A buffer of 3 bytes is one short of a DWORD: the call fails but still reports the 4 bytes
  // needed. The unsupported mode reports 0 bytes, while the modes refused as invalid leave the
  // count alone, which the preset 99 shows.
  const Case cases[] = {
      {OEMGI_GETSIGNATURE, 4, S_OK, 0, 4, 0x51565046},
      {OEMGI_GETSIGNATURE, 3, E_FAIL, ERROR_INSUFFICIENT_BUFFER, 4, 0},
      {OEMGI_GETVERSION, 4, S_OK, 0, 4, 0x6D000000},
      {OEMGI_GETREQUESTED_HELPER_INTERFACES, 4, S_OK, 0, 4, OEMPUBLISH_IPRINTCOREHELPER},
      {OEMGI_GETPUBLISHERINFO, 4, E_FAIL, ERROR_NOT_SUPPORTED, 0, 0},
      {OEMGI_GETINTERFACEVERSION, 4, E_FAIL, ERROR_INVALID_PARAMETER, 99, 0},
      {9, 4, E_FAIL, ERROR_INVALID_PARAMETER, 99, 0},
  };
  for (const Case& c : cases) {
    DWORD value = 0, needed = 99;
    // Cleared so that an error code found after a failure comes from this call and not from the
    // row before.
    SetLastError(0);
    EXPECT_EQ(ui->GetInfo(c.mode, &value, c.size, &needed), c.hr) << c.mode << " " << c.size;
    if (c.hr == S_OK) {
      EXPECT_EQ(value, c.value) << c.mode;
    } else {
      EXPECT_EQ(GetLastError(), c.error) << c.mode;
    }
    EXPECT_EQ(needed, c.needed) << c.mode;
  }
  DWORD value = 0;
  // Both pointers are required, even when the mode and the buffer size are good.
  EXPECT_EQ(ui->GetInfo(OEMGI_GETSIGNATURE, &value, 4, nullptr), E_FAIL);
  EXPECT_EQ(ui->GetInfo(OEMGI_GETSIGNATURE, nullptr, 4, &value), E_FAIL);
  ui->Release();
}

TEST_F(ComEntryTest, PublishKeepsOneHelperAndOneDriverInterface) {
  IPrintOemUI2* ui = NewUi();
  OneInterface driverUi(IID_IPrintOemDriverUI), secondDriverUi(IID_IPrintOemDriverUI);
  OneInterface ps(IID_IPrintCoreHelperPS), uni(IID_IPrintCoreHelperUni), nothing(kDispatch);
  // This object answers to neither helper interface nor to the driver interface, so there is
  // nothing in it to keep.
  EXPECT_EQ(ui->PublishDriverInterface(&nothing), E_FAIL);
  EXPECT_EQ(ui->PublishDriverInterface(&driverUi), S_OK);
  EXPECT_EQ(ui->PublishDriverInterface(&secondDriverUi), E_FAIL);
  // A driver interface does not settle the core kind; the type of the helper published next does.
  EXPECT_EQ(velui::ProcessCoreKind, velui::kCoreUnknown);
  EXPECT_EQ(ui->PublishDriverInterface(&ps), S_OK);
  EXPECT_EQ(velui::ProcessCoreKind, velui::kCorePostScript);
  // The helper is kept once: a second one is offered as a driver interface.
  EXPECT_EQ(ui->PublishDriverInterface(&uni), E_FAIL);
  // One reference is the test's and one the UI object's. A count of 3 would mean that a reference
  // taken while probing the interfaces was not given back.
  EXPECT_EQ(ps.refs(), 2u);
  EXPECT_EQ(driverUi.refs(), 2u);
  // Drops the last reference, upon which the UI object must give back both interfaces it kept. The
  // refused second driver interface is checked too: its count of 1 shows that the refusal left no
  // reference behind.
  ui->Release();
  EXPECT_EQ(ps.refs(), 1u);
  EXPECT_EQ(driverUi.refs(), 1u);
  EXPECT_EQ(secondDriverUi.refs(), 1u);
}

TEST_F(ComEntryTest, FactoryRefusesOtherInterfacesOnceThePostScriptCoreIsMet) {
  // Set by hand: the factory needs no UI object or published helper to see the core kind.
  velui::ProcessCoreKind = velui::kCorePostScript;
  IClassFactory* factory = Factory(kPtProvider);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(nullptr, kDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  factory->Release();
}

TEST_F(ComEntryTest, DocumentEventPassesTheCoreCode) {
  // The filter differs by core: page starts under PostScript, page and
  // document ends under Unidrv.
  struct Filter {
    DOCEVENT_FILTER head;
    // The head ends in an array of one code, so 15 more DWORDs make room for the 16 announced in
    // cElementsAllocated.
    DWORD more[15];
  };
  for (const auto& [iid, pageEvent] : {std::pair{&IID_IPrintCoreHelperUni, DOCUMENTEVENT_ENDPAGE},
                                       std::pair{&IID_IPrintCoreHelperPS, DOCUMENTEVENT_STARTPAGE}}) {
    // A new object for each core, since one object keeps only the first helper it is given.
    IPrintOemUI2* ui = NewUi();
    OneInterface helper(*iid);
    ASSERT_EQ(ui->PublishDriverInterface(&helper), S_OK);
    Filter filter{};
    filter.head.cbSize = sizeof filter;
    filter.head.cElementsAllocated = 16;
    // Preset to a value that is not the expected one, so that DOCUMENTEVENT_SUCCESS must have been
    // written by the call.
    INT result = 99;
    EXPECT_EQ(ui->DocumentEvent(nullptr, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, sizeof filter, &filter,
                                &result),
              S_OK);
    EXPECT_EQ(result, DOCUMENTEVENT_SUCCESS);
    const DWORD* codes = filter.head.aDocEventCall;
    // Only the first cElementsReturned entries count; what follows is unused room. A search that
    // ends at their end means that the event is not in the filter.
    EXPECT_NE(std::find(codes, codes + filter.head.cElementsReturned, DWORD(pageEvent)),
              codes + filter.head.cElementsReturned);
    // Without a place for the result the event is not raised.
    Filter untouched{};
    untouched.head.cElementsAllocated = 16;
    EXPECT_EQ(ui->DocumentEvent(nullptr, nullptr, DOCUMENTEVENT_QUERYFILTER, 0, nullptr, sizeof untouched,
                                &untouched, nullptr),
              S_OK);
    EXPECT_EQ(untouched.head.cElementsReturned, 0u);
    ui->Release();
  }
}

TEST_F(ComEntryTest, SmallMethods) {
  IPrintOemUI2* ui = NewUi();
  OEMCUIPPARAM block{};
  // The 5 is a marker: an unknown mode must leave it alone, while the two known modes must replace
  // it with 0, as the object adds no option items.
  block.cOEMOptItems = 5;
  SetLastError(0);
  EXPECT_EQ(ui->CommonUIProp(3, &block), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(block.cOEMOptItems, 5u);
  for (DWORD mode : {OEMCUIP_DOCPROP, OEMCUIP_PRNPROP}) {
    block.cOEMOptItems = 5;
    EXPECT_EQ(ui->CommonUIProp(mode, &block), S_OK);
    EXPECT_EQ(block.cOEMOptItems, 0u);
  }
  // These answer E_NOTIMPL without needing real arguments, so nulls and zeros will do.
  EXPECT_EQ(ui->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(ui->DriverEvent(0, 0, nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(ui->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(ui->FontInstallerDlgProc(nullptr, 0, 0, 0), E_NOTIMPL);
  EXPECT_EQ(ui->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
  for (DWORD mode : {0u, 1u, 2u, 7u}) EXPECT_EQ(ui->HideStandardUI(mode), S_OK);
  ui->Release();
}

TEST_F(ComEntryTest, JobAttributesLevelFourOnTheUnidrvCore) {
  IPrintOemUI2* ui = NewUi();
  OneInterface uni(IID_IPrintCoreHelperUni);
  ASSERT_EQ(ui->PublishDriverInterface(&uni), S_OK);
  ATTRIBUTE_INFO_4 info{};
  info.dwDrvNumberOfCopies = 3;
  // A bit set beforehand, as the core might have done: the call must add its own flag and keep
  // this one, so both are expected together.
  info.dwDuplexFlags = 0x10;
  // The devmode is not read: a null one is fine.
  EXPECT_EQ(ui->QueryJobAttributes(nullptr, nullptr, 4, reinterpret_cast<LPBYTE>(&info)), S_OK);
  EXPECT_EQ(info.dwDuplexFlags, 0x10u | DONT_SEND_EXTRA_PAGES_FOR_DUPLEX);
  EXPECT_EQ(info.dwDrvNumberOfCopies, 3u);
  EXPECT_EQ(ui->QueryJobAttributes(nullptr, nullptr, 4, nullptr), E_NOTIMPL);
  // Lower levels without a devmode handler: nothing known, nothing written.
  EXPECT_EQ(ui->QueryJobAttributes(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(&info)), S_FALSE);
  EXPECT_EQ(info.dwDrvNumberOfCopies, 3u);
  ui->Release();
}

TEST_F(ComEntryTest, DefaultsFailWhenTheModelCannotBeBuilt) {
  IPrintOemUI2* ui = NewUi();
  // No printer: no description, no stored default, no model.
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  // Must come first, because it fills in cbBufSize, from which the buffer for the private part is
  // sized. The 16 extra bytes are spare room.
  ASSERT_EQ(ui->DevMode(OEMDM_SIZE, &param), S_OK);
  std::vector<BYTE> part(param.cbBufSize + 16);
  DEVMODEW pub{};
  pub.dmSize = sizeof pub;
  // One public devmode serves as input and output; no private input is given.
  param.pPublicDMIn = &pub;
  param.pPublicDMOut = &pub;
  param.pOEMDMOut = part.data();
  // Which failure comes back is left open; the test only asks that it is one.
  EXPECT_TRUE(FAILED(ui->DevMode(OEMDM_DEFAULT, &param)));
  // The same block succeeds with these two modes, so the failure above belongs to building the
  // defaults and not to the parameters.
  EXPECT_EQ(ui->DevMode(0, &param), S_OK);
  EXPECT_EQ(ui->DevMode(5, &param), S_OK);
  ui->Release();
}

// The module as the print system loads it, on an older system that
// unloads it as soon as DllCanUnloadNow allows: it holds one more
// reference of its own for two seconds, however often it is asked.
class DelayedUnloadTest : public velwin::testing::SysRootTest {
 protected:
  // The module's references after asking it twice whether it may go.
  int AskTwice(HMODULE module) {
    using CanUnload = HRESULT (*)();
    // The step through void* avoids the warning that some compilers give for a direct cast between
    // different function pointer types.
    const auto canUnload = reinterpret_cast<CanUnload>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    EXPECT_NE(canUnload, nullptr);
    // The expectation above does not end the function, and a fatal assertion cannot be used where
    // a value is returned. The 0 matches neither test's expected count.
    if (!canUnload) return 0;
    EXPECT_EQ(canUnload(), S_OK);
    // The second call must not add another reference: on an older system 2 is expected, one from
    // LoadLibraryW and one of the module's own, not 3.
    EXPECT_EQ(canUnload(), S_OK);
    return velwin::module::ReferenceCount(module);
  }
  // Whether the module has seen its process detach (a library of C++ code
  // may stay mapped after that, so its handle is no sign).
  static bool Detached() {
    // The comparison is with the exact text, line feed included, so a change to the module's
    // message must be made here as well.
    const auto& lines = velwin::debug::Output();
    return std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line == u"UI Process detach.\n"; });
  }
};

TEST_F(DelayedUnloadTest, OlderSystemsHoldTheModuleAMoment) {
  // The version is set before the load, so the module sees 6.0 whenever it looks.
  ASSERT_TRUE(velwin::SetMachineSetting("version.major", "6"));
  ASSERT_TRUE(velwin::SetMachineSetting("version.minor", "0"));
  HMODULE module = LoadLibraryW(u"velui.dll");
  ASSERT_NE(module, nullptr) << GetLastError();
  EXPECT_EQ(AskTwice(module), 2);
  EXPECT_TRUE(FreeLibrary(module));
  // The test's reference is gone and the 1 left is the module's own, so the detach must not have
  // happened yet.
  EXPECT_EQ(velwin::module::ReferenceCount(module), 1);
  EXPECT_FALSE(Detached());
  // The thread drops its reference after its pause; the module goes then.
  for (int i = 0; i < 300 && !Detached(); ++i) Sleep(100);
  // The loop above gives up after 300 pauses of 100 ms, about 30 seconds, which is ample for a
  // hold of two.
  EXPECT_TRUE(Detached());
}

TEST_F(DelayedUnloadTest, LaterSystemsTakeNoReference) {
  HMODULE module = LoadLibraryW(u"velui.dll");
  ASSERT_NE(module, nullptr) << GetLastError();
  // No version is set in this test, and the default counts as a later system: the 1 is the
  // reference from LoadLibraryW.
  EXPECT_EQ(AskTwice(module), 1);
  EXPECT_TRUE(FreeLibrary(module));
  // Checked without a wait, because FreeLibrary dropped the last reference.
  EXPECT_TRUE(Detached());
}

}  // namespace
