#pragma once
// The check after every interactive option change of a customized driver:
// a resolution may not move a feature that the distributor locked, except
// where orientation moves the margin shift, pages per sheet would move the
// image order, or another paper size can stand in for the one chosen.
#include <string>
#include <vector>

#include "constraint/handler/cst_handler.h"
#include "constraint/rule/cst_info.h"

namespace Qvpf {

// The handler's resolution, then the lock rules when the driver is
// customized. A refusal leaves the warning bytes (and a substitute paper
// size with apply-anyway) in final.
bool ChangeOptionWithLockRules(ICstHandler* handler, int r1, int r2, const std::string& feature,
                               const std::string& option, CFinalSolutionsInfo* final);

// The lock rules over a successful resolution of a change of feature.
bool ApplyLockRules(ICstHandler* handler, int r1, int r2, const std::string& feature, CFinalSolutionsInfo* final);

// Moves the records that would take a locked feature off its locked option
// out of remaining; removed lists their features.
void RemoveLockedChanges(ICstHandler* handler, std::vector<CstRecord>* remaining, std::vector<std::string>* removed);

// Whether the remaining changes hold with the removed features left at
// their committed options. Empties the view's tentative options.
bool KeepLockedFeatures(ICstHandler* handler, int r1, int r2, const std::vector<std::string>& removed,
                        const std::vector<CstRecord>& remaining);

// Asks for the lock warning; the installable-options one when a removed
// feature is an installable option.
void MarkLockWarning(ICstHandler* handler, CFinalSolutionsInfo* final, const std::vector<std::string>& removed);

// Whether the rules leave the option selectable in the view's state.
bool IsOptionAllowed(ICstHandler* handler, int r1, int r2, const std::string& feature, const std::string& option);
// IsOptionAllowed, and every setting the option conflicts with allowed too.
bool CanSetOption(ICstHandler* handler, int r1, int r2, const std::string& feature, const std::string& option,
                  bool reset);

// A paper size to put in place of a refused paper-size change, when the
// one in use cannot stay: the default, else the first usable in list order.
bool FindUsablePaperSize(ICstHandler* handler, std::string* option);
bool FindAnyUsablePaperSize(ICstHandler* handler, std::string* option);

}  // namespace Qvpf
