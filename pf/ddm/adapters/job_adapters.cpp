// Job and account settings: job type, the two password families, the
// accounting system, the mailbox number and the delayed print time.
#include <cstdlib>

#include "ddm/adapters/adapter_factory.h"
#include "ddm/adapters/fixed_ids.h"
#include "ddm/ids/setting_ids.h"
#include "ddm/manager/ddm_manager.h"
#include "description/crypt/string_crypt.h"
#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

using namespace ddm_id;

constexpr const char* kPasswordFeatures[] = {
    "MailboxPassword",           "SecurePrintPasscode",     "JobOwnerNamePassword_Admin",
    "JobOwnerNamePassword_User", "JobOwnerNamePassword_Popup", "BillingIDPassword_Admin",
    "BillingIDPassword_User",    "BillingIDPassword_Popup"};
constexpr WORD kReadableIds[] = {1858, 5159, 5160, 5161, 5175, 5181, 5182, 5185};
constexpr WORD kWriteOnlyIds[] = {29185, 29186, 29187, 29188, 29189, 29190, 29191, 29192};

// The two password families: the same features under two ID columns.
class CPasswordFamily : public CDdmAdapter {
 public:
  CPasswordFamily(CDeviceModelMgrDdm* owner, const WORD (&ids)[8]) : CDdmAdapter(owner, kDdmOwnKind, 0), ids_(ids) {}
  void GetIdList(DdmIdList* list) override { list->insert(list->end(), std::begin(ids_), std::end(ids_)); }
  bool GetSettingInfo(WORD id, std::string* feature, int* kind, int* byteSize) override {
    if (feature) *feature = FeatureOf(id);
    if (kind) *kind = kDdmText;
    if (byteSize) *byteSize = static_cast<int>(Capacity(id) * 2);
    return true;
  }
  unsigned GetDataType(WORD id, int* type) override {
    if (type) *type = kDdmTypeText;
    return Capacity(id);
  }

 protected:
  const char* FeatureOf(WORD id) const {
    for (int i = 0; i < 8; ++i)
      if (ids_[i] == id) return kPasswordFeatures[i];
    return "";
  }
  // The feature's "*MaxLength:"; 0 when it has none.
  unsigned MaxLength(WORD id) {
    std::vector<std::string> values;
    const std::string feature = FeatureOf(id);
    if (feature.empty() || owner_->GetFeatureAttribute(feature, "*MaxLength:", &values) != S_OK || values.empty())
      return 0;
    return static_cast<unsigned>(std::strtoul(values.front().c_str(), nullptr, 10));
  }
  virtual unsigned Capacity(WORD id) = 0;

 private:
  const WORD (&ids_)[8];
};

class CDdmAdpt_Password : public CPasswordFamily {
 public:
  explicit CDdmAdpt_Password(CDeviceModelMgrDdm* owner) : CPasswordFamily(owner, kReadableIds) {}
  // Read back as the Base64 text of the enciphered password, which the
  // management library hands on unchanged.
  HRESULT GetStringW(DEVMODEW* context, DWORD scope, WORD id, std::u16string* text) override {
    std::string plain;
    const HRESULT hr = ReadOption(context, scope, FeatureOf(id), &plain);
    if (hr != S_OK) return hr;
    std::string enciphered;
    if (!plain.empty()) EncryptStringToBase64(enciphered, plain);
    *text = Utf8ToWString(enciphered);
    return S_OK;
  }
  HRESULT SetStringW(DEVMODEW* context, DWORD scope, WORD id, const std::u16string& text) override {
    std::string plain;
    DecryptStringFromBase64(plain, WStringToUtf8(text));
    return WriteOption(context, scope, FeatureOf(id), plain);
  }

 private:
  // The Base64 text of the password's n bytes and the 16-byte tag, and a NUL.
  unsigned Capacity(WORD id) override {
    const unsigned n = MaxLength(id);
    return (n + 18) / 3 * 4 + 1;
  }
};

class CDdmAdpt_PasswordWithEncrypting : public CPasswordFamily {
 public:
  explicit CDdmAdpt_PasswordWithEncrypting(CDeviceModelMgrDdm* owner) : CPasswordFamily(owner, kWriteOnlyIds) {}
  // These passwords are written in plain text and never read back.
  HRESULT GetStringW(DEVMODEW*, DWORD, WORD, std::u16string* text) override {
    text->clear();
    return S_OK;
  }
  HRESULT SetStringW(DEVMODEW* context, DWORD scope, WORD id, const std::u16string& text) override {
    if (text.empty()) return S_OK;
    return WriteOption(context, scope, FeatureOf(id), WStringToUtf8(text));
  }

 private:
  unsigned Capacity(WORD id) override { return MaxLength(id) + 1; }
};

struct JobTypeRow {
  const char* option;
  int value;
};
constexpr JobTypeRow kJobTypes[] = {{"NormalPrint", 0},    {"SecurePrint", 1},    {"SamplePrint", 2},
                                    {"SaveToMailBox", 3},  {"DelayedPrint", 4},   {"Fax", 5},
                                    {"PrivateMailBox", 7}, {"PublicMailBox", 8}};

class CDdmAdpt_PrintType : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_PrintType(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmPickOne, 0, {kPrintType, kPrintTypeForm}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override {
    std::string option;
    if ((id != kPrintType && id != kPrintTypeForm) || ReadOption(context, scope, "JobType", &option) != S_OK)
      return E_FAIL;
    if (option == "Form") {
      *value = id == kPrintTypeForm ? 1 : 0;
      return S_OK;
    }
    for (const JobTypeRow& row : kJobTypes)
      if (option == row.option) {
        *value = id == kPrintType ? row.value : 0;
        return S_OK;
      }
    return E_FAIL;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    if (id == kPrintTypeForm) {
      if (value == 1) WriteOption(context, scope, "JobType", "Form");
      return value == 0 || value == 1 ? S_OK : E_FAIL;
    }
    if (id != kPrintType) return E_FAIL;
    for (const JobTypeRow& row : kJobTypes)
      if (row.value == value) {
        WriteOption(context, scope, "JobType", row.option);
        return S_OK;
      }
    return E_FAIL;
  }
  bool GetValueList(WORD id, DdmValueList* values) override {
    if (id == kPrintTypeForm) return Append(values, {0, 1});
    values->insert(values->end(), {0, 1, 2, 3, 4});
    if (IsOptionValid("JobType", "Fax")) values->push_back(5);
    return true;
  }
};

constexpr DdmMultiRow kAccountingRows[] = {{"None", {0, 0}}, {"Standard", {1, 0}}, {"UseTool", {1, 1}}};
constexpr DdmMultiTable kAccountingTable{
    "AccountingSystem", {kAccountingOn, kUseAccountingTool, 0}, kAccountingRows, 3};

class CDdmAdpt_EnableTQA : public CDdmAdpt_MultiIDs {
 public:
  explicit CDdmAdpt_EnableTQA(CDeviceModelMgrDdm* owner) : CDdmAdpt_MultiIDs(owner, kAccountingTable) {}
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    std::string current;
    if (ReadOption(context, scope, "AccountingSystem", &current) != S_OK) return E_FAIL;
    if (id == kAccountingOn) {
      if (value == 0) return WriteOption(context, scope, "AccountingSystem", "None");
      if (value == 1) return current == "None" ? WriteOption(context, scope, "AccountingSystem", "Standard") : S_OK;
      return E_FAIL;
    }
    if (id == kUseAccountingTool) {
      if (value == 1) return WriteOption(context, scope, "AccountingSystem", "UseTool");
      if (value == 0) return current == "UseTool" ? WriteOption(context, scope, "AccountingSystem", "Standard") : S_OK;
      return E_FAIL;
    }
    return E_FAIL;
  }
};

class CDdmAdpt_LorebinNo : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_LorebinNo(CDeviceModelMgrDdm* owner) : CDdmFixedIdsAdapter(owner, kDdmText, 10, {kMailboxNumber}) {}
  HRESULT GetStringW(DEVMODEW* context, DWORD scope, WORD, std::u16string* text) override {
    std::string option;
    if (ReadOption(context, scope, "MailboxNumber", &option) != S_OK) return E_FAIL;
    *text = Utf8ToWString(option);
    return S_OK;
  }
  HRESULT SetStringW(DEVMODEW* context, DWORD scope, WORD, const std::u16string& text) override {
    return WriteOption(context, scope, "MailboxNumber", WStringToUtf8(text));
  }
};

class CDdmAdpt_DelayedPrintTime : public CDdmFixedIdsAdapter {
 public:
  explicit CDdmAdpt_DelayedPrintTime(CDeviceModelMgrDdm* owner)
      : CDdmFixedIdsAdapter(owner, kDdmInteger, 0, {kDelayedHour, kDelayedMinute}) {}
  HRESULT GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) override {
    std::string text;
    const HRESULT hr = ReadOption(context, scope, "DelayedPrintTime", &text);
    if (hr != S_OK) return hr;
    const DWORD number = ParseUnsignedAuto(text.c_str());
    if (id == kDelayedHour) *value = static_cast<int>((number >> 8) & 0xFF);
    else if (id == kDelayedMinute) *value = static_cast<int>(number & 0xFF);
    return S_OK;
  }
  HRESULT SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) override {
    std::string text;
    if (ReadOption(context, scope, "DelayedPrintTime", &text) != S_OK) return E_FAIL;
    DWORD number = ParseUnsignedAuto(text.c_str());
    if (id == kDelayedHour) number = (static_cast<DWORD>(value) * 256 + (number & 0xFF)) & 0xFFFF;
    else if (id == kDelayedMinute) number = (number & 0xFF00) + (static_cast<DWORD>(value) & 0xFF);
    return WriteOption(context, scope, "DelayedPrintTime", std::to_string(number));
  }
};

}  // namespace

namespace ddm_adapters {
Made NewPassword(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_Password>(o); }
Made NewPasswordWithEncrypting(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PasswordWithEncrypting>(o); }
Made NewPrintType(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_PrintType>(o); }
Made NewEnableTqa(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_EnableTQA>(o); }
Made NewLorebinNo(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_LorebinNo>(o); }
Made NewDelayedPrintTime(CDeviceModelMgrDdm* o) { return std::make_unique<CDdmAdpt_DelayedPrintTime>(o); }
}  // namespace ddm_adapters

}  // namespace Qvpf
