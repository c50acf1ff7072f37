#pragma once
// The sample model with layout items of a test merged, and a shown dialog
// whose items carry the ids those layout items name: what hosts and
// controls are tested on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialog/dialog_test_util.h"
#include "model/testing/sample_model.h"
#include "system_ui_info.h"
#include "velwin/paint.h"
#include "velwin/window_pos.h"

namespace Qvpf::testing {

// The pixel (0xRRGGBB) at a point of a window's client area in the
// picture of its top-level window.
inline uint32_t ClientPixel(HWND window, int x, int y) {
  HWND root = GetAncestor(window, GA_ROOT);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  if (!velwin::paint::SnapshotPixels(root, &w, &h, &px)) return 0xFFFFFFFFu;
  POINT at{x, y};
  ClientToScreen(window, &at);
  RECT frame{};
  GetWindowRect(root, &frame);
  const int col = at.x - frame.left, row = at.y - frame.top;
  if (col < 0 || row < 0 || col >= w || row >= h) return 0xFFFFFFFFu;
  return px[size_t(row) * size_t(w) + size_t(col)] & 0xFFFFFFu;
}

// A page template holding one drop-down list, id 1001.
inline std::vector<BYTE> OneComboPageTemplate() {
  velwin::testing::DialogLayout t;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 150;
  t.cy = 60;
  velwin::testing::ItemLayout combo;
  combo.style = WS_VISIBLE | WS_TABSTOP | 0x0003u;
  combo.atom = 0x0085;
  combo.id = 1001;
  combo.cx = 80;
  combo.cy = 60;
  t.items.push_back(combo);
  return velwin::testing::WriteTemplate(t);
}

class SampleDialogTest : public SampleModelTest {
 protected:
  // items: (dialog id, class atom: 0x0081 edit, 0x0082 static, 0x0085 combo box).
  void Open(const std::string& layout, const std::vector<std::pair<DWORD, WORD>>& items) {
    Build(false, layout);
    velwin::testing::DialogLayout t;
    t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    t.cx = 200;
    t.cy = 100;
    for (const auto& [id, atom] : items) {
      velwin::testing::ItemLayout item;
      item.style = WS_VISIBLE | (atom == 0x0082 ? 0u : WS_TABSTOP) | (atom == 0x0085 ? 0x0003u /* drop-down list */ : 0u);
      item.atom = atom;
      item.id = id;
      item.y = short((id % 100) * 12);
      item.cx = 80;
      t.items.push_back(item);
    }
    bytes_ = velwin::testing::WriteTemplate(t);
    dialog_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr,
                                         [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(dialog_, nullptr);
    parameters_.cbSize = sizeof parameters_;
    parameters_.hPrinter = *printer_;
  }
  // The model with the test's layout items, and the sheet's printer, for
  // tests that make their own windows.
  void BuildSheet(const std::string& layout) {
    Build(false, layout);
    parameters_.cbSize = sizeof parameters_;
    parameters_.hPrinter = *printer_;
  }
  // The feature's current option; empty when it cannot be read.
  std::string Current(const char* feature) {
    std::string value;
    data_->GetOption(feature, &value);
    return value;
  }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
    SampleModelTest::TearDown();
  }

  std::vector<BYTE> bytes_;
  HWND dialog_ = nullptr;
  OEMUIPSPARAM parameters_{};
  // A document sheet whose user may change settings.
  CSystemUIInfo sheet_{nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties};
};

}  // namespace Qvpf::testing
