/*
 * Runs the constraint handler on rules given as text over an in-memory view, without a device
 * description. The fixture builds a handler with no rules, gives it the view and only then adds
 * arrays, since rules keep the view they were made with. The tests cover how demanded changes are
 * followed and limited in depth, the order of forced and normal rules, the cached feature actions
 * and the meaning of the result codes.
 */
#include "constraint/handler/cst_handler.h"

#include <gtest/gtest.h>

#include "constraint/testing/fake_view.h"

namespace Qvpf {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// handler_ owns the view; view_ only points into it so that tests can edit settings, and it has to
// be set again whenever the handler is replaced.
class HandlerTest : public ::testing::Test {
 protected:
  HandlerTest() { Reset(); }
  // A handler without rules over the sample settings.
  void Reset() {
    auto view = std::make_unique<testing::FakeView>();
    view_ = view.get();
    testing::AddPapers(view_);
    for (const char* f : {"A", "B", "C", "D"}) view_->features[f] = {{"0", "1", "2", "x", "y"}, "0", {}, {}};
    view_->features["Duplex"] = {{"Off", "On"}, "Off", {}, {}};
    // Transparency is the committed option, which the block with two rules in the resolution table
    // and the cached DIMOUT test both start from.
    view_->features["MediaType"] = {{"Plain", "Transparency"}, "Transparency", {}, {}};
    handler_ = CCstHandler::Create(nullptr, nullptr);
    handler_->SetView(std::move(view));
  }
  // Returns the solutions even when the change fails, because a refused change can still leave
  // some. It also checks after every call that no tentative option is left in the view.
  Pairs Change(const std::string& feature, const std::string& option, bool* ok) {
    CFinalSolutionsInfo final;
    *ok = handler_->ChangeOption(0, 0, feature, option, &final);
    Pairs out;
    for (const auto& s : final.GetSolutions()) out.emplace_back(s->feature, s->option);
    EXPECT_TRUE(handler_->GetCstDMM()->GetOptions().empty());
    return out;
  }
  testing::FakeView* view_;
  std::unique_ptr<CCstHandler> handler_;
};

// SHOW is allowed but is not a change code, so its B.1 is not followed. In the case that never
// settles, A.1, B.1, A.2 and B.2 demand each other in a ring; each demand differs from the option
// in place, so only the depth limit ends it. The rule that moves A to A.2 fails the request yet
// reports A.2 as a solution.
TEST_F(HandlerTest, ResolutionOfChanges) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> rules;
    std::vector<std::vector<std::string>> forced;
    const char* feature;
    const char* option;
    bool ok;
    Pairs solutions;
  } cases[] = {
      {"no rule", {}, {}, "A", "1", true, {{"A", "1"}}},
      {"chain sorted by name", {{"LIST(D.1,CHANGE,B.x)"}, {"LIST(B.x,SILENTCHANGE,C.y)"}}, {}, "D", "1", true,
       {{"B", "x"}, {"C", "y"}, {"D", "1"}}},
      {"refused", {{"LIST(A.1,NOTALLOW,NONE)"}}, {}, "A", "1", false, {}},
      {"refused down the chain", {{"LIST(A.1,CHANGE,B.1)"}, {"LIST(B.1,HIDE,NONE)"}}, {}, "A", "1", false, {}},
      {"shown is taken", {{"LIST(A.1,SHOW,B.1)"}}, {}, "A", "1", true, {{"A", "1"}}},
      {"rules that never settle",
       {{"LIST(A.1,CHANGE,B.1)"}, {"LIST(B.1,CHANGE,A.2)"}, {"LIST(A.2,CHANGE,B.2)"}, {"LIST(B.2,CHANGE,A.1)"}},
       {}, "A", "1", false, {}},
      {"a rule that moves the requested feature", {{"LIST(A.1,CHANGE,A.2)"}}, {}, "A", "1", false, {{"A", "2"}}},
      {"forced pass adds its changes", {}, {{"LIST(A.1,SILENTCHANGE,C.2)"}}, "A", "1", true, {{"A", "1"}, {"C", "2"}}},
      {"block condition holds", {{"LIST(Duplex.On,CHANGE,MediaType.Plain,M)", "LIST(MediaType.Transparency,NOTALLOW,NONE,M)"}},
       {}, "Duplex", "On", true, {{"Duplex", "On"}, {"MediaType", "Plain"}}},
  };
  for (const auto& c : cases) {
    // Each case needs a new handler, or the rules of earlier cases would still apply.
    Reset();
    for (const auto& r : c.rules) handler_->AddArray(r, false);
    for (const auto& r : c.forced) handler_->AddArray(r, true);
    bool ok = false;
    EXPECT_EQ(Change(c.feature, c.option, &ok), c.solutions) << c.name;
    EXPECT_EQ(ok, c.ok) << c.name;
  }
}

TEST_F(HandlerTest, DepthLimitIsTwentyLevels) {
  // A chain of n demanded changes: F0.1 -> F1.1 -> ... -> Fn.1.
  auto chain = [&](int n) {
    handler_ = CCstHandler::Create(nullptr, nullptr);
    auto view = std::make_unique<testing::FakeView>();
    view_ = view.get();
    // The view goes in before the rules below, which take its address when they are added.
    handler_->SetView(std::move(view));
    for (int i = 0; i <= n; ++i) view_->features["F" + std::to_string(i)] = {{"0", "1"}, "0", {}, {}};
    for (int i = 0; i < n; ++i)
      handler_->AddArray({"LIST(F" + std::to_string(i) + ".1,CHANGE,F" + std::to_string(i + 1) + ".1)"}, false);
    bool ok = false;
    const size_t count = Change("F0", "1", &ok).size();
    return std::make_pair(ok, count);
  };
  // With 19 demands the last feature, F19, is resolved at depth 19, just under the limit of 20,
  // and F0 to F19 make 20 solutions. One more demand reaches depth 20, which fails the whole
  // change and leaves no solutions.
  EXPECT_EQ(chain(19), std::make_pair(true, size_t{20}));
  EXPECT_EQ(chain(20), std::make_pair(false, size_t{0}));
}

// Both rules name B.1, yet the change of A succeeds: B already has the option "1", so the demand
// is met before the NOTALLOW rule is consulted.
TEST_F(HandlerTest, AlreadyTentativeChangesAreNotEvaluatedAgain) {
  // B.1 is refused, but at depth 1 a demand that is already the option is taken.
  view_->features["B"].committed = "1";
  handler_->AddArray({"LIST(A.1,CHANGE,B.1)"}, false);
  handler_->AddArray({"LIST(B.1,NOTALLOW,NONE)"}, false);
  bool ok = false;
  // Nothing to write for B: the solutions hold only what became tentative.
  EXPECT_EQ(Change("A", "1", &ok), (Pairs{{"A", "1"}}));
  EXPECT_TRUE(ok);
  // At depth 0 the rules always run, even for the current option.
  EXPECT_TRUE(Change("B", "1", &ok).empty());
  EXPECT_FALSE(ok);
}

// The forced refusal, code 6, ends Explain before the normal rule is run, hence no demanded change
// and the FORCED message.
TEST_F(HandlerTest, ExplainAsksForcedRulesFirst) {
  handler_->AddArray({"LIST(A.1,NOTALLOW,NONE,FORCED)"}, true);
  handler_->AddArray({"LIST(A.1,CHANGE,B.1,NORMAL)"}, false);
  CWhyCstInfo why;
  EXPECT_TRUE(handler_->Explain(0, 0, "A", "1", &why, true));
  EXPECT_EQ(why.GetResultCode(), 6);
  EXPECT_EQ(why.GetMessageName(), "FORCED");
  EXPECT_TRUE(why.GetChanges().empty());
  EXPECT_TRUE(handler_->GetCstDMM()->GetOptions().empty());

  CWhyCstInfo kept;
  // No rule names A.2, so both passes run, and neither clears the view.
  handler_->Explain(0, 0, "A", "2", &kept, false);
  EXPECT_EQ(handler_->GetCstDMM()->GetOptions().at("A"), "0");  // the saved value stays without reset

  CWhyCstInfo both;
  // Here both sets write into one result. The refusal keeps its code 6 against the later CHANGE,
  // but the message becomes that of the normal rule and its demanded change is added.
  handler_->ExplainWithSwitches(0, 0, "A", "1", &both);
  EXPECT_EQ(both.GetResultCode(), 6);
  EXPECT_EQ(both.GetMessageName(), "NORMAL");
  EXPECT_EQ(both.GetChanges().size(), 1u);
  EXPECT_EQ(handler_->GetCstDMM()->GetSwitchMap(), nullptr);
}

TEST_F(HandlerTest, FeatureActionsFromTheCache) {
  handler_->AddArray({"LIST(Duplex,DIMOUT,NONE)", "LIST(MediaType.Transparency,NOTALLOW,NONE)"}, false);
  handler_->AddArray({"LIST(Duplex,SILENTCHANGE,NONE)", "LIST(C,HIDE,NONE)"}, true);
  // The rules are in place, but the cache is still empty before the first refresh.
  EXPECT_EQ(handler_->GetFeatureAction("Duplex"), 0);
  handler_->RefreshFeaturesInfo();
  EXPECT_EQ(handler_->GetFeatureAction("Duplex"), 9);  // a forced change never weakens DIMOUT
  EXPECT_EQ(handler_->GetFeatureAction("C"), 10);
  EXPECT_EQ(handler_->GetFeatureAction("Other"), 0);
  view_->features["MediaType"].committed = "Plain";
  EXPECT_EQ(handler_->GetFeatureAction("Duplex"), 9);  // until refreshed
  handler_->RefreshFeaturesInfo();
  // With Plain committed the normal block no longer holds, so only the forced SILENTCHANGE is
  // left, code 1.
  EXPECT_EQ(handler_->GetFeatureAction("Duplex"), 1);
}

TEST_F(HandlerTest, ActionCodeTable) {
  // The index is the result code. Only 6, 9 and 10 refuse an option, and 1 to 4 bring further
  // changes; 5, 7 and 8 are allowed without any.
  const bool allowed[] = {true, true, true, true, true, true, false, true, true, false, false};
  const bool changes[] = {false, true, true, true, true, false, false, false, false, false, false};
  for (int code = 0; code <= 10; ++code) {
    EXPECT_EQ(handler_->IsAllowedByAction(code), allowed[code]) << code;
    EXPECT_EQ(handler_->RequiresChanges(code), changes[code]) << code;
  }
}

}  // namespace
}  // namespace Qvpf
