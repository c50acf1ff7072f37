#pragma once
// The forms database of the driver: the spooler's forms of the print server
// (common forms, seen by every user) and the user's own forms in the
// registry (local forms), served as one list by one process-wide object.
#include <memory>
#include <string>
#include <vector>

#include "description/forms/form_entry.h"
#include "description/userreg/current_user_reg.h"
#include "velwin/forms.h"

namespace Qvpf {

class CDeviceDescription_PlugIn;
class IDataMgr;
class IDeviceModelMgr;

// The spooler's forms calls for one printer handle, at level 1.
class CFormDBAccess {
 public:
  explicit CFormDBAccess(HANDLE printer) : printer_(printer) {}
  virtual BOOL AddFormW(FORM_INFO_1W* form);
  virtual BOOL DeleteFormW(LPCWSTR name);
  virtual BOOL EnumFormsW(BYTE* buffer, DWORD size, DWORD* needed, DWORD* returned);
  virtual BOOL SetFormW(LPCWSTR name, FORM_INFO_1W* form);
  virtual BOOL GetFormW(LPCWSTR name, BYTE* buffer, DWORD size, DWORD* needed);
  virtual void SetPrinter(HANDLE printer) { printer_ = printer; }
  // Owned through this type by the common set; tests put accessors of
  // their own in its place.
  virtual ~CFormDBAccess() = default;

 private:
  HANDLE printer_;
};

// One set of forms.
class CAbstractForm {
 public:
  CAbstractForm(HANDLE printer, DWORD maxCount, std::u16string decimal, DWORD kind,
                CDeviceDescription_PlugIn* description);
  CAbstractForm(const CAbstractForm&) = delete;
  CAbstractForm& operator=(const CAbstractForm&) = delete;
  virtual ~CAbstractForm() = default;

  virtual bool Add(const FormEntry& entry) = 0;
  virtual bool Update(const FormEntry& entry) = 0;
  virtual bool Delete(const FormEntry& entry) = 0;
  virtual bool FindByName(const std::u16string& name, FormEntry* out);
  virtual bool FindByKey(const std::string& keyword, FormEntry* out);
  virtual bool AppendRecords(std::vector<FormEntry>* list, bool others);
  virtual bool IsKind(const FormEntry& entry) { return kind_ == entry.kind; }
  virtual bool Load() = 0;
  virtual bool GetFlagsByName(const std::u16string& name, DWORD kind, DWORD* out) = 0;
  virtual bool CanChange(const FormEntry& entry, DWORD purpose) = 0;
  virtual void SetPrinter(HANDLE printer) { printer_ = printer; }
  virtual void SetDecimalText(const std::u16string& decimal) { decimal_ = decimal; }
  virtual const std::vector<FormEntry>& GetRecords(bool others);
  virtual void ReplaceRecords(const std::vector<FormEntry>& list) { records_ = list; }
  virtual std::string MakeKey(DWORD number) = 0;
  virtual DWORD GetMaxCount() { return maxCount_; }
  virtual std::u16string GetDecimalText() { return decimal_; }

 protected:
  std::u16string MakeLabel(const FormEntry& entry) const;

  std::vector<FormEntry> records_;
  HANDLE printer_;  // not owned
  std::u16string decimal_;
  DWORD kind_;
  DWORD maxCount_;
  // Where the labels' texts are: the description's folder and string
  // libraries, as they were when the set was made.
  std::u16string textFolder_;
  std::u16string textLibraries_;
};

class CFormCommon : public CAbstractForm {
 public:
  static constexpr size_t kDriverFormNames = 20;

  CFormCommon(HANDLE printer, DWORD maxCount, std::u16string decimal, CDeviceDescription_PlugIn* description,
              std::unique_ptr<CFormDBAccess> access);

  bool Add(const FormEntry& entry) override;
  bool Update(const FormEntry& entry) override;
  bool Delete(const FormEntry& entry) override;
  bool Load() override;
  bool GetFlagsByName(const std::u16string& name, DWORD kind, DWORD* out) override;
  bool CanChange(const FormEntry& entry, DWORD purpose) override;
  void SetPrinter(HANDLE printer) override;
  const std::vector<FormEntry>& GetRecords(bool others) override { return others ? others_ : records_; }
  std::string MakeKey(DWORD number) override { return "QVC_" + std::to_string(number); }

 private:
  bool IsDriverFormName(std::u16string_view name) const;
  // The spooler's forms; false when there are none to read.
  bool Enumerate(std::vector<BYTE>* buffer, DWORD* count);

  std::vector<FormEntry> others_;
  std::unique_ptr<CFormDBAccess> access_;
  std::vector<std::u16string> driverFormNames_;
};

class CFormLocal : public CAbstractForm {
 public:
  CFormLocal(HANDLE printer, DWORD maxCount, std::u16string decimal, CDeviceDescription_PlugIn* description,
             std::u16string keyPath);

  bool Add(const FormEntry& entry) override;
  bool Update(const FormEntry& entry) override { return Add(entry); }
  bool Delete(const FormEntry& entry) override;
  bool Load() override;
  bool GetFlagsByName(const std::u16string& name, DWORD kind, DWORD* out) override;
  bool CanChange(const FormEntry&, DWORD) override { return true; }
  std::string MakeKey(DWORD number) override { return "QVL_" + std::to_string(number); }

 private:
  std::unique_ptr<CCurrentUserRegAccess> registry_;
  std::u16string keyPath_;
};

class CForm {
 public:
  // Access levels of the spooler's forms database.
  enum : DWORD { kAccessReadOnly = 1, kAccessAddDelete = 2, kAccessFull = 3 };

  // The process's instance, made on the first call and bound to that
  // call's printer and description; every call rebinds the printer.
  static CForm* GetInstance(IDeviceModelMgr* manager);
  // Takes the process's instance down (process exit).
  static void ReleaseInstance();

  CForm() = default;
  CForm(const CForm&) = delete;
  CForm& operator=(const CForm&) = delete;
  virtual ~CForm();

  virtual bool AddForm(const FormEntry& entry);
  virtual bool UpdateForm(const FormEntry& entry);
  virtual bool DeleteForm(const FormEntry& entry);
  virtual bool ReloadAll();
  virtual bool FindFormByName(const std::u16string& name, DWORD kind, FormEntry* out);
  virtual bool FindFormByKey(const std::string& keyword, FormEntry* out);
  // Flag 2 the common forms (their other forms when `others`), flag 1 the
  // local forms.
  virtual bool GetForms(std::vector<FormEntry>* list, DWORD flags, bool others);
  virtual bool GetFormFlags(const std::u16string& name, DWORD kind, DWORD* out);
  virtual bool CanChangeForm(const FormEntry& entry, DWORD purpose);
  virtual DWORD GetDbAccessLevel();
  virtual DWORD GetLocalFormCount();
  virtual DWORD GetCommonFormCount();
  virtual DWORD GetMaxLocalForms(IDataMgr* data);
  virtual DWORD GetMaxCommonForms(IDataMgr* data);
  virtual bool Initialize(IDeviceModelMgr* manager);

 protected:
  virtual std::unique_ptr<CFormDBAccess> MakeDbAccess(HANDLE printer);

 private:
  CAbstractForm* SetOfKind(DWORD kind);
  DWORD Probe();

  std::vector<std::unique_ptr<CAbstractForm>> sets_;
  DWORD accessLevel_ = 0;
};

}  // namespace Qvpf
