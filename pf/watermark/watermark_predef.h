#pragma once
// The watermarks that come with the model: the options of the description
// feature "WaterMarkDefaultList", each carrying its values as attributes,
// listed by display name and applied into the wm* features.
#include <map>
#include <string>
#include <vector>

#include "model/datamgr/data_mgr.h"

namespace Qvpf {

class CWaterMarkPreDef {
 public:
  // Reads the list once; the data manager is not kept.
  explicit CWaterMarkPreDef(IDataMgr* data);
  virtual ~CWaterMarkPreDef();
  CWaterMarkPreDef(const CWaterMarkPreDef&) = delete;
  CWaterMarkPreDef& operator=(const CWaterMarkPreDef&) = delete;

  virtual bool Contains(const std::u16string& name) const;
  virtual HRESULT Apply(IDataMgr* data, const std::u16string& name);
  virtual unsigned Count() const;
  virtual unsigned CountAgain() const;
  virtual const std::vector<std::u16string>& Names() const;
  virtual LOGFONTW BuildLogFont(IDataMgr* data, const std::string& option);
  // The OR of the values of the names between vertical bars.
  virtual int ParseFlags(const std::string& text);
  // The font constant's value, else the text read as a decimal number.
  virtual int NameToValue(const std::string& text);
  virtual std::string GetAttrText(IDataMgr* data, const std::string& option, const std::string& keyword);
  virtual bool GetAttrBool(IDataMgr* data, const std::string& option, const std::string& keyword);
  virtual std::u16string GetAttrWide(IDataMgr* data, const std::string& option, const std::string& keyword);
  virtual int GetAttrInt(IDataMgr* data, const std::string& option, const std::string& keyword);

 private:
  std::string listFeature_;
  std::vector<std::u16string> names_;
  std::map<std::u16string, std::string> options_;   // display name -> option keyword
  std::map<std::string, std::string> defaults_;     // attribute keyword -> wm* feature
};

// Decimal reading as the C run-time's atoi: blanks, a sign, digits; 0 when
// the text does not start with a number.
int WmDecimal(std::string_view text);

}  // namespace Qvpf
