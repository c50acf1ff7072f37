/*
 * Runs a change through the handler, then checks the resulting solutions against the locks when
 * the driver is customized. Changes that break a lock are split off; the rest is either accepted
 * without them or the whole change is refused with a warning, for paper size possibly with a
 * substitute. The trials work in the handler's shared view, whose tentative options they clear or
 * overwrite, so a caller cannot keep its own there across a call.
 */
#include "constraint/lock/lock_rules.h"

#include <algorithm>

#include "description/customize/customize.h"
#include "interface/device_model_interface.h"

namespace Qvpf {

namespace {

// Null if the handler, its view or the manager is missing. ChangeOptionWithLockRules takes that as
// a driver without locks, and the paper size searches give up on it.
IDeviceModelMgr* ManagerOf(ICstHandler* handler) {
  CCstDMM* view = handler ? handler->GetCstDMM() : nullptr;
  return view ? view->GetDeviceModelMgr() : nullptr;
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

bool ChangeOptionWithLockRules(ICstHandler* handler, int r1, int r2, const std::string& feature,
                               const std::string& option, CFinalSolutionsInfo* final) {
  // The handler resolves first, since the locks are checked against the solutions it writes to
  // final. Its own refusal returns here, without a lock warning.
  if (!handler || !final || !handler->ChangeOption(r1, r2, feature, option, final)) return false;
  IDeviceModelMgr* manager = ManagerOf(handler);
  if (!manager || manager->IsDriverCustomized() == 0) return true;
  return ApplyLockRules(handler, r1, r2, feature, final);
}

bool ApplyLockRules(ICstHandler* handler, int r1, int r2, const std::string& feature, CFinalSolutionsInfo* final) {
  const auto& solutions = final->GetSolutions();
  // Turning the page moves the margin shift with it, whatever is locked.
  if (feature == "Orientation" && std::any_of(solutions.begin(), solutions.end(),
                                              [](const auto& s) { return s->feature == "MarginShiftPosition"; }))
    return true;

  // Copies, because final is cleared further down and the kept records are needed to fill it
  // again.
  std::vector<CstRecord> remaining;
  for (const auto& s : solutions) remaining.push_back(*s);
  std::vector<std::string> removed;
  RemoveLockedChanges(handler, &remaining, &removed);
  if (removed.empty()) return true;

  // Pages per sheet may keep a locked image order when nothing else needs
  // it to move.
  if (feature == "MultipleUp" && Contains(removed, "ImageOrder") &&
      KeepLockedFeatures(handler, r1, r2, removed, remaining)) {
    // Final is rebuilt without the locked feature: 4Up with a change of ImageOrder becomes
    // MultipleUp 4Up alone.
    final->Clear();
    for (const auto& r : remaining) final->SetSolution(r.feature, r.option);
    return true;
  }

  MarkLockWarning(handler, final, removed);
  if (feature == "PaperSize") {
    std::string substitute;
    if (FindUsablePaperSize(handler, &substitute) && !substitute.empty()) {
      final->Clear();
      final->SetSolution("PaperSize", substitute);
      // The function still returns false, so the flag is what tells the caller to set the
      // substitute in spite of the refusal.
      final->applyAnyway = true;
    }
  } else {
    final->applyAnyway = false;
  }
  return false;
}

void RemoveLockedChanges(ICstHandler* handler, std::vector<CstRecord>* remaining, std::vector<std::string>* removed) {
  removed->clear();
  CCustomizeInfo customize(ManagerOf(handler));
  std::vector<CstRecord> kept;
  for (auto& r : *remaining) {
    // With Duplex locked at DuplexLongEdge, a record asking for DuplexLongEdge is kept and one
    // asking for None is removed.
    if (customize.IsLocked(r.feature.c_str()) && !customize.IsLockedToOption(r.feature.c_str(), r.option.c_str())) {
      removed->push_back(r.feature);
    } else {
      kept.push_back(std::move(r));
    }
  }
  *remaining = std::move(kept);
}

bool KeepLockedFeatures(ICstHandler* handler, int r1, int r2, const std::vector<std::string>& removed,
                        const std::vector<CstRecord>& remaining) {
  CCstDMM* view = handler->GetCstDMM();
  if (!view) return false;
  view->ClearOptions();
  // The view now shows the state as if the remaining changes were made, and the checks below are
  // judged in it. They pass false for reset so that this state is not emptied between them.
  for (const auto& r : remaining) view->SetOption(r.feature, r.option);

  bool ok = std::all_of(remaining.begin(), remaining.end(),
                        [&](const CstRecord& r) { return CanSetOption(handler, r1, r2, r.feature, r.option, false); });
  for (auto f = removed.begin(); ok && f != removed.end(); ++f) {
    // Not tentative, so this is the option the feature is locked at.
    std::string current;
    view->GetOption(*f, &current);
    CWhyCstInfo why;
    handler->Explain(r1, r2, *f, current, &why, false);
    for (const auto& change : why.GetChanges()) {
      // Holding the locked option must not push a remaining feature to another option: if it would
      // change MultipleUp while 4Up is being kept, the attempt fails.
      auto clash = std::find_if(remaining.begin(), remaining.end(), [&](const CstRecord& r) {
        return r.feature == change->feature && r.option != change->option;
      });
      if (clash != remaining.end()) ok = false;
    }
    if (ok) ok = CanSetOption(handler, r1, r2, *f, current, false);
  }
  view->ClearOptions();
  return ok;
}

void MarkLockWarning(ICstHandler* handler, CFinalSolutionsInfo* final, const std::vector<std::string>& removed) {
  final->SetShowWarning(true);
  std::vector<std::string> installable;
  if (CCstDMM* view = handler->GetCstDMM()) view->EnumOptions("InstallableOptionList", &installable, 0);
  if (std::any_of(removed.begin(), removed.end(), [&](const std::string& f) { return Contains(installable, f); }))
    final->SetInstallableWarning(true);
}

bool IsOptionAllowed(ICstHandler* handler, int r1, int r2, const std::string& feature, const std::string& option) {
  CCstOptionsInfo info;
  handler->GetOptionsInfo(r1, r2, feature, &info);
  // The first entry for the option decides. An option that no entry names is unrestricted, such as
  // Copies at 3.
  for (const auto& e : info.GetList())
    if (e.option == option) return handler->IsAllowedByAction(e.code);
  return true;
}

bool CanSetOption(ICstHandler* handler, int r1, int r2, const std::string& feature, const std::string& option,
                  bool reset) {
  if (!IsOptionAllowed(handler, r1, r2, feature, option)) return false;
  CWhyCstInfo why;
  // With reset the view is empty again afterwards, so the causes are judged against the committed
  // options; without it, the explained option still counts. Env10 tried with reset while another
  // size is in use therefore passes beside a long-edge Duplex, but fails once Env10 is in use.
  handler->Explain(r1, r2, feature, option, &why, reset);
  const auto& causes = why.GetCauses();
  return std::all_of(causes.begin(), causes.end(),
                     [&](const auto& c) { return IsOptionAllowed(handler, r1, r2, c->feature, c->option); });
}

bool FindUsablePaperSize(ICstHandler* handler, std::string* option) {
  option->clear();
  IDeviceModelMgr* manager = ManagerOf(handler);
  if (!manager) return false;
  std::string inUse;
  manager->GetOption("PaperSize", &inUse);
  // A size in use that can stay needs no substitute, so the change is simply refused.
  if (CanSetOption(handler, 0, 0, "PaperSize", inUse, true)) return false;

  std::vector<std::string> defaults;
  if (FAILED(handler->GetCstDMM()->GetFeatureAttribute("PaperSize", "DefaultOption", &defaults)) || defaults.empty())
    return false;
  // With Env10 in use and A4 as default, A4 is taken; if the default is Env10 too, the list is
  // searched.
  if (CanSetOption(handler, 0, 0, "PaperSize", defaults.front(), true)) {
    *option = defaults.front();
  } else {
    FindAnyUsablePaperSize(handler, option);
  }
  return !option->empty();
}

bool FindAnyUsablePaperSize(ICstHandler* handler, std::string* option) {
  IDeviceModelMgr* manager = ManagerOf(handler);
  std::vector<std::string> sizes;
  if (!manager || FAILED(manager->EnumOptions("PaperSize", &sizes, 0))) return false;
  for (const auto& size : sizes) {
    // Each trial resets the view, so a rejected size does not affect the next. The output is
    // written only on success.
    if (CanSetOption(handler, 0, 0, "PaperSize", size, true)) {
      *option = size;
      return true;
    }
  }
  return false;
}

}  // namespace Qvpf
