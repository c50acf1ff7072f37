#pragma once
// The single entry of the document events: answers the print system's
// filter query and keeps one event object per printer handle, from
// CREATEDCPRE to DELETEDC.
#include <string>

#include "velwin/coredriver.h"
#include "velwin/win_types.h"

namespace Qvpf {
class IDeviceModelMgr;
}
class CDocEvent;

// Core kinds as the UI plug-in passes them.
inline constexpr int kDocEventCorePostScript = 1;
inline constexpr int kDocEventCoreUnidrv = 3;
inline constexpr int kDocEventCoreIgnored = 5;

// 1 done, 0 not handled, -1 failed.
int DocumentEventEntry(HANDLE printer, HDC hdc, INT event, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                       IPrintCoreHelper* helper, int coreKind);

// The new object of the handle (replacing an older one), or null for
// another core kind.
CDocEvent* CreateDocEventObject(HANDLE printer, int coreKind);
// True when an object was found, removed and destroyed. The caller holds
// the map's lock.
bool RemoveDocEventObject(HANDLE printer);
// True while the handle has an event object.
bool HasDocEventObject(HANDLE printer);

// The named mutex the settings-management client holds while it makes its
// device context; ESCAPE is asked for only then.
const char* DdmClientMutexName(int coreKind);

// "*NAME:" of the description reads exactly "True".
bool IsModelCapabilityTrue(Qvpf::IDeviceModelMgr* manager, const std::string& name);
