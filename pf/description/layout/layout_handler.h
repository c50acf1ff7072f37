#pragma once
// The layout handler: every layout item of a description indexed by name,
// and the document and device property sheets' hierarchy of tabs and
// pages. The display framework reaches it through the data manager.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/layout/layout_interpreter.h"
#include "description/layout/layout_name_error.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CDeviceDescription_PlugIn;
class IDeviceModelMgr;

struct LayoutHierarchyItem {
  std::string name;
  std::string parent;  // "Root" for the first level
  uint32_t kind;       // 1 document properties, 2 device properties
};

class ILayoutHandler {
 public:
  virtual ~ILayoutHandler() = default;
  virtual bool Init(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager) = 0;
  virtual bool GetResourceModules(std::vector<std::string>* out) = 0;
  virtual bool GetDefaultResourceDlls(const std::string& kind, std::u16string* out) = 0;
  virtual bool EnumTopLevels(const std::string& which, std::vector<std::string>* out) = 0;
  virtual bool EnumTabs(const std::string& which, std::vector<std::string>* out) = 0;
  virtual bool EnumHierarchy(const std::string& parent, std::vector<std::string>* out, bool sort) = 0;
  virtual bool EnumLayout(const std::string& name, std::vector<std::string>* out, bool descriptionOrder) = 0;
  virtual bool GetResource(const std::string& name, const std::string& attribute, std::u16string* module,
                           UINT* id) = 0;
  virtual bool GetFeature(const std::string& name, std::string* out) = 0;
  virtual bool GetFeatures(const std::string& name, std::vector<std::string>* out) = 0;
  virtual DWORD GetLayoutTypeID(const std::string& name) = 0;
  virtual void GetLayoutAttrID(std::string* out, const std::string& keyword, const std::string& name) = 0;
  virtual DWORD GetLayoutLevel(const std::string& name) = 0;
};

// Operations by item name throw std::invalid_argument (a CLayoutNameError)
// for a name that no layout item has.
class CLayoutHandler : public ILayoutHandler {
 public:
  CLayoutHandler() = default;
  CLayoutHandler(const CLayoutHandler&) = delete;
  CLayoutHandler& operator=(const CLayoutHandler&) = delete;
  ~CLayoutHandler() override;

  bool Init(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager) override;
  bool GetResourceModules(std::vector<std::string>* out) override;
  bool GetDefaultResourceDlls(const std::string& kind, std::u16string* out) override;
  bool EnumTopLevels(const std::string& which, std::vector<std::string>* out) override;
  bool EnumTabs(const std::string& which, std::vector<std::string>* out) override;
  // Every item below the parent in the hierarchy, depth first; with `sort`
  // sorted and once each.
  bool EnumHierarchy(const std::string& parent, std::vector<std::string>* out, bool sort) override;
  bool EnumLayout(const std::string& name, std::vector<std::string>* out, bool descriptionOrder) override;
  bool GetResource(const std::string& name, const std::string& attribute, std::u16string* module,
                   UINT* id) override;
  bool GetFeature(const std::string& name, std::string* out) override;
  bool GetFeatures(const std::string& name, std::vector<std::string>* out) override;
  DWORD GetLayoutTypeID(const std::string& name) override;
  void GetLayoutAttrID(std::string* out, const std::string& keyword, const std::string& name) override;
  DWORD GetLayoutLevel(const std::string& name) override;

  virtual void CollectHierarchyChildren(const std::string& parent, std::vector<std::string>* out);
  // Past this many names a hierarchy listing walks each name's items once;
  // real property sheets list tens.
  static constexpr size_t kMaxHierarchyListing = 4096;

  const std::list<LayoutHierarchyItem>& Hierarchy() const { return hierarchy_; }

 private:
  void BuildLayoutIndex();
  void CollectLayouts(const CLayoutInfo* parent, uint32_t level, std::vector<std::unique_ptr<CLayoutInfo>>* list);
  void BuildHierarchy();
  int WalkHierarchy(const DxdNodeRef& node, uint32_t kind, const std::string& parent, int depth);
  std::pair<const CLayoutInfo*, CDXDInterpreter*> GetInterpreter(const std::string& name);

  std::unique_ptr<CDXDLayoutAccess> access_;
  std::unique_ptr<CRootInterpreter> root_;
  std::unique_ptr<CDlgInterpreter> dialogs_;
  std::unique_ptr<CCtrlInterpreter> controls_;
  // The first item of each name; `items_` owns every item found, as an
  // item whose name was taken may still be the parent of indexed ones.
  std::map<std::string, const CLayoutInfo*> index_;
  std::vector<std::unique_ptr<CLayoutInfo>> items_;
  std::list<LayoutHierarchyItem> hierarchy_;
  size_t hierarchyCount_ = 0;
};

}  // namespace Qvpf
