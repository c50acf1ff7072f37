#pragma once
// Small questions about the current settings that controls, tabs, document
// events and the settings escape keep asking. A read that fails counts as
// unset; none of them throws or keeps state.
#include <string>

#include "velwin/win_types.h"

namespace Qvpf {

class IDataMgr;
class IDeviceModelMgr;
class CDeviceDescription_PlugIn;

bool IsFeatureCurrentOption(IDataMgr* data, const std::string& feature, const std::string& option);
bool IsWatermarkSelected(IDataMgr* data);
bool IsHeaderFooterEnabled(IDeviceModelMgr* manager);
// The feature that asks the device for its trays: by the feature set.
HRESULT GetDeviceInfoFeature(IDataMgr* data, std::string* feature);
// Sets the pairs of NUL-terminated feature and option names the render side
// returns; an empty feature name or the end of the buffer ends the walk.
void ApplyOptionPairs(IDataMgr* data, DWORD size, const char* buffer);
// The model number of "*ModelID:" without its low four bits; 0 when absent.
WORD GetModelId(CDeviceDescription_PlugIn* description);
bool IsDeviceTypeInGroup(WORD deviceType);
bool IsCurrentOptionListed(IDataMgr* data, const std::string& feature);
// Every feature of the layout group and of the groups under it back to its
// default option.
bool ResetFeaturesToDefault(IDataMgr* data, const std::string& group);
// Every feature bound to a direct item of the layout back to its default,
// where the default is one value; a layout the data do not declare has no
// items to reset.
void ResetItemsToSingleDefault(IDataMgr* data, const std::string& layout);
// Cuts the first application prefix of "ExePrefixInfo" from a document name
// when "RemoveAppNamefromDocName" is on.
void RemoveAppNameFromDocName(IDeviceModelMgr* manager, std::u16string* documentName);

// One page a sheet: "MultipleUp" is "None", or "1Up" as models that number
// every layout name it.
bool IsOnePageASheet(IDataMgr* data);

}  // namespace Qvpf
