// The forms database: built-in forms come from the table in code and cannot
// change; user forms (machine-wide) and printer forms (tied to one printer)
// are rows of the machine database. Names are unique among all of them,
// without regard to case.
//
// As on Windows, each form that is not built in is also a REG_BINARY value
// of the registry's forms key, named by the form: drivers tell whether the
// forms changed from that key's last-write time alone.
#include "forms/builtin_forms.h"
#include "spooler/spooler_internal.h"

namespace velwin::spooler {

namespace {

struct Form {
  int64_t id = 0;  // 0 for a built-in form
  std::u16string name;
  DWORD flags = FORM_BUILTIN;
  SIZEL size{};
  RECTL area{};
};

// The forms a handle sees, in enumeration order: the built-in forms by paper
// number, then the others as they were added. A printer handle sees the
// printer forms of its own printer; the server handle sees all.
std::vector<Form> VisibleForms(const PrinterHandle& handle) {
  std::vector<Form> forms;
  for (const auto& builtin : BuiltinForms()) {
    Form form;
    form.name = builtin.name;
    form.size = {builtin.width, builtin.length};
    form.area = {0, 0, builtin.width, builtin.length};
    forms.push_back(std::move(form));
  }
  store::Statement q(HandleDatabase(handle),
                     "SELECT id, name, flags, cx, cy, area_left, area_top, area_right, area_bottom FROM spl_forms "
                     "WHERE printer_id IS NULL OR ?1 = 0 OR printer_id = ?1 ORDER BY id");
  q.Bind(1, handle.server ? 0 : handle.printer_id);
  while (q.Step()) {
    Form form;
    form.id = q.Int(0);
    form.name = ToUtf16(q.Text(1));
    form.flags = static_cast<DWORD>(q.Int(2));
    form.size = {static_cast<LONG>(q.Int(3)), static_cast<LONG>(q.Int(4))};
    form.area = {static_cast<LONG>(q.Int(5)), static_cast<LONG>(q.Int(6)), static_cast<LONG>(q.Int(7)),
                 static_cast<LONG>(q.Int(8))};
    forms.push_back(std::move(form));
  }
  return forms;
}

const Form* FindForm(const std::vector<Form>& forms, std::u16string_view name) {
  for (const auto& form : forms)
    if (EqualNoCase(form.name, name)) return &form;
  return nullptr;
}

// Whether any form of the machine, seen by this handle or not, has the name.
bool NameTaken(std::u16string_view name, int64_t except_id) {
  for (const auto& builtin : BuiltinForms())
    if (EqualNoCase(builtin.name, name)) return true;
  store::Statement q(Database(), "SELECT id FROM spl_forms WHERE name_fold = ?");
  q.Bind(1, Fold(name));
  return q.Step() && q.Int(0) != except_id;
}

bool ValidSize(const FORM_INFO_1W& info) {
  const auto& a = info.ImageableArea;
  return info.Size.cx > 0 && info.Size.cy > 0 && a.left >= 0 && a.top >= 0 && a.right > a.left &&
         a.bottom > a.top && a.right <= info.Size.cx && a.bottom <= info.Size.cy;
}

void FillForm(const Form& form, Packer& packer, BYTE* at) {
  auto* info = reinterpret_cast<FORM_INFO_1W*>(at);
  info->Flags = form.flags;
  info->pName = packer.String(form.name);
  info->Size = form.size;
  info->ImageableArea = form.area;
}

// A form's value in the forms key: its size and imageable area as six
// LONGs, then its flags.
void WriteFormValue(store::Db& db, std::u16string_view name, const FORM_INFO_1W& info, DWORD flags) {
  const LONG fields[] = {info.Size.cx,
                         info.Size.cy,
                         info.ImageableArea.left,
                         info.ImageableArea.top,
                         info.ImageableArea.right,
                         info.ImageableArea.bottom,
                         static_cast<LONG>(flags)};
  uint8_t bytes[sizeof fields];
  std::memcpy(bytes, fields, sizeof fields);
  registry::SetValue(db, registry::CreateMachineKey(db, FormsKeyLevels()), name, REG_BINARY, bytes);
}

void DeleteFormValue(store::Db& db, std::u16string_view name) {
  if (const int64_t key = registry::FindMachineKey(db, FormsKeyLevels())) registry::DeleteValue(db, key, name);
}

// The handle of a forms call, checked; null with the last error set.
std::shared_ptr<PrinterHandle> FormsHandle(HANDLE h, bool change) {
  auto handle = FindPrinterHandle(h);
  if (!handle) return nullptr;
  // A server's forms are read from the server and changed only there.
  if (change && handle->remote()) return Fail(ERROR_NOT_SUPPORTED, nullptr);
  if (change && !handle->admin) return Fail(ERROR_ACCESS_DENIED, nullptr);
  if (!handle->server && PrinterName(HandleDatabase(*handle), handle->printer_id).empty())
    return Fail(ERROR_PRINTER_DELETED, nullptr);
  return handle;
}

}  // namespace

void DeletePrinterForms(store::Db& db, int64_t printer_id) {
  store::Statement q(db, "SELECT name FROM spl_forms WHERE printer_id = ?");
  q.Bind(1, printer_id);
  while (q.Step()) DeleteFormValue(db, ToUtf16(q.Text(0)));
  store::Statement(db, "DELETE FROM spl_forms WHERE printer_id = ?").Bind(1, printer_id).Run();
}

}  // namespace velwin::spooler

using namespace velwin;
using namespace velwin::spooler;

BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  return Guarded(FALSE, [&]() -> BOOL {
    auto handle = FormsHandle(hPrinter, true);
    if (!handle) return FALSE;
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
    if (!pForm) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto* info = reinterpret_cast<const FORM_INFO_1W*>(pForm);
    const auto name = WideView(info->pName);
    if (name.empty() || name.size() > kMaxFormNameLength) return Fail(ERROR_INVALID_FORM_NAME, FALSE);
    // Built-in forms are the system's; a printer form needs its printer.
    if (info->Flags != FORM_USER && (info->Flags != FORM_PRINTER || handle->server))
      return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (!ValidSize(*info)) return Fail(ERROR_INVALID_FORM_SIZE, FALSE);
    auto& db = Database();
    store::Transaction tx(db);
    if (NameTaken(name, 0)) return Fail(ERROR_FILE_EXISTS, FALSE);
    store::Statement insert(db,
                            "INSERT INTO spl_forms(name, name_fold, flags, printer_id, cx, cy, area_left, area_top, "
                            "area_right, area_bottom) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, ToUtf8(name)).Bind(2, Fold(name)).Bind(3, int64_t{info->Flags});
    if (info->Flags == FORM_PRINTER) insert.Bind(4, handle->printer_id); else insert.BindNull(4);
    insert.Bind(5, int64_t{info->Size.cx}).Bind(6, int64_t{info->Size.cy});
    insert.Bind(7, int64_t{info->ImageableArea.left}).Bind(8, int64_t{info->ImageableArea.top});
    insert.Bind(9, int64_t{info->ImageableArea.right}).Bind(10, int64_t{info->ImageableArea.bottom}).Run();
    WriteFormValue(db, name, *info, info->Flags);
    tx.Commit();
    return TRUE;
  });
}

BOOL WINAPI SetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm) {
  return Guarded(FALSE, [&]() -> BOOL {
    auto handle = FormsHandle(hPrinter, true);
    if (!handle) return FALSE;
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
    if (!pForm || !pFormName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto* info = reinterpret_cast<const FORM_INFO_1W*>(pForm);
    auto& db = Database();
    store::Transaction tx(db);
    const auto forms = VisibleForms(*handle);
    const Form* form = FindForm(forms, WideView(pFormName));
    if (!form) return Fail(ERROR_INVALID_FORM_NAME, FALSE);
    if (form->flags == FORM_BUILTIN) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (!ValidSize(*info)) return Fail(ERROR_INVALID_FORM_SIZE, FALSE);
    // The structure's name renames the form; the kind stays.
    std::u16string name = info->pName ? std::u16string(WideView(info->pName)) : form->name;
    if (name.empty() || name.size() > kMaxFormNameLength) return Fail(ERROR_INVALID_FORM_NAME, FALSE);
    if (NameTaken(name, form->id)) return Fail(ERROR_FILE_EXISTS, FALSE);
    store::Statement update(db,
                            "UPDATE spl_forms SET name = ?, name_fold = ?, cx = ?, cy = ?, area_left = ?, "
                            "area_top = ?, area_right = ?, area_bottom = ? WHERE id = ?");
    update.Bind(1, ToUtf8(name)).Bind(2, Fold(name));
    update.Bind(3, int64_t{info->Size.cx}).Bind(4, int64_t{info->Size.cy});
    update.Bind(5, int64_t{info->ImageableArea.left}).Bind(6, int64_t{info->ImageableArea.top});
    update.Bind(7, int64_t{info->ImageableArea.right}).Bind(8, int64_t{info->ImageableArea.bottom});
    update.Bind(9, form->id).Run();
    if (name != form->name) DeleteFormValue(db, form->name);
    WriteFormValue(db, name, *info, form->flags);
    tx.Commit();
    return TRUE;
  });
}

BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPCWSTR pFormName) {
  return Guarded(FALSE, [&]() -> BOOL {
    auto handle = FormsHandle(hPrinter, true);
    if (!handle) return FALSE;
    if (!pFormName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    auto& db = Database();
    store::Transaction tx(db);
    const auto forms = VisibleForms(*handle);
    const Form* form = FindForm(forms, WideView(pFormName));
    if (!form) return Fail(ERROR_INVALID_FORM_NAME, FALSE);
    if (form->flags == FORM_BUILTIN) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    store::Statement erase(db, "DELETE FROM spl_forms WHERE id = ?");
    erase.Bind(1, form->id).Run();
    DeleteFormValue(db, form->name);
    tx.Commit();
    return TRUE;
  });
}

BOOL WINAPI GetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded) {
  return Guarded(FALSE, [&]() -> BOOL {
    auto handle = FormsHandle(hPrinter, false);
    if (!handle) return FALSE;
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
    if (!pFormName || !pcbNeeded) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto forms = VisibleForms(*handle);
    const Form* form = FindForm(forms, WideView(pFormName));
    if (!form) return Fail(ERROR_INVALID_FORM_NAME, FALSE);
    return PackResult(sizeof(FORM_INFO_1W), pForm, cbBuf, pcbNeeded,
                      [&](Packer& packer, BYTE* at) { FillForm(*form, packer, at); });
  });
}

BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded,
                       LPDWORD pcReturned) {
  return Guarded(FALSE, [&]() -> BOOL {
    auto handle = FormsHandle(hPrinter, false);
    if (!handle) return FALSE;
    if (!pcbNeeded || !pcReturned) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    *pcReturned = 0;
    if (Level != 1) return Fail(ERROR_INVALID_LEVEL, FALSE);
    const auto forms = VisibleForms(*handle);
    const size_t fixed = sizeof(FORM_INFO_1W);
    const BOOL ok = PackResult(fixed * forms.size(), pForm, cbBuf, pcbNeeded, [&](Packer& packer, BYTE* at) {
      for (size_t i = 0; i < forms.size(); ++i) FillForm(forms[i], packer, at + i * fixed);
    });
    if (ok) *pcReturned = static_cast<DWORD>(forms.size());
    return ok;
  });
}
