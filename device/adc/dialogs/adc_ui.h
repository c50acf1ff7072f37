#pragma once
// The library's small window framework over the dialog manager and
// property sheets: its resources in the UI language, dialogs whose
// messages go to an object, and wizards of pages made from private copies
// of their templates.
#include <string>
#include <vector>

#include "adc_library.h"
#include "velwin/dialog.h"
#include "velwin/prsht.h"
#include "velwin/win_types.h"

namespace adc {

class CUiTools {
 public:
  // A null module stands for the process module.
  CUiTools(HMODULE module, LANGID language);
  virtual ~CUiTools() = default;

  LANGID Language() const { return language_; }
  void SetLanguage(LANGID language) { language_ = language; }
  HMODULE Module() const { return module_; }

  // The resource in the UI language, else in its primary language, else as
  // the system chooses it.
  HRSRC FindResource(UINT id, LPCWSTR type) const;
  // At most count - 1 characters and a terminator; the length, 0 for a
  // missing string or a bad buffer.
  int LoadString(UINT id, WCHAR* buffer, int count) const;
  // The 8-bit form: at most 511 characters of the string in the ANSI code
  // page, cut to count - 1 bytes without splitting a character; the bytes
  // written before the terminator.
  int LoadString(UINT id, char* buffer, int count) const;
  // The whole string (a missing one is empty).
  std::u16string String(UINT id) const;
  // 0 when the template is missing in every language.
  INT_PTR DialogBox(UINT id, HWND parent, DLGPROC proc, LPARAM object) const;
  // The template copied to the library's heap (HeapDelete frees it); null
  // when it is missing.
  void* CopyTemplate(UINT id) const;
  int MessageBox(HWND parent, UINT text, UINT caption, UINT flags) const;
  // The text's one "%s" filled with the argument (system code page), the
  // result cut at 511 characters; 0 without a box for a null argument.
  int MessageBox(HWND parent, UINT text, const char* argument, UINT caption, UINT flags) const;

 private:
  HMODULE module_;
  LANGID language_;
};

class CUiDialog : public HeapObject {
 public:
  CUiDialog(UINT id, CUiTools* tools) : id_(id), tools_(tools) {}
  virtual ~CUiDialog() = default;
  CUiDialog(const CUiDialog&) = delete;
  CUiDialog& operator=(const CUiDialog&) = delete;

  virtual INT_PTR DoModal(CUiTools* tools, HWND parent);
  virtual INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  virtual INT_PTR OnInitDialog(HWND focus);
  virtual INT_PTR OnDestroy();
  virtual INT_PTR OnCommand(int id, HWND control, int code);
  virtual INT_PTR OnNotify(int id, NMHDR* header);

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  UINT Id() const { return id_; }
  HWND Window() const { return window_; }
  CUiTools* Tools() const { return tools_; }

 protected:
  HWND Item(int id) const { return GetDlgItem(window_, id); }

  UINT id_;
  CUiTools* tools_;
  HWND window_ = nullptr;
  friend class CUiWizPage;
};

class CUiWizard;

enum PagePosition : int { kPageFirst = 0, kPageMiddle = 1, kPageLast = 2 };

class CUiWizPage : public CUiDialog {
 public:
  CUiWizPage(CUiWizard* wizard, UINT id, int position, UINT previous, UINT next, int title_id);
  ~CUiWizPage() override;

  INT_PTR OnNotify(int id, NMHDR* header) override;
  virtual HPROPSHEETPAGE CreatePage();

  static INT_PTR CALLBACK PageDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  const void* Template() const { return template_; }

 protected:
  void SetTitleFont();
  // The sheet the page lies on.
  HWND Sheet() const { return GetParent(window_); }

  CUiWizard* wizard_;
  PROPSHEETPAGEW page_{};
  void* template_ = nullptr;
  int position_;
  UINT previous_;
  UINT next_;
  int title_id_;
  int title_points_;
  HFONT title_font_ = nullptr;
};

class CUiWizard {
 public:
  explicit CUiWizard(CUiTools* tools);
  virtual ~CUiWizard();
  CUiWizard(const CUiWizard&) = delete;
  CUiWizard& operator=(const CUiWizard&) = delete;

  // Takes the page over; false (the page deleted) when it cannot be made
  // or the wizard is full.
  virtual bool AddPage(CUiWizPage* page);
  virtual INT_PTR DoModal(HWND parent, UINT start);
  virtual void SetIcon(UINT id);
  // The page with that dialog id becomes the step's answer of `page`.
  virtual void SetPageResult(HWND page, UINT id);
  virtual CUiWizPage* FindPage(UINT id);

  CUiTools* Tools() const { return tools_; }
  // The sheet's Back, Next, Finish and Cancel in the UI language; those
  // the string table lacks keep the sheet's own.
  void NameButtons(HWND sheet) const;

 protected:
  static constexpr size_t kMaxPages = 100;
  CUiTools* tools_;
  PROPSHEETHEADERW header_{};
  std::vector<CUiWizPage*> pages_;
  std::vector<HPROPSHEETPAGE> handles_;
};

}  // namespace adc
