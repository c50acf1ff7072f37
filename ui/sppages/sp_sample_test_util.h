/*
 * Test fixture that fills the list model belonging to the sample data manager and sums up its
 * contents for comparison. The helpers append straight to the element list of one shared model, so
 * elements pile up in call order within a test.
 */
#pragma once
// The sample model with its special-pages settings, and helpers that put
// elements into the list model of its data manager.
#include <gtest/gtest.h>

#include <string>

#include "model/testing/sample_model.h"
#include "sp_list_model.h"

namespace Qvpf::testing {

class SpecialPagesSample : public SampleModelTest {
 protected:
  void TearDown() override {
    // The instances are looked up by the data_ pointer, so they are released before the base class
    // tears down.
    CSP_ListViewDisplayInfo::ReleaseInstances(data_.get());
    SampleModelTest::TearDown();
  }
  CSP_ListViewDisplayInfo& Model() { return *CSP_ListViewDisplayInfo::GetInstance(data_.get(), 0); }
  void SetAll(std::initializer_list<std::pair<const char*, const char*>> settings) {
    for (const auto& [feature, option] : settings) Set(feature, option);
  }
  // Appends n exceptions of single pages from page first on, of one paper.
  void AppendExceptions(int first, int n, const char* size) {
    // With first 5 and n 3 this adds the ranges 5-5, 6-6 and 7-7; an n of zero adds nothing.
    for (int i = 0; i < n; ++i)
      Model().Elements().push_back(std::make_unique<CSP_ExceptionElement>(size, "White", "Plain", "Millimeter", 0,
                                                                          0, 0, "None", first + i, first + i));
  }
  void AppendInserts(int first, int n) {
    for (int i = 0; i < n; ++i)
      Model().Elements().push_back(std::make_unique<CSP_InsertElement>("After", "A4", "White", "Plain", "Off",
                                                                       "Millimeter", 1, first + i, 0, 0, 0));
  }
  int Count(int kind) {
    int n = 0;
    // The comparison counts as 1 or 0.
    for (const auto& e : Model().Elements()) n += e->GetKind() == kind;
    return n;
  }
  // Joins the elements in list order with single spaces, for example "F i3 A4:5-5 B".
  std::string Pages() {
    std::string text;
    for (const auto& e : Model().Elements()) {
      if (!text.empty()) text += " ";
      switch (e->GetKind()) {
        case kSPFrontCover: text += "F"; break;
        case kSPBackCover: text += "B"; break;
        case kSPInsert: text += "i" + std::to_string(e->GetPage()); break;
        default:
          text += e->GetPaperSize() + ":" + std::to_string(e->GetFirstPage()) + "-" + std::to_string(e->GetLastPage());
      }
    }
    return text;
  }
};

}  // namespace Qvpf::testing
