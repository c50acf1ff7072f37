#pragma once
// Indexed layout items and the interpreters that answer for them by kind:
// the root, the dialogs and tabs, and the controls and groups inside them.
#include <string>
#include <vector>

#include "description/layout/layout_access.h"
#include "velwin/win_types.h"

namespace Qvpf {

class IDeviceModelMgr;

class CLayoutInfo {
 public:
  CLayoutInfo(const DxdNodeRef& node, const CLayoutInfo* parent, const LayoutTypeRow* row, std::string name)
      : node_(node), parent_(parent), row_(row), name_(std::move(name)) {}
  CLayoutInfo(const CLayoutInfo&) = delete;
  CLayoutInfo& operator=(const CLayoutInfo&) = delete;
  virtual ~CLayoutInfo() = default;

  virtual const LayoutTypeRow* GetType() const { return row_; }
  virtual const std::string& GetName() const { return name_; }

  const DxdNodeRef& Node() const { return node_; }
  // The item under which this one was found; null at level 1.
  const CLayoutInfo* Parent() const { return parent_; }

 private:
  DxdNodeRef node_;
  const CLayoutInfo* parent_;
  const LayoutTypeRow* row_;
  std::string name_;
};

class CDXDInterpreter {
 public:
  CDXDInterpreter(CDXDLayoutAccess* access, IDeviceModelMgr* manager) : access_(access), manager_(manager) {}
  CDXDInterpreter(const CDXDInterpreter&) = delete;
  CDXDInterpreter& operator=(const CDXDInterpreter&) = delete;
  virtual ~CDXDInterpreter() = default;

  // The names of the group and control items directly under the item.
  virtual bool EnumChildren(const CLayoutInfo& item, std::vector<std::string>* out, bool descriptionOrder);
  // The library and string ID that an attribute ("Resource", "Title",
  // "Name", "SubResource", "FavoriteName") of the item refers to. Throws
  // std::invalid_argument for any other attribute name.
  virtual bool GetResource(const CLayoutInfo& item, const std::string& attribute, std::u16string* module, UINT* id);
  // The feature the item shows under the current settings.
  virtual bool GetFeature(const CLayoutInfo& item, std::string* out);
  // Every feature the item may show, whatever the settings: sorted, once each.
  virtual bool GetFeatures(const CLayoutInfo& item, std::vector<std::string>* out);
  // The keyword's value at the item (through its switches); empty when none.
  virtual void GetAttribute(std::string* out, const std::string& keyword, const CLayoutInfo& item);
  virtual bool Accepts(const CLayoutInfo& item) const;
  virtual DWORD GetNestingDepth(const CLayoutInfo& item) const;

 protected:
  CDXDLayoutAccess* Access() const { return access_; }

  // The keyword's first value under the node, else in the branch that each
  // of its switches selects under the current settings.
  bool FindAttribute(const DxdNodeRef& node, const char* keyword, std::string* out, int depth = 0);
  bool EvaluateSwitch(const DxdNodeRef& node, DxdNodeRef* branch);
  // The keyword's values under the node, else under every branch of its
  // switches.
  void CollectFeatures(const DxdNodeRef& node, const char* keyword, std::vector<std::string>* out, int depth = 0);
  // "RESDLL.<option>.<id>": the option's library name and the ID.
  bool ResolveResource(const std::string& value, std::u16string* module, UINT* id);

 private:
  CDXDLayoutAccess* access_;   // not owned
  IDeviceModelMgr* manager_;   // not owned
};

class CRootInterpreter : public CDXDInterpreter {
 public:
  using CDXDInterpreter::CDXDInterpreter;

  bool Accepts(const CLayoutInfo& item) const override;
  // The library names of every option of the RESDLL feature.
  virtual bool GetResourceModules(std::vector<std::string>* out);
  virtual bool GetDefaultResourceDlls(const std::string& kind, std::u16string* out);
  // The level-1 items of a property sheet ("DOCPROP" or "DEVPROP") at any
  // depth of its hierarchy, sorted; throws std::invalid_argument otherwise.
  virtual bool EnumTopLevels(const std::string& which, std::vector<std::string>* out);
  // Its tabs, in description order.
  virtual bool EnumTabs(const std::string& which, std::vector<std::string>* out);
};

class CDlgInterpreter : public CDXDInterpreter {
 public:
  using CDXDInterpreter::CDXDInterpreter;
  bool Accepts(const CLayoutInfo& item) const override;
};

class CCtrlInterpreter : public CDXDInterpreter {
 public:
  using CDXDInterpreter::CDXDInterpreter;
  bool Accepts(const CLayoutInfo& item) const override;
};

// Sorts byte-wise and drops repeats.
void SortUnique(std::vector<std::string>* names);

}  // namespace Qvpf
