#pragma once
// The user's own watermarks: one key per watermark under the driver's
// per-user key and "WaterMark", with the values of the wm* features and the
// watermark's place in the user's list ("Order").
#include <string>
#include <vector>

#include "model/datamgr/data_mgr.h"
#include "watermark/watermark_settings.h"

namespace Qvpf {

// One stored watermark's values as read from its key, each checked against
// what the features can hold before anything is applied.
struct StoredWatermark {
  std::u16string type, text, bitmap, timeFormat, position, repeat, border;
  LOGFONTW font{};
  DWORD color = 0, angle = 0, density = 0, scale = 0, horizontal = 0, vertical = 0;
};

class CWaterMarkUserDef {
 public:
  // The store key comes from the data manager's printer and is fixed here.
  CWaterMarkUserDef(IDataMgr* data, const std::u16string& subKey);
  // A store at a key path of the caller's (tests, tools).
  explicit CWaterMarkUserDef(std::u16string storePath);
  virtual ~CWaterMarkUserDef();
  CWaterMarkUserDef(const CWaterMarkUserDef&) = delete;
  CWaterMarkUserDef& operator=(const CWaterMarkUserDef&) = delete;

  virtual bool Contains(const std::u16string& name);
  virtual bool IsChanged(IDataMgr* data);
  virtual HRESULT SaveOrRevertCurrent(IDataMgr* data, bool revert);
  virtual HRESULT DeleteAll();
  virtual HRESULT Delete(const std::u16string& name);
  virtual HRESULT Save(IDataMgr* data, const std::u16string& name);
  virtual HRESULT Apply(IDataMgr* data, const std::u16string& name);
  virtual unsigned Count();
  virtual unsigned MaxCount(IDataMgr* data);
  virtual HRESULT Enumerate(std::vector<std::u16string>* names);
  virtual HRESULT DeleteKey(const std::u16string& name);

  const std::u16string& StorePath() const { return store_; }

 private:
  std::u16string KeyOf(const std::u16string& name) const { return store_ + u"\\" + name; }
  std::u16string store_;
};

// Reads and checks one watermark's key: every value present with its type,
// texts within the record's fields, keywords known to their enumeration,
// the font exactly one LOGFONTW with its face name ended. False when any
// value is missing or out of bounds.
bool ReadStoredWatermark(const std::u16string& keyPath, StoredWatermark* out);

// A user watermark's name as a key: not empty, at most 255 characters, no
// backslash (which would make nested keys that no list shows).
bool IsValidWatermarkKeyName(const std::u16string& name);

}  // namespace Qvpf
