#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "msgbox/msgbox_internal.h"
#include "store/store.h"
#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/user.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::msgbox {
namespace {

constexpr size_t kMaxRecords = 1000;

std::mutex g_mutex;
std::function<int(const Record&)> g_policy;
std::function<bool(const Record&)> g_check_policy;
std::deque<Record> g_records;

// The buttons of a style in their order on the box; empty when invalid.
std::vector<int> Buttons(UINT type) {
  const UINT icon = type & MB_ICONMASK;
  if (icon > MB_ICONINFORMATION || (type & MB_DEFMASK) > MB_DEFBUTTON4) return {};
  switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
  }
}

void PrintIfAsked(const Record& record) {
  const char* env = std::getenv("VEL_MSGBOX_STDERR");
  if (!env || !*env || std::string_view(env) == "0") return;
  std::fprintf(stderr, "[message box 0x%x] %s: %s -> %d%s\n", record.type, ToUtf8(record.caption).c_str(),
               ToUtf8(record.text).c_str(), record.answer, record.checked ? " (don't show again)" : "");
}

// Asks the policies, fills in the record's answer and tick, and records the
// box. Returns 0 (last error set) when the style is invalid or the policy
// picks a button the box lacks.
int Show(Record& record, bool with_check) {
  const std::vector<int> buttons = Buttons(record.type);
  if (buttons.empty()) return Fail(ERROR_INVALID_MSGBOX_STYLE, 0);
  std::function<int(const Record&)> policy;
  std::function<bool(const Record&)> check_policy;
  {
    std::lock_guard lock(g_mutex);
    policy = g_policy;
    check_policy = g_check_policy;
  }
  // The box is modal: its owner's top-level window is disabled and the
  // focus leaves for the box while it is up, and both come back after.
  const HWND focus = GetFocus();
  const HWND owner = record.owner ? GetAncestor(record.owner, GA_ROOT) : nullptr;
  const bool disable_owner = owner && IsWindowEnabled(owner);
  if (disable_owner) EnableWindow(owner, FALSE);
  if (focus) SetFocus(nullptr);
  // Policies run unlocked: one may well show a box of its own.
  int answer = policy ? policy(record) : DefaultAnswer(record.type);
  if (disable_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (focus && IsWindow(focus)) SetFocus(focus);
  if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) answer = 0;
  record.answer = answer;
  if (with_check && answer != 0 && check_policy) record.checked = check_policy(record);
  PrintIfAsked(record);
  {
    std::lock_guard lock(g_mutex);
    if (g_records.size() == kMaxRecords) g_records.pop_front();
    g_records.push_back(record);
  }
  if (answer == 0) return Fail(ERROR_INVALID_PARAMETER, 0);
  return answer;
}

// The "don't show again" choices. They belong in the user's registry; until
// it exists they are kept in a table of their own, behind these two.
store::Db& ChoiceDb() {
  auto& db = store::Db::ForThread();
  db.EnsureSchema("msgbox_dont_show", "CREATE TABLE IF NOT EXISTS msgbox_dont_show(name TEXT PRIMARY KEY)");
  return db;
}

bool IsDontShowAgain(std::u16string_view value_name) {
  try {
    store::Statement query(ChoiceDb(), "SELECT 1 FROM msgbox_dont_show WHERE name = ?");
    query.Bind(1, ToUtf8(FoldCase(value_name)));
    return query.Step();
  } catch (const store::Error&) {
    return false;
  }
}

void SetDontShowAgain(std::u16string_view value_name) {
  try {
    store::Statement insert(ChoiceDb(), "INSERT OR IGNORE INTO msgbox_dont_show(name) VALUES(?)");
    insert.Bind(1, ToUtf8(FoldCase(value_name))).Run();
  } catch (const store::Error&) {
    // Not kept: the box simply comes again next time.
  }
}

Record MakeRecord(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Record record;
  record.owner = owner;
  record.text = WideView(text);
  record.caption = caption ? std::u16string(WideView(caption)) : u"Error";
  record.type = type;
  return record;
}

}  // namespace

void SetPolicy(std::function<int(const Record&)> policy) {
  std::lock_guard lock(g_mutex);
  g_policy = std::move(policy);
}

void SetCheckPolicy(std::function<bool(const Record&)> policy) {
  std::lock_guard lock(g_mutex);
  g_check_policy = std::move(policy);
}

bool Answered() {
  std::lock_guard lock(g_mutex);
  return static_cast<bool>(g_policy);
}

int DefaultAnswer(UINT type) {
  const std::vector<int> buttons = Buttons(type);
  if (buttons.empty()) return 0;
  const size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

std::vector<int> ButtonsOf(UINT type) { return Buttons(type); }

std::vector<Record> Records() {
  std::lock_guard lock(g_mutex);
  return {g_records.begin(), g_records.end()};
}

void ClearRecords() {
  std::lock_guard lock(g_mutex);
  g_records.clear();
}

}  // namespace velwin::msgbox

using namespace velwin;

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  msgbox::Record record = msgbox::MakeRecord(hWnd, lpText, lpCaption, uType);
  return msgbox::Show(record, false);
}

int WINAPI SHMessageBoxCheckW(HWND hwnd, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType, int iDefault,
                              LPCWSTR pszRegVal) {
  if (!pszRegVal || !*pszRegVal) return Fail(ERROR_INVALID_PARAMETER, -1);
  if (msgbox::IsDontShowAgain(WideView(pszRegVal))) return iDefault;
  msgbox::Record record = msgbox::MakeRecord(hwnd, pszText, pszCaption, uType);
  record.check_value = WideView(pszRegVal);
  const int answer = msgbox::Show(record, true);
  if (answer == 0) return -1;
  if (record.checked && answer != IDCANCEL) msgbox::SetDontShowAgain(WideView(pszRegVal));
  return answer;
}
