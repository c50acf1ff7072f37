// The forms database over the emulated spooler and registry: which forms
// are shown, local forms in the registry, lookups, the access-level probe
// and forms added by another process.
#include "description/forms/form.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

#include "description/text/string_convert.h"
#include "model/paper/paper_test_fixture.h"
#include "velwin/registry.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

constexpr char kDescription[] =
    "*MaxCommonForm: 10\n*MaxLocalForm: 3\n"
    "*Feature: DecimalComma\n{\n*OEMDataType: TEMPORARY\n*InputType: Text\n*DefaultOption: \",\"\n}\n";

std::string WithLimits(int common, int local) {
  std::string text = "*Feature: DecimalComma\n{\n*OEMDataType: TEMPORARY\n*InputType: Text\n*DefaultOption: \",\"\n}\n";
  if (common >= 0) text += "*MaxCommonForm: " + std::to_string(common) + "\n";
  if (local >= 0) text += "*MaxLocalForm: " + std::to_string(local) + "\n";
  return text;
}

std::vector<std::u16string> Names(const std::vector<FormEntry>& list) {
  std::vector<std::u16string> names;
  for (const auto& e : list) names.push_back(e.name);
  return names;
}

const std::u16string kFormsKey = u"Software\\Undefined\\Print Driver Data\\CustomForms";

class FormsTest : public testing::PaperFixture {
 protected:
  void SetUp() override {
    PaperFixture::SetUp();
    core_->Add("Resolution", {"600dpi"});
  }
  std::vector<FormEntry> Forms(CForm& forms, DWORD flags, bool others = false) {
    std::vector<FormEntry> list;
    EXPECT_TRUE(forms.GetForms(&list, flags, others));
    return list;
  }
  FormEntry Local(const std::u16string& name, LONG width, LONG length) {
    FormEntry e;
    e.kind = kFormLocal;
    e.name = name;
    e.width = width;
    e.length = length;
    return e;
  }
};

TEST_F(FormsTest, CommonFormsShownAndOtherForms) {
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "de-DE"));
  ASSERT_EQ(Build(kDescription), S_OK);
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Corvus Banner", 210000, 900000, FORM_PRINTER));  // a driver form
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Other Printer Form", 100000, 100000, FORM_PRINTER));
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Mine", 100000, 150000));
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"\\Hidden", 120000, 150000));
  CForm forms;
  ASSERT_TRUE(forms.Initialize(mgr_.get()));
  const auto shown = Forms(forms, 2);
  ASSERT_EQ(Names(shown), (std::vector<std::u16string>{u"Corvus Banner", u"Mine"}));
  FormEntry banner;
  banner.id = 119;  // after the 118 built-in forms
  banner.width = 210000;
  banner.length = 900000;
  banner.area = {0, 900000, 210000, 0};
  banner.kind = kFormCommon;
  banner.keyword = "QVC_119";
  banner.name = u"Corvus Banner";
  banner.flags = FORM_PRINTER;
  EXPECT_EQ(shown[0], banner);
  EXPECT_EQ(shown[0].label, u"Corvus Banner (210 x 900 mm)");
  EXPECT_EQ(shown[1].keyword, "QVC_121");
  const auto others = Forms(forms, 2, true);
  ASSERT_EQ(others.size(), 120u);
  EXPECT_EQ(others[8].name, u"A4");
  EXPECT_EQ(others[8].keyword, "QVC_9");
  EXPECT_EQ(others[118].name, u"Other Printer Form");
  EXPECT_EQ(others[119].name, u"\\Hidden");
  EXPECT_EQ(forms.GetCommonFormCount(), 2u);
}

TEST_F(FormsTest, TheMaximumCountsLimitTheShownForms) {
  const struct {
    int max;
    std::vector<std::u16string> shown;
  } cases[] = {{1, {u"First"}}, {2, {u"First", u"Second"}}, {0, {}}, {-1, {}}};  // -1: no keyword at all
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"First", 100000, 150000));
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Second", 100000, 150000));
  for (const auto& c : cases) {
    if (handed_) core_ = new testing::PaperCoreModel;
    handed_ = false;
    ASSERT_EQ(Build(WithLimits(c.max, 5)), S_OK);
    CForm forms;
    forms.Initialize(mgr_.get());
    EXPECT_EQ(Names(Forms(forms, 2)), c.shown) << c.max;
    EXPECT_EQ(Forms(forms, 2, true).size(), 120u - c.shown.size()) << c.max;
  }
}

TEST_F(FormsTest, LocalFormsLiveInTheRegistryUnderTheirHexadecimalNames) {
  ASSERT_EQ(Build(kDescription), S_OK);
  CForm forms;
  forms.Initialize(mgr_.get());
  const std::u16string names[] = {u"Форма ✓ 日本", std::u16string(u"Emoji \U0001F600"), u"Plain"};
  for (const auto& name : names) ASSERT_TRUE(forms.AddForm(Local(name, 100000, 150000)));
  auto list = Forms(forms, 1);
  ASSERT_EQ(list.size(), 3u);
  std::vector<std::u16string> got = Names(list);
  std::sort(got.begin(), got.end());
  std::vector<std::u16string> want(std::begin(names), std::end(names));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].id, 256u);
    EXPECT_EQ(list[i].keyword, "QVL_" + std::to_string(i + 1));
    EXPECT_EQ(list[i].area, (FormArea{0, 150000, 100000, 0}));
    EXPECT_EQ(list[i].flags, 0u);
  }
  DWORD length = 0;
  ASSERT_TRUE(RegGetUserDword(kFormsKey + u"\\" + WStringToHex4(u"Plain"), u"FormLength", &length));
  EXPECT_EQ(length, 150000u);

  // Adding under a name that exists overwrites its size.
  ASSERT_TRUE(forms.AddForm(Local(u"Plain", 120000, 170000)));
  FormEntry plain;
  ASSERT_TRUE(forms.FindFormByName(u"Plain", kFormLocal, &plain));
  EXPECT_EQ(plain.width, 120000);
  EXPECT_EQ(plain.length, 170000);
  EXPECT_EQ(forms.GetLocalFormCount(), 3u);
  // The maximum (3) keeps a fourth out of the list, not out of the registry.
  ASSERT_TRUE(forms.AddForm(Local(u"Fourth", 100000, 100000)));
  EXPECT_EQ(forms.GetLocalFormCount(), 3u);
  ASSERT_TRUE(forms.DeleteForm(Local(u"Plain", 0, 0)));
  EXPECT_FALSE(forms.FindFormByName(u"Plain", kFormLocal, nullptr));
  EXPECT_EQ(forms.GetLocalFormCount(), 3u);
  EXPECT_FALSE(forms.DeleteForm(Local(u"Plain", 0, 0)));
}

TEST_F(FormsTest, DamagedLocalFormKeys) {
  ASSERT_EQ(Build(WithLimits(10, 10)), S_OK);
  // A name that is not hexadecimal throughout keeps what was decoded before
  // the bad group.
  ASSERT_TRUE(RegSetUserDword(kFormsKey + u"\\0041zz42", u"FormLength", 2000));
  ASSERT_TRUE(RegSetUserDword(kFormsKey + u"\\0041zz42", u"FormWidth", 1000));
  CForm forms;
  forms.Initialize(mgr_.get());
  auto list = Forms(forms, 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, u"A");
  // A key lacking a size ends the load with the entries read so far.
  ASSERT_TRUE(RegSetUserDword(kFormsKey + u"\\0042", u"FormLength", 2000));
  ASSERT_TRUE(RegSetUserDword(kFormsKey + u"\\0043", u"FormLength", 2000));
  ASSERT_TRUE(RegSetUserDword(kFormsKey + u"\\0043", u"FormWidth", 1000));
  forms.ReloadAll();
  EXPECT_EQ(Names(Forms(forms, 1)), std::vector<std::u16string>{u"A"});
  CFormLocal local(Printer(), 10, u",", desc_.get(), kFormsKey);
  EXPECT_FALSE(local.Load());
  EXPECT_EQ(Names(local.GetRecords(false)), std::vector<std::u16string>{u"A"});
}

TEST_F(FormsTest, ListsLookupsAndFlags) {
  ASSERT_EQ(Build(kDescription), S_OK);
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Shared", 100000, 150000));
  CForm forms;
  forms.Initialize(mgr_.get());
  ASSERT_TRUE(forms.AddForm(Local(u"Mine", 100000, 150000)));
  EXPECT_EQ(Names(Forms(forms, 3)), (std::vector<std::u16string>{u"Shared", u"Mine"}));
  EXPECT_TRUE(Forms(forms, 0).empty());

  const struct {
    std::u16string name;
    DWORD kind;
    bool found;
  } byName[] = {{u"Mine", kFormLocal, true},   {u"mine", kFormLocal, false},  {u"Shared", kFormLocal, false},
                {u"Shared", kFormCommon, true}, {u"SHARED", kFormCommon, false}, {u"Mine", kFormCustom, false}};
  for (const auto& c : byName) {
    FormEntry out;
    EXPECT_EQ(forms.FindFormByName(c.name, c.kind, &out), c.found) << velwin::ToUtf8(c.name) << c.kind;
    EXPECT_EQ(out.kind, c.kind);
  }
  FormEntry byKey;
  ASSERT_TRUE(forms.FindFormByKey("QVL_1", &byKey));
  EXPECT_EQ(byKey.name, u"Mine");
  ASSERT_TRUE(forms.FindFormByKey("QVC_119", &byKey));
  EXPECT_EQ(byKey.name, u"Shared");
  EXPECT_FALSE(forms.FindFormByKey("QVC_1", &byKey));  // a built-in form is never shown

  DWORD flags = 99;
  EXPECT_TRUE(forms.GetFormFlags(u"SHARED", kFormCommon, &flags));  // the spooler's names ignore case
  EXPECT_EQ(flags, DWORD{FORM_USER});
  EXPECT_TRUE(forms.GetFormFlags(u"letter", kFormCommon, &flags));
  EXPECT_EQ(flags, DWORD{FORM_BUILTIN});
  EXPECT_TRUE(forms.GetFormFlags(u"Mine", kFormLocal, &flags));
  EXPECT_EQ(flags, 0u);
  EXPECT_FALSE(forms.GetFormFlags(u"MINE", kFormLocal, &flags));
}

TEST_F(FormsTest, WhatMayBeChanged) {
  ASSERT_EQ(Build(kDescription), S_OK);
  CForm forms;
  forms.Initialize(mgr_.get());
  auto entry = [](DWORD kind, DWORD flags, const char16_t* name) {
    FormEntry e;
    e.kind = kind;
    e.flags = flags;
    e.name = name;
    return e;
  };
  const struct {
    FormEntry entry;
    DWORD purpose;
    bool allowed;
  } cases[] = {
      {entry(kFormCommon, FORM_USER, u"Mine"), 3, true},
      {entry(kFormCommon, FORM_USER, u"Mine"), 1, false},
      {entry(kFormCommon, FORM_BUILTIN, u"A4"), 3, false},
      {entry(kFormCommon, FORM_PRINTER, u"Corvus Index Card"), 3, true},
      {entry(kFormCommon, FORM_PRINTER, u"corvus index card"), 3, false},
      {entry(kFormCommon, FORM_PRINTER, u"Elsewhere"), 3, false},
      {entry(kFormLocal, 0, u"Mine"), 1, true},
      {entry(kFormCustom, 0, u"Mine"), 3, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(forms.CanChangeForm(c.entry, c.purpose), c.allowed)
        << velwin::ToUtf8(c.entry.name) << " flags " << c.entry.flags << " purpose " << c.purpose;
}

// Spooler access that refuses or breaks chosen calls.
class FaultyAccess : public CFormDBAccess {
 public:
  enum class Fault { None, NoSet, NoDelete, NoDeleteOnce, ThrowOnSet };
  FaultyAccess(HANDLE printer, Fault fault) : CFormDBAccess(printer), fault_(fault) {}
  BOOL SetFormW(LPCWSTR name, FORM_INFO_1W* form) override {
    if (fault_ == Fault::NoSet) return FALSE;
    if (fault_ == Fault::ThrowOnSet) throw std::runtime_error("spooler gone");
    return CFormDBAccess::SetFormW(name, form);
  }
  BOOL DeleteFormW(LPCWSTR name) override {
    if (fault_ == Fault::NoDelete) return FALSE;
    if (fault_ == Fault::NoDeleteOnce) {
      fault_ = Fault::None;
      return FALSE;
    }
    return CFormDBAccess::DeleteFormW(name);
  }

 private:
  Fault fault_;
};

class FaultyForms : public CForm {
 public:
  explicit FaultyForms(FaultyAccess::Fault fault) : fault_(fault) {}

 protected:
  std::unique_ptr<CFormDBAccess> MakeDbAccess(HANDLE printer) override {
    return std::make_unique<FaultyAccess>(printer, fault_);
  }

 private:
  FaultyAccess::Fault fault_;
};

bool HasProbeForm(const std::vector<std::u16string>& names) {
  for (const auto& n : names)
    if (n.rfind(u"FormForTryDBAccess", 0) == 0 && n != u"FormForTryDBAccess" && n != u"FormForTryDBAccess0")
      return true;
  return false;
}

TEST_F(FormsTest, TheAccessProbeLeavesTheDatabaseAsItWas) {
  using Fault = FaultyAccess::Fault;
  ASSERT_EQ(Build(kDescription), S_OK);
  // Forms of the probe's own names make it grow the name.
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"FormForTryDBAccess", 100000, 100000));
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"formfortrydbaccess0", 100000, 100000));
  const auto before = SpoolerFormNames(Printer());
  const struct {
    Fault fault;
    DWORD level;
  } cases[] = {{Fault::None, 3}, {Fault::NoSet, 2}, {Fault::NoDeleteOnce, 3}, {Fault::NoDelete, 1}};
  for (const auto& c : cases) {
    FaultyForms forms(c.fault);
    forms.Initialize(mgr_.get());
    EXPECT_EQ(forms.GetDbAccessLevel(), c.level) << static_cast<int>(c.fault);
    EXPECT_EQ(forms.GetDbAccessLevel(), c.level) << "probed once";
    if (c.fault != Fault::NoDelete) {
      EXPECT_EQ(SpoolerFormNames(Printer()), before) << static_cast<int>(c.fault);
    } else {
      // Nothing can take the form away when the spooler refuses to.
      auto names = SpoolerFormNames(Printer());
      EXPECT_TRUE(HasProbeForm(names));
      std::u16string probe = names.back();
      DeleteFormW(Printer(), probe.c_str());
    }
  }
  // A step that throws midway: the form is taken away on the way out.
  FaultyForms throwing(Fault::ThrowOnSet);
  throwing.Initialize(mgr_.get());
  EXPECT_THROW(throwing.GetDbAccessLevel(), std::runtime_error);
  EXPECT_EQ(SpoolerFormNames(Printer()), before);
}

TEST_F(FormsTest, AReadOnlyFormsDatabase) {
  ASSERT_EQ(Build(kDescription), S_OK);
  std::u16string name = u"Corvus";
  HANDLE user = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(name.data(), &user, &defaults));
  const auto before = SpoolerFormNames(Printer());
  mgr_->SetPrinter(user);
  CForm forms;
  forms.Initialize(mgr_.get());
  EXPECT_EQ(forms.GetDbAccessLevel(), 1u);
  EXPECT_FALSE(forms.AddForm([] {
    FormEntry e;
    e.kind = kFormCommon;
    e.name = u"Refused";
    e.width = e.length = 100000;
    e.area = {0, 100000, 100000, 0};
    return e;
  }()));
  EXPECT_EQ(SpoolerFormNames(Printer()), before);
  ClosePrinter(user);
}

TEST_F(FormsTest, FormsAddedByAnotherProcessAreSeenAfterAReload) {
  ASSERT_EQ(Build(kDescription), S_OK);
  CForm forms;
  forms.Initialize(mgr_.get());
  EXPECT_EQ(Names(Forms(forms, 3)), std::vector<std::u16string>{});
  CDeviceModelMgr* manager = mgr_.get();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CForm theirs;
    theirs.Initialize(manager);
    FormEntry common;
    common.kind = kFormCommon;
    common.name = u"From Another Process";
    common.width = 100000;
    common.length = 200000;
    common.area = {0, 200000, 100000, 0};
    FormEntry local = common;
    local.kind = kFormLocal;
    local.name = u"Local From Another";
    _exit(theirs.AddForm(common) && theirs.AddForm(local) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Names(Forms(forms, 3)), std::vector<std::u16string>{}) << "lists change on reload only";
  ASSERT_TRUE(forms.ReloadAll());
  EXPECT_EQ(Names(Forms(forms, 3)), (std::vector<std::u16string>{u"From Another Process", u"Local From Another"}));
}

TEST_F(FormsTest, TheProcessInstanceIsBoundOnceAndRebound) {
  ASSERT_EQ(Build(kDescription), S_OK);
  CForm* forms = CForm::GetInstance(mgr_.get());
  EXPECT_EQ(CForm::GetInstance(mgr_.get()), forms);
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Later", 100000, 150000));
  EXPECT_EQ(forms->GetCommonFormCount(), 0u) << "a rebind does not reload";
  CForm::GetInstance(mgr_.get())->ReloadAll();
  EXPECT_EQ(forms->GetCommonFormCount(), 1u);
}

}  // namespace
}  // namespace Qvpf
