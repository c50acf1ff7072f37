#pragma once
// Makers of the setting adapters, one for each class; the registration
// calls them in its order. The classes live in the file of their group.
#include <memory>

#include "ddm/manager/ddm_adapter.h"

namespace Qvpf::ddm_adapters {

using Made = std::unique_ptr<CDdmAdapter>;

// Page layout and composition.
Made NewOffsetCatch(CDeviceModelMgrDdm* owner);
Made NewWatermarkOptions(CDeviceModelMgrDdm* owner);
Made NewNupType(CDeviceModelMgrDdm* owner);
Made NewPageComposeType(CDeviceModelMgrDdm* owner);
Made NewOutputPaperSize(CDeviceModelMgrDdm* owner);
Made NewOutputPaperSizePs(CDeviceModelMgrDdm* owner);
Made NewPaperSizePerfectBinding(CDeviceModelMgrDdm* owner);
Made NewFeedmapPaperSize(CDeviceModelMgrDdm* owner);
Made NewMixPageOrientation(CDeviceModelMgrDdm* owner);
Made NewStampScale(CDeviceModelMgrDdm* owner);
Made NewStampColor(CDeviceModelMgrDdm* owner);
Made NewStampNameList(CDeviceModelMgrDdm* owner);
Made NewHeaderLfHeight(CDeviceModelMgrDdm* owner);
Made NewDefaultFontSize(CDeviceModelMgrDdm* owner);

// Finishing.
Made NewStapleEdge(CDeviceModelMgrDdm* owner);
Made NewPunchEdge(CDeviceModelMgrDdm* owner);
Made NewMarginEdge(CDeviceModelMgrDdm* owner);
Made NewPunchHoleSetting(CDeviceModelMgrDdm* owner);
Made NewMixStaple(CDeviceModelMgrDdm* owner);
Made NewMixPunch(CDeviceModelMgrDdm* owner);
Made NewUseTabCoatPaper(CDeviceModelMgrDdm* owner);
Made NewFoldingType(CDeviceModelMgrDdm* owner);
Made NewCenterMargin(CDeviceModelMgrDdm* owner);
Made NewSeparatorOptions(CDeviceModelMgrDdm* owner);

// Trays and paper.
Made NewPaperInDevice(CDeviceModelMgrDdm* owner);
Made NewTrayModuleSelect(CDeviceModelMgrDdm* owner);
Made NewTrayModuleSelectKisyu(CDeviceModelMgrDdm* owner);
Made NewMemorySelect(CDeviceModelMgrDdm* owner);
Made NewCustomPaperSize(CDeviceModelMgrDdm* owner);
Made NewCustomPaperName(CDeviceModelMgrDdm* owner);

// Image and colour.
Made NewFixedQuality(CDeviceModelMgrDdm* owner);
Made NewColorTemperature(CDeviceModelMgrDdm* owner);
Made NewGammaCorrection(CDeviceModelMgrDdm* owner);
Made NewTonerSave(CDeviceModelMgrDdm* owner);
Made NewIcmMode(CDeviceModelMgrDdm* owner);
Made NewNegativeImage(CDeviceModelMgrDdm* owner);
Made NewImageConversion(CDeviceModelMgrDdm* owner);
Made NewGradationEnhance(CDeviceModelMgrDdm* owner);
Made NewProfileInputImage(CDeviceModelMgrDdm* owner);
Made NewAdjustObject(CDeviceModelMgrDdm* owner);
Made NewFewColorPrint(CDeviceModelMgrDdm* owner);

// Job, account and passwords.
Made NewPassword(CDeviceModelMgrDdm* owner);
Made NewPasswordWithEncrypting(CDeviceModelMgrDdm* owner);
Made NewPrintType(CDeviceModelMgrDdm* owner);
Made NewEnableTqa(CDeviceModelMgrDdm* owner);
Made NewLorebinNo(CDeviceModelMgrDdm* owner);
Made NewDelayedPrintTime(CDeviceModelMgrDdm* owner);

// Identity, versions and DEVMODE fields.
Made NewDeviceName(CDeviceModelMgrDdm* owner);
Made NewSpecVersion(CDeviceModelMgrDdm* owner);
Made NewDmDriverVersion(CDeviceModelMgrDdm* owner);
Made NewDmFields(CDeviceModelMgrDdm* owner);
// The page orientation of the public DEVMODE, for models that map no
// feature to its ID.
Made NewDmOrientation(CDeviceModelMgrDdm* owner);
Made NewPaperWidthLength(CDeviceModelMgrDdm* owner);
Made NewPrintQuality(CDeviceModelMgrDdm* owner);
Made NewFormName(CDeviceModelMgrDdm* owner);
Made NewResolutionPqyr(CDeviceModelMgrDdm* owner);
Made NewDriverVersion(CDeviceModelMgrDdm* owner);
Made NewDmStructVersion(CDeviceModelMgrDdm* owner);
Made NewModelName(CDeviceModelMgrDdm* owner);
Made NewModelId(CDeviceModelMgrDdm* owner);
Made NewNetworkAddress(CDeviceModelMgrDdm* owner);
Made NewConfigEnableBidi(CDeviceModelMgrDdm* owner);
// Null when the model maps every one of its settings itself.
Made NewRequisiteFeatures(CDeviceModelMgrDdm* owner);

}  // namespace Qvpf::ddm_adapters
