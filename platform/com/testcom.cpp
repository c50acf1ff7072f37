// An in-process server module for the COM tests: one class, CLSID_TestThing,
// whose objects answer IUnknown and ITestThing.
#include "testcom.h"

#include "velwin/com_server.h"

namespace {

class Thing final : public velwin::SingleInterfaceObject<Thing, ITestThing, &IID_ITestThing> {
 public:
  STDMETHODIMP_(int) Answer() override { return 7; }
};

}  // namespace

VEL_EXPORT_C HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  return velwin::GetClassObject<Thing>(rclsid, CLSID_TestThing, riid, ppv);
}
