#pragma once
// The data manager's interface with the classes of the handlers it reaches
// (constraints, layouts, resources) and of the device-model manager, for
// the callers above the model. CDataMgr, a thin facade over collaborators
// its owner binds, implements it.
#include "constraint/handler/cst_handler.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "interface/data_mgr_interface.h"
#include "model/manager/device_model_mgr.h"
