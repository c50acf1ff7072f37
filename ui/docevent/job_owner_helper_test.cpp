// Fields 14 and 15 from the job-owner library the model names, loaded from
// the plug-in's folder by its bare name.
#include "jobheader/jobinfo/job_owner_helper.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/testing/table_model_mgr.h"
#include "velwin/module.h"
#include "velwin/testing/temp_root.h"

namespace {

using Qvpf::testing::TableModelMgr;

struct OwnerCase {
  const char* library;  // "*DHDLL:", none when null
  std::map<std::string, std::string> options;
  const char* owner;  // field 14, unset when null
  const char* host;   // field 15, unset when null
};

TEST(JobOwnerHelper, FieldsByOwnerModeAndLibrary) {
  velwin::testing::TempRoot root;
  const OwnerCase cases[] = {
      {"veldh.dll",
       {{"SpecifyJobOwnerName_Admin", "LoginName"}, {"SpecifyJobOwnerName_User", "EnterName"}},
       "@JOWN=LOGIN",
       "@HADR=LOCAL"},
      {"veldh.dll",
       {{"SpecifyJobOwnerName_User", "EnterName"}, {"JobOwnerName_User", "Ann"}},
       "@JOWN=Ann",
       "@HADR=LOCAL"},
      // The name is passed on even when it is empty: the library decides.
      {"veldh.dll", {{"SpecifyJobOwnerName_User", "EnterName"}, {"JobOwnerName_User", ""}}, "@JOWN=", "@HADR=LOCAL"},
      {"veldh.dll", {{"SpecifyJobOwnerName_User", "EnterName"}}, nullptr, "@HADR=LOCAL"},
      {"veldh.dll", {{"SpecifyJobOwnerName_User", "Off"}}, nullptr, "@HADR=LOCAL"},
      {nullptr, {{"SpecifyJobOwnerName_User", "LoginName"}}, nullptr, nullptr},
      {"missing.dll", {{"SpecifyJobOwnerName_User", "LoginName"}}, nullptr, nullptr},
      // A name with a folder is never loaded.
      {"../veldh.dll", {{"SpecifyJobOwnerName_User", "LoginName"}}, nullptr, nullptr},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(std::string(c.library ? c.library : "no library") + " " +
                 (c.options.empty() ? "" : c.options.begin()->second));
    TableModelMgr model;
    if (c.library) model.globals["*DHDLL:"] = c.library;
    model.options = c.options;
    Qvpf::JobInfoRecord record;
    record.Init();
    record.SetModel(&model);
    Qvpf::FillHostFields(record, nullptr);
    EXPECT_EQ(record.IsFieldSet(Qvpf::kJobOwnerCode), c.owner != nullptr);
    if (c.owner) {
      EXPECT_STREQ(record.GetStringA(Qvpf::kJobOwnerCode), c.owner);
    }
    EXPECT_EQ(record.IsFieldSet(Qvpf::kHostAddressCode), c.host != nullptr);
    if (c.host) {
      EXPECT_STREQ(record.GetStringA(Qvpf::kHostAddressCode), c.host);
    }
  }
}

// The library writes only what fits the size it is given.
TEST(JobOwnerHelper, TheSizeGivenIsTheFieldsRoom) {
  velwin::testing::TempRoot root;
  TableModelMgr model;
  model.globals["*DHDLL:"] = "veldh.dll";
  Qvpf::JobOwnerHelperBinding binding(&model, nullptr);
  ASSERT_TRUE(binding.BindJobOwnerHelperDll());
  char buffer[16] = {};
  EXPECT_FALSE(binding.GetHostAddressString(buffer, 11));
  EXPECT_STREQ(buffer, "");
  ASSERT_TRUE(binding.GetHostAddressString(buffer, 12));
  EXPECT_STREQ(buffer, "@HADR=LOCAL");
}

// Unbinding frees the library (the module is gone from the process) and
// forgets its entry points; the next operation binds it again, and binding
// twice loads it once.
TEST(JobOwnerHelper, UnbindFreesTheLibraryAndALaterCallBindsAgain) {
  velwin::testing::TempRoot root;
  TableModelMgr model;
  model.globals["*DHDLL:"] = "veldh.dll";
  Qvpf::JobOwnerHelperBinding binding(&model, nullptr);
  ASSERT_EQ(GetModuleHandleW(u"veldh.dll"), nullptr);
  ASSERT_TRUE(binding.BindJobOwnerHelperDll());
  const HMODULE loaded = GetModuleHandleW(u"veldh.dll");
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(binding.BindJobOwnerHelperDll());
  binding.UnbindJobOwnerHelperDll();
  EXPECT_EQ(GetModuleHandleW(u"veldh.dll"), nullptr);
  binding.UnbindJobOwnerHelperDll();
  char buffer[16] = {};
  ASSERT_TRUE(binding.GetHostAddressString(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "@HADR=LOCAL");
  EXPECT_NE(GetModuleHandleW(u"veldh.dll"), nullptr);
  // One free takes it out: it was loaded once however often it was bound.
  binding.UnbindJobOwnerHelperDll();
  EXPECT_EQ(GetModuleHandleW(u"veldh.dll"), nullptr);
}

}  // namespace
