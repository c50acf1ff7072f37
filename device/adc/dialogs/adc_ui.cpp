#include "dialogs/adc_ui.h"

#include <cstring>
#include <utility>

#include "dialogs/adc_texts.h"
#include "velwin/gdi.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"
#include "velwin/text.h"

namespace adc {

namespace {

constexpr int kBoxChars = 511;

std::u16string Cut(std::u16string text, size_t chars) {
  if (text.size() > chars) text.resize(chars);
  return text;
}

}  // namespace

CUiTools::CUiTools(HMODULE module, LANGID language)
    : module_(module ? module : GetModuleHandleW(nullptr)), language_(language) {}

HRSRC CUiTools::FindResource(UINT id, LPCWSTR type) const {
  LPCWSTR name = MAKEINTRESOURCEW(id);
  if (HRSRC found = FindResourceExW(module_, type, name, language_)) return found;
  const WORD primary = MAKELANGID(PRIMARYLANGID(language_), SUBLANG_NEUTRAL);
  if (primary != language_)
    if (HRSRC found = FindResourceExW(module_, type, name, primary)) return found;
  return FindResourceW(module_, name, type);
}

int CUiTools::LoadString(UINT id, WCHAR* buffer, int count) const {
  if (!buffer || count < 1) return 0;
  buffer[0] = 0;
  HRSRC block = FindResource(id / 16 + 1, RT_STRING);
  if (!block) return 0;
  const auto* p = static_cast<const WCHAR*>(LockResource(LoadResource(module_, block)));
  const DWORD units = SizeofResource(module_, block) / sizeof(WCHAR);
  if (!p) return 0;
  DWORD at = 0;
  // Entries are a length and that many characters, sixteen to a block.
  for (UINT entry = 0; entry < id % 16; ++entry) {
    if (at >= units) return 0;
    at += 1 + p[at];
  }
  if (at >= units) return 0;
  const DWORD length = p[at];
  if (at + 1 + length > units) return 0;
  const int copied = int(std::min<DWORD>(length, DWORD(count - 1)));
  std::memcpy(buffer, p + at + 1, size_t(copied) * sizeof(WCHAR));
  buffer[copied] = 0;
  return copied;
}

int CUiTools::LoadString(UINT id, char* buffer, int count) const {
  if (!buffer || count < 1) return 0;
  buffer[0] = 0;
  WCHAR wide[kBoxChars + 1];
  int length = LoadString(id, wide, kBoxChars + 1);
  // The longest start of the text whose bytes fit.
  for (; length > 0; --length) {
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (bytes > 0 && bytes <= count - 1) {
      WideCharToMultiByte(CP_ACP, 0, wide, length, buffer, bytes, nullptr, nullptr);
      buffer[bytes] = 0;
      return bytes;
    }
  }
  return 0;
}

std::u16string CUiTools::String(UINT id) const {
  std::u16string text(1024, u'\0');
  text.resize(size_t(LoadString(id, text.data(), int(text.size()))));
  return text;
}

INT_PTR CUiTools::DialogBox(UINT id, HWND parent, DLGPROC proc, LPARAM object) const {
  HRSRC found = FindResource(id, RT_DIALOG);
  if (!found) return 0;
  const auto* t = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(module_, found)));
  if (!t) return 0;
  return DialogBoxIndirectParamW(module_, t, parent, proc, object);
}

void* CUiTools::CopyTemplate(UINT id) const {
  HRSRC found = FindResource(id, RT_DIALOG);
  if (!found) return nullptr;
  const void* t = LockResource(LoadResource(module_, found));
  const DWORD size = SizeofResource(module_, found);
  if (!t || !size) return nullptr;
  void* copy = HeapNew(size);
  if (copy) std::memcpy(copy, t, size);
  return copy;
}

int CUiTools::MessageBox(HWND parent, UINT text, UINT caption, UINT flags) const {
  const std::u16string body = Cut(String(text), kBoxChars);
  const std::u16string title = Cut(String(caption), kBoxChars);
  return MessageBoxW(parent, body.c_str(), title.c_str(), flags);
}

int CUiTools::MessageBox(HWND parent, UINT text, const char* argument, UINT caption, UINT flags) const {
  if (!argument) return 0;
  // The argument comes from the port or the network: it is put in place of
  // the one "%s" as text, never read as a format.
  std::u16string body = String(text);
  const int length = int(strnlen(argument, 1023));
  std::u16string value(size_t(length), u'\0');
  if (length) value.resize(size_t(std::max(0, MultiByteToWideChar(CP_ACP, 0, argument, length, value.data(), length))));
  if (const size_t at = body.find(u"%s"); at != std::u16string::npos) body.replace(at, 2, value);
  body = Cut(body, kBoxChars);
  const std::u16string title = Cut(String(caption), kBoxChars);
  return MessageBoxW(parent, body.c_str(), title.c_str(), flags);
}

INT_PTR CUiDialog::DoModal(CUiTools* tools, HWND parent) {
  tools_ = tools;
  return tools->DialogBox(id_, parent, DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CUiDialog::OnMessage(UINT, WPARAM, LPARAM) { return 0; }
INT_PTR CUiDialog::OnInitDialog(HWND) { return 0; }
INT_PTR CUiDialog::OnDestroy() { return 0; }
INT_PTR CUiDialog::OnNotify(int, NMHDR*) { return 0; }

INT_PTR CUiDialog::OnCommand(int id, HWND, int) {
  if (id == IDOK || id == IDCANCEL) {
    EndDialog(window_, id);
    return 1;
  }
  return 0;
}

INT_PTR CALLBACK CUiDialog::DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  CUiDialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<CUiDialog*>(lparam);
    SetWindowLongPtrW(window, DWLP_USER, lparam);
    self->window_ = window;
    if (INT_PTR handled = self->OnMessage(message, wparam, lparam)) return handled;
    return self->OnInitDialog(reinterpret_cast<HWND>(wparam));
  }
  self = reinterpret_cast<CUiDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!self) return 0;
  switch (message) {
    case WM_DESTROY: {
      INT_PTR handled = self->OnMessage(message, wparam, lparam);
      if (!handled) handled = self->OnDestroy();
      self->window_ = nullptr;
      return handled;
    }
    case WM_NOTIFY: {
      if (INT_PTR handled = self->OnMessage(message, wparam, lparam)) return handled;
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      return self->OnNotify(int(header->idFrom), header);
    }
    case WM_COMMAND:
      if (INT_PTR handled = self->OnMessage(message, wparam, lparam)) return handled;
      return self->OnCommand(LOWORD(wparam), reinterpret_cast<HWND>(lparam), HIWORD(wparam));
    default: return self->OnMessage(message, wparam, lparam);
  }
}

CUiWizPage::CUiWizPage(CUiWizard* wizard, UINT id, int position, UINT previous, UINT next, int title_id)
    : CUiDialog(id, wizard->Tools()),
      wizard_(wizard),
      position_(position),
      previous_(previous),
      next_(next),
      title_id_(title_id),
      title_points_(position == kPageMiddle ? 9 : 12) {}

CUiWizPage::~CUiWizPage() {
  if (title_font_) DeleteObject(title_font_);
  HeapDelete(template_);
}

HPROPSHEETPAGE CUiWizPage::CreatePage() {
  if (!template_) template_ = tools_->CopyTemplate(id_);
  if (!template_) return nullptr;
  page_.dwSize = PROPSHEETPAGEW_V1_SIZE;
  page_.dwFlags = PSP_DLGINDIRECT;
  page_.hInstance = tools_->Module();
  page_.pResource = static_cast<LPCDLGTEMPLATEW>(template_);
  page_.pfnDlgProc = PageDialogProc;
  page_.lParam = reinterpret_cast<LPARAM>(this);
  return CreatePropertySheetPageW(&page_);
}

INT_PTR CALLBACK CUiWizPage::PageDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_INITDIALOG) return DialogProc(window, message, wparam, lparam);
  auto* self = reinterpret_cast<CUiWizPage*>(reinterpret_cast<const PROPSHEETPAGEW*>(lparam)->lParam);
  SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
  self->window_ = window;
  self->SetTitleFont();
  if (INT_PTR handled = self->OnMessage(message, wparam, lparam)) return handled;
  return self->OnInitDialog(reinterpret_cast<HWND>(wparam));
}

void CUiWizPage::SetTitleFont() {
  HWND title = title_id_ ? Item(title_id_) : nullptr;
  if (!title) return;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
  LOGFONTW font = metrics.lfMessageFont;
  font.lfWeight = FW_BOLD;
  std::memcpy(font.lfFaceName, u"MS Shell Dlg", sizeof u"MS Shell Dlg");
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  font.lfHeight = -(dpi * title_points_ / 72);
  if (title_font_) DeleteObject(title_font_);
  title_font_ = CreateFontIndirectW(&font);
  if (title_font_) SendMessageW(title, WM_SETFONT, reinterpret_cast<WPARAM>(title_font_), TRUE);
}

INT_PTR CUiWizPage::OnNotify(int, NMHDR* header) {
  switch (header->code) {
    case PSN_SETACTIVE: {
      const DWORD buttons = position_ == kPageFirst    ? PSWIZB_NEXT
                            : position_ == kPageMiddle ? PSWIZB_BACK | PSWIZB_NEXT
                                                       : PSWIZB_BACK | PSWIZB_FINISH;
      wizard_->NameButtons(Sheet());
      PostMessageW(Sheet(), PSM_SETWIZBUTTONS, 0, LPARAM(buttons));
      return 1;
    }
    case PSN_WIZNEXT: wizard_->SetPageResult(window_, next_); return 1;
    case PSN_WIZBACK: wizard_->SetPageResult(window_, previous_); return 1;
    default: return 0;
  }
}

CUiWizard::CUiWizard(CUiTools* tools) : tools_(tools) {
  header_.dwSize = PROPSHEETHEADERW_V1_SIZE;
  header_.dwFlags = PSH_WIZARD;
  header_.hInstance = tools->Module();
}

CUiWizard::~CUiWizard() {
  // Handles no sheet took are still ours.
  for (HPROPSHEETPAGE handle : handles_) DestroyPropertySheetPage(handle);
  for (CUiWizPage* page : pages_) delete page;
}

bool CUiWizard::AddPage(CUiWizPage* page) {
  if (!page) return false;
  HPROPSHEETPAGE handle = pages_.size() < kMaxPages ? page->CreatePage() : nullptr;
  if (!handle) {
    delete page;
    return false;
  }
  pages_.push_back(page);
  handles_.push_back(handle);
  return true;
}

INT_PTR CUiWizard::DoModal(HWND parent, UINT start) {
  header_.hwndParent = parent;
  header_.nStartPage = start;
  header_.nPages = UINT(handles_.size());
  header_.phpage = handles_.data();
  // The sheet owns the page handles from here on.
  const INT_PTR result = PropertySheetW(&header_);
  if (result != -1) handles_.clear();
  return result;
}

void CUiWizard::SetIcon(UINT id) {
  header_.dwFlags |= PSH_USEICONID;
  header_.pszIcon = MAKEINTRESOURCEW(id);
}

void CUiWizard::SetPageResult(HWND page, UINT id) {
  CUiWizPage* target = FindPage(id);
  SetWindowLongPtrW(page, DWLP_MSGRESULT,
                    target ? LONG_PTR(reinterpret_cast<ULONG_PTR>(target->Template())) : LONG_PTR{0});
}

void CUiWizard::NameButtons(HWND sheet) const {
  static constexpr std::pair<int, UINT> kButtons[] = {
      {IDC_BACK, kTextBack}, {IDC_NEXT, kTextNext}, {IDC_FINISH, kTextFinish}, {IDCANCEL, kTextCancel}};
  for (const auto& [id, text] : kButtons) {
    const std::u16string name = tools_->String(text);
    HWND button = GetDlgItem(sheet, id);
    if (button && !name.empty()) SetWindowTextW(button, name.c_str());
  }
}

CUiWizPage* CUiWizard::FindPage(UINT id) {
  for (CUiWizPage* page : pages_)
    if (page->Id() == id) return page;
  return nullptr;
}

}  // namespace adc
