// Any text as a condition and as a constraint entry: parsing and every
// question asked of them must end without fault.
#include <cstdint>
#include <string>

#include "constraint/condition/target.h"
#include "constraint/rule/constraint.h"
#include "constraint/testing/fake_view.h"

// Results are dropped on purpose: a run fails only by crashing or by a sanitizer report, so no
// answer is compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Passing the length keeps zero bytes inside the text; an empty input gives an empty string.
  const std::string text(reinterpret_cast<const char*>(data), size);
  Qvpf::testing::FakeView view;
  Qvpf::testing::AddPapers(&view);
  view.features["OutputPaperSize"] = {{"SameAsPaperSize", "A4", "A3"}, "A4", {}, {}};
  view.SetOption("PaperSize", "A3");

  for (const char* feature : {"PaperSize", "OutputPaperSize"}) {
    auto t = Qvpf::CTarget::Create(feature, text, nullptr, &view);
    for (const char* option : {"A4", "SameAsPaperSize", "12.5", ""}) t->Matches(option);
    t->MatchesLength(u"abc");
    Qvpf::CstOptions list{"A4", "Letter"};
    t->ApplyTo(&list);
    std::string f, v;
    t->GetFirstSwitch(&f, &v);
  }

  // The fixed entry sits beside the fuzzed one, and front() below needs a list that is not empty.
  Qvpf::CConstraintsArray array(nullptr, &view, std::vector<std::string>{text, "LIST(PaperSize.A3,CHANGE,Duplex.Off)"});
  Qvpf::CWhyCstInfo why;
  const auto& c = array.GetConstraints().front();
  // The feature name comes from the parsed constraint, since a fixed name would seldom match what
  // the input spells.
  array.Evaluate(c->GetTriggerFeature(), "A4", &why);
  // A3 is both the view's PaperSize and the option named in the fixed entry.
  array.Evaluate("PaperSize", "A3", &why);
  Qvpf::CCstFeaturesInfo features;
  array.CollectFeatures(&features);
  Qvpf::CCstOptionsInfo options;
  array.CollectOptions(c->GetTriggerFeature(), &options);
  return 0;
}
