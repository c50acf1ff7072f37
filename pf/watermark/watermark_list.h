#pragma once
// The one list of watermarks that the user interface shows: the model's
// predefined watermarks, then the user's own; and the process-wide stores
// behind it.
#include <string>
#include <vector>

#include "model/datamgr/data_mgr.h"
#include "watermark/watermark_predef.h"
#include "watermark/watermark_userdef.h"

namespace Qvpf {

// The process-wide stores, made at their first use with the first caller's
// data manager, under a lock, and kept until exit.
CWaterMarkPreDef* GetWaterMarkPreDef(IDataMgr* data);
CWaterMarkUserDef* GetWaterMarkUserDef(IDataMgr* data);
// Drops the three process-wide objects (tests that change the machine
// between cases).
void ResetWaterMarkStores();

class CWaterMarkList {
 public:
  CWaterMarkList(CWaterMarkPreDef* predefined, CWaterMarkUserDef* user);
  virtual ~CWaterMarkList();
  CWaterMarkList(const CWaterMarkList&) = delete;
  CWaterMarkList& operator=(const CWaterMarkList&) = delete;

  static CWaterMarkList* GetInstance(IDataMgr* data);

  virtual bool IsPredefined(const std::u16string& name);
  virtual bool IsUserDefined(const std::u16string& name);
  virtual bool Contains(const std::u16string& name);
  virtual bool IsCurrentChanged(IDataMgr* data);
  virtual HRESULT KeepOrRevertCurrent(IDataMgr* data, bool revert);
  virtual HRESULT Select(IDataMgr* data, const std::u16string& name);
  virtual HRESULT Delete(IDataMgr* data, const std::u16string& name);
  virtual HRESULT DeleteAll(IDataMgr* data);
  virtual HRESULT SaveAs(IDataMgr* data, const std::u16string& name);
  virtual unsigned Capacity(IDataMgr* data);
  virtual unsigned UserCapacity(IDataMgr* data);
  virtual unsigned Count();
  virtual HRESULT GetNames(std::vector<std::u16string>* names);
  virtual void ResetToDefaults(IDataMgr* data);

 private:
  CWaterMarkPreDef* predefined_;  // process-wide, not owned
  CWaterMarkUserDef* user_;
};

// Copies the document's paper and orientation into the preview features and
// puts the preview's colour mode back to its default.
void InitWatermarkPreviewSettings(IDataMgr* data);

}  // namespace Qvpf
