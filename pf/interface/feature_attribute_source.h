#pragma once
// The values of a feature's attribute by its description keyword: what the
// customization flags need of a settings source that is not a device-model
// manager (the lite DEVMODE access implements it).
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class IFeatureAttributeSource {
 public:
  virtual ~IFeatureAttributeSource() = default;
  virtual HRESULT GetFeatureAttribute(const char* feature, const char* keyword, std::vector<std::string>* values) = 0;
};

}  // namespace Qvpf
