#pragma once
// The private part of the devmode in the diagnostic log, read from a device
// model or through the manager.
#include <ostream>

namespace Qvpf {

class CDeviceModel;
class IDeviceModelMgr;

void DumpPrivateDevmode(std::ostream& log, CDeviceModel* model);
void DumpPrivateDevmodeDm(std::ostream& log, IDeviceModelMgr* manager);

}  // namespace Qvpf
