// The management service as a client sees it: the locator made by COM,
// the local namespace, and the server features the machine setting lists.
#include "velwin/wbem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

struct Bstr {
  explicit Bstr(const char16_t* text) : value(SysAllocString(text)) {}
  ~Bstr() { SysFreeString(value); }
  BSTR value;
};

class Wbem : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
  void TearDown() override {
    if (services_) services_->Release();
    if (locator_) locator_->Release();
    CoUninitialize();
  }
  void Connect() {
    ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                               reinterpret_cast<void**>(&locator_)),
              S_OK);
    const Bstr name(u"ROOT\\CIMV2");
    ASSERT_EQ(locator_->ConnectServer(name.value, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services_), S_OK);
  }
  // The IDs a query gives, or the failure of the query.
  HRESULT Query(const char16_t* language, const char16_t* text, std::vector<LONG>* ids) {
    const Bstr wql(language), query(text);
    IEnumWbemClassObject* rows = nullptr;
    const HRESULT hr = services_->ExecQuery(wql.value, query.value,
                                            WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, &rows);
    if (FAILED(hr)) {
      EXPECT_EQ(rows, nullptr);
      return hr;
    }
    IWbemClassObject* row = nullptr;
    ULONG returned = 0;
    while (rows->Next(WBEM_INFINITE, 1, &row, &returned) == WBEM_S_NO_ERROR && returned == 1) {
      VARIANT id{};
      EXPECT_EQ(row->Get(u"ID", 0, &id, nullptr, nullptr), WBEM_S_NO_ERROR);
      EXPECT_EQ(id.vt, VT_I4);
      ids->push_back(id.lVal);
      EXPECT_EQ(row->Get(u"Name", 0, &id, nullptr, nullptr), WBEM_E_NOT_FOUND);
      row->Release();
    }
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(rows->Reset(), WBEM_E_INVALID_OPERATION) << "forward only";
    rows->Release();
    return hr;
  }

  velwin::testing::TempRoot root_;
  IWbemLocator* locator_ = nullptr;
  IWbemServices* services_ = nullptr;
};

TEST_F(Wbem, ServerFeaturesAreTheSettingsList) {
  Connect();
  const struct {
    const char* setting;  // null: unset
    const char16_t* query;
    HRESULT result;
    std::vector<LONG> ids;
  } kCases[] = {
      {nullptr, u"SELECT * FROM Win32_ServerFeature WHERE ID=130", WBEM_S_NO_ERROR, {}},
      {"130", u"SELECT * FROM Win32_ServerFeature WHERE ID=130", WBEM_S_NO_ERROR, {130}},
      {"7, 130,12", u"select * from win32_serverfeature where ID = 130", WBEM_S_NO_ERROR, {130}},
      {"7,130,12", u"SELECT * FROM Win32_ServerFeature", WBEM_S_NO_ERROR, {7, 130, 12}},
      {"131", u"SELECT * FROM Win32_ServerFeature WHERE ID=130", WBEM_S_NO_ERROR, {}},
      {"", u"SELECT * FROM Win32_ServerFeature", WBEM_S_NO_ERROR, {}},
      // A list the service cannot read fails every query of the class.
      {"130,x", u"SELECT * FROM Win32_ServerFeature WHERE ID=130", WBEM_E_FAILED, {}},
      {"130,", u"SELECT * FROM Win32_ServerFeature", WBEM_E_FAILED, {}},
      {"130", u"SELECT * FROM Win32_Printer", WBEM_E_INVALID_CLASS, {}},
      {"130", u"SELECT Name FROM Win32_ServerFeature", WBEM_E_INVALID_QUERY, {}},
      {"130", u"SELECT * FROM Win32_ServerFeature WHERE Name=130", WBEM_E_INVALID_QUERY, {}},
      {"130", u"SELECT * FROM Win32_ServerFeature WHERE ID=1x", WBEM_E_INVALID_QUERY, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting ? c.setting : "unset");
    if (c.setting) {
      ASSERT_TRUE(velwin::SetMachineSetting("wmi.server_features", c.setting));
    } else {
      velwin::DeleteMachineSetting("wmi.server_features");
    }
    std::vector<LONG> ids;
    EXPECT_EQ(Query(u"WQL", c.query, &ids), c.result);
    EXPECT_EQ(ids, c.ids);
  }
  std::vector<LONG> ids;
  EXPECT_EQ(Query(u"SQL", u"SELECT * FROM Win32_ServerFeature", &ids), WBEM_E_INVALID_QUERY_TYPE);
}

TEST_F(Wbem, OnlyTheLocalNamespaceWithoutCredentials) {
  ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                             reinterpret_cast<void**>(&locator_)),
            S_OK);
  const Bstr local(u"\\\\.\\root\\cimv2"), other(u"ROOT\\SECURITYCENTER2"), remote(u"\\\\server\\ROOT\\CIMV2");
  const Bstr user(u"admin");
  IWbemServices* services = nullptr;
  EXPECT_EQ(locator_->ConnectServer(other.value, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services),
            WBEM_E_INVALID_NAMESPACE);
  EXPECT_EQ(locator_->ConnectServer(remote.value, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services),
            WBEM_E_INVALID_NAMESPACE);
  EXPECT_EQ(locator_->ConnectServer(local.value, user.value, nullptr, nullptr, 0, nullptr, nullptr, &services),
            WBEM_E_LOCAL_CREDENTIALS);
  EXPECT_EQ(services, nullptr);
  ASSERT_EQ(locator_->ConnectServer(local.value, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services), S_OK);
  // The services take a call blanket; an object that is no service does not.
  EXPECT_EQ(CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                              RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
            S_OK);
  EXPECT_EQ(CoSetProxyBlanket(locator_, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                              RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE),
            E_NOINTERFACE);
  services->Release();
}

// The process's security is set once, on a thread that runs COM.
TEST(WbemSecurity, OncePerProcess) {
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                 RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr),
            CO_E_NOTINITIALIZED);
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                 RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr),
            S_OK);
  EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                 RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr),
            RPC_E_TOO_LATE);
  CoUninitialize();
}

}  // namespace
