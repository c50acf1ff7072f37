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

namespace Qvpf::testing {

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
