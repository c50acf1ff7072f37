/*
 * Answers questions about one layout item by reading its node in the description through
 * CDXDAccess. CDXDInterpreter does the shared work: attributes and features are looked up in the
 * item's own block and then behind its switches, and resource references are resolved through the
 * RESDLL feature. The device model manager is asked for the current option when a single branch
 * has to be chosen. The derived classes state through Accepts which items they serve, and the root
 * one adds the questions about the whole description, such as its property sheets and resource
 * libraries.
 */
#include "description/layout/layout_interpreter.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "description/dxd/image/dxd_image.h"
#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"
#include "interface/device_model_interface.h"

namespace Qvpf {

namespace {

// The keyword's entries under the parent, each once: entries are found by
// value, so repeated values would hand out one entry again and again, and
// walking it again finds nothing new.
std::vector<DxdNodeRef> EntriesOnce(CDXDAccess* access, const DxdNodeRef& parent, const char* keyword) {
  std::vector<DxdNodeRef> found;
  access->FindNodes(&parent, keyword, &found);
  std::vector<DxdNodeRef> once;
  for (const DxdNodeRef& node : found) {
    // Compares nodes, not texts, and keeps the first of each, so the order of the description is
    // preserved.
    if (std::none_of(once.begin(), once.end(), [&](const DxdNodeRef& seen) { return SameNode(seen, node); }))
      once.push_back(node);
  }
  return once;
}

}  // namespace

// std::unique drops only neighbours that are equal, hence the sort. It works on the whole vector,
// including names the caller had in it before.
void SortUnique(std::vector<std::string>* names) {
  std::sort(names->begin(), names->end());
  names->erase(std::unique(names->begin(), names->end()), names->end());
}

// ---- Common to every kind of item ----

bool CDXDInterpreter::EnumChildren(const CLayoutInfo& item, std::vector<std::string>* out, bool descriptionOrder) {
  return access_->EnumLayoutNames(&item.Node(), 2, out, true, descriptionOrder);
}

bool CDXDInterpreter::GetResource(const CLayoutInfo& item, const std::string& attribute, std::u16string* module,
                                  UINT* id) {
  const char* keyword = attribute == "Resource"       ? "*Resource:"
                        : attribute == "Title"        ? "*Title:"
                        : attribute == "Name"         ? "*rcNameID:"
                        : attribute == "SubResource"  ? "*SubResource:"
                        : attribute == "FavoriteName" ? "*FavoriteName:"
                                                      : nullptr;
  if (!keyword) throw std::invalid_argument("CDXDInterpreter::GetResource");
  // The id is reset before the lookup, while the module is cleared only in ResolveResource. An
  // item without the keyword thus leaves the caller's module as it was.
  if (id) *id = 0;
  std::string value;
  if (!access_->GetNthText(&item.Node(), keyword, 0, &value)) return false;
  return ResolveResource(value, module, id);
}

// Both outputs may be null. For "see RESDLL.Lay.5" the marker is found at 4, the option starts at
// 11 and ends at the dot at 14, and the number is read from 15.
bool CDXDInterpreter::ResolveResource(const std::string& value, std::u16string* module, UINT* id) {
  if (module) module->clear();
  static constexpr std::string_view kMarker = "RESDLL.";
  const size_t marker = value.find(kMarker);
  if (marker == std::string::npos) return false;
  const size_t start = marker + kMarker.size();
  const size_t dot = value.find('.', start);
  if (dot == std::string::npos) return false;
  const std::string option = value.substr(start, dot - start);
  DxdNodeRef feature, optionNode;
  if (!access_->FindNodeByValue(nullptr, "*Feature:", "RESDLL", &feature) ||
      !access_->FindNodeByValue(&feature, "*Option:", option.c_str(), &optionNode))
    return false;
  std::string name;
  // Filled before the number is read, so a bad number returns false with the module set. A missing
  // *Name: leaves the module empty and is no failure.
  if (module && access_->GetNthText(&optionNode, "*Name:", 0, &name)) *module = Utf8ToWString(name);
  DWORD number = 0;
  // With the dot as the last character this points at the terminator, so an empty number is
  // passed, not memory past the text.
  if (!ParseUnsignedDecimal(value.c_str() + dot + 1, &number)) return false;
  if (id) *id = number;
  return true;
}

bool CDXDInterpreter::GetFeature(const CLayoutInfo& item, std::string* out) {
  return FindAttribute(item.Node(), "*Feature:", out);
}

bool CDXDInterpreter::GetFeatures(const CLayoutInfo& item, std::vector<std::string>* out) {
  const size_t before = out->size();
  CollectFeatures(item.Node(), "*Feature:", out);
  // Taken before SortUnique, which may remove repeated names and shrink the list again.
  const bool found = out->size() != before;
  SortUnique(out);
  return found;
}

void CDXDInterpreter::GetAttribute(std::string* out, const std::string& keyword, const CLayoutInfo& item) {
  std::string value;
  // The output is replaced in either case, so a caller never keeps an old value.
  if (!FindAttribute(item.Node(), keyword.c_str(), &value)) value.clear();
  *out = std::move(value);
}

bool CDXDInterpreter::Accepts(const CLayoutInfo&) const { return false; }

// The item itself counts as 1 and each parent adds 1: a tab gives 1, a button in a group on a tab
// 3.
DWORD CDXDInterpreter::GetNestingDepth(const CLayoutInfo& item) const {
  DWORD depth = 1;
  for (const CLayoutInfo* p = item.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

// An entry in the block itself wins over any switch. Switches are tried in order, and one whose
// chosen branch lacks the keyword does not end the search.
bool CDXDInterpreter::FindAttribute(const DxdNodeRef& node, const char* keyword, std::string* out, int depth) {
  if (access_->GetNthText(&node, keyword, 0, out)) return true;
  // Switches nest no deeper than any description that loads.
  if (depth >= kDxdMaxBlockDepth) return false;
  for (const DxdNodeRef& sw : EntriesOnce(access_, node, "*Switch:")) {
    DxdNodeRef branch;
    if (EvaluateSwitch(sw, &branch) && FindAttribute(branch, keyword, out, depth + 1)) return true;
  }
  return false;
}

bool CDXDInterpreter::EvaluateSwitch(const DxdNodeRef& node, DxdNodeRef* branch) {
  std::string feature, option;
  if (!manager_ || !access_->GetNodeText(node, &feature)) return false;
  // A failed question ends here, before *Default: is considered. The default is for an option that
  // has no case of its own.
  if (manager_->GetOption(feature, &option) != S_OK) return false;
  return access_->FindNodeByValue(&node, "*Case:", option.c_str(), branch) ||
         access_->FindNth(&node, "*Default:", 0, branch);
}

// Follows all branches without asking the manager. A block with direct values hides its own
// switches, as in FindAttribute, so both agree on where a feature is looked for.
void CDXDInterpreter::CollectFeatures(const DxdNodeRef& node, const char* keyword, std::vector<std::string>* out,
                                      int depth) {
  const size_t before = out->size();
  access_->GetValues(&node, keyword, out);
  if (out->size() != before || depth >= kDxdMaxBlockDepth) return;
  for (const DxdNodeRef& sw : EntriesOnce(access_, node, "*Switch:")) {
    for (const char* branchKeyword : {"*Case:", "*Default:"}) {
      for (const DxdNodeRef& branch : EntriesOnce(access_, sw, branchKeyword))
        CollectFeatures(branch, keyword, out, depth + 1);
    }
  }
}

// ---- Root ----

bool CRootInterpreter::Accepts(const CLayoutInfo& item) const { return item.GetType()->type == 0; }

bool CRootInterpreter::GetResourceModules(std::vector<std::string>* out) {
  DxdNodeRef feature;
  if (!Access()->FindNodeByValue(nullptr, "*Feature:", "RESDLL", &feature)) return false;
  std::vector<DxdNodeRef> options;
  Access()->FindNodes(&feature, "*Option:", &options);
  for (const DxdNodeRef& option : options) {
    std::string name;
    // An option without *Name: is skipped. The result is true once the RESDLL feature exists, even
    // if no library is named.
    if (Access()->GetNthText(&option, "*Name:", 0, &name)) out->push_back(std::move(name));
  }
  SortUnique(out);
  return true;
}

bool CRootInterpreter::GetDefaultResourceDlls(const std::string& kind, std::u16string* out) {
  return FindDefaultResourceDlls(Access(), kind, out);
}

bool CRootInterpreter::EnumTopLevels(const std::string& which, std::vector<std::string>* out) {
  if (which != "DOCPROP" && which != "DEVPROP") throw std::invalid_argument("CRootInterpreter::EnumTopLevels");
  DxdNodeRef block;
  if (!Access()->FindNodeByValue(nullptr, "*LayoutHierarchy:", which.c_str(), &block)) return false;
  std::list<DxdNodeRef> found;
  Access()->FindLayoutNodes(&block, 1, &found, false);
  // Each entry is walked once: the names are sorted and made unique anyway,
  // and repeated names would otherwise multiply the walk level by level.
  std::vector<DxdNodeRef> collected;
  std::unordered_set<uint32_t> seen;
  auto take = [&](std::list<DxdNodeRef>& nodes) {
    for (const DxdNodeRef& node : nodes) {
      // Remembered by node index, so two different nodes with the same name are both walked and
      // their names merged at the end.
      if (seen.insert(node.node).second) collected.push_back(node);
    }
  };
  take(found);
  // The list grows while it is walked: take() appends the entries found below, and the size is
  // read again each round. The loop ends because a node enters the list once.
  for (size_t i = 0; i < collected.size(); ++i) {
    std::list<DxdNodeRef> below;
    // A copy, because take() may reallocate the vector and move its elements.
    const DxdNodeRef node = collected[i];
    Access()->FindLayoutNodes(&node, 1, &below, false);
    take(below);
  }
  for (const DxdNodeRef& node : collected) {
    std::string name;
    if (Access()->GetNodeText(node, &name)) out->push_back(std::move(name));
  }
  SortUnique(out);
  return true;
}

bool CRootInterpreter::EnumTabs(const std::string& which, std::vector<std::string>* out) {
  if (which != "DOCPROP" && which != "DEVPROP") throw std::invalid_argument("CRootInterpreter::EnumTabs");
  DxdNodeRef block;
  if (!Access()->FindNodeByValue(nullptr, "*LayoutHierarchy:", which.c_str(), &block)) return false;
  // Reads only the tabs directly in the block and keeps them as written, unsorted, unlike
  // EnumTopLevels.
  Access()->GetValues(&block, "*Tab:", out);
  return true;
}

// ---- Dialogs and controls ----

bool CDlgInterpreter::Accepts(const CLayoutInfo& item) const {
  const uint32_t type = item.GetType()->type;
  return type >= 1 && type <= 4;
}

// Types 26 and 29 are taken whatever the level in their row; a menu, type 26, can stand at the top
// as well as inside another menu. Other types need a row level above 1.
bool CCtrlInterpreter::Accepts(const CLayoutInfo& item) const {
  const LayoutTypeRow* row = item.GetType();
  return row->type == 26 || row->type == 29 || row->level > 1;
}

}  // namespace Qvpf
