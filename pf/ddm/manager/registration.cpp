#include <string>

#include "ddm/adapters/adapter_factory.h"
#include "ddm/manager/ddm_manager.h"
#include "ddm/manager/simple_map.h"
#include "description/text/string_convert.h"

namespace Qvpf {
namespace {

using namespace ddm_adapters;

// When a row of the registration is built, by the driver's language.
enum class When { kAlways, kNotPs, kPs, kPsPclRqtm, kPclRqtm, kDqz };

struct Row {
  Made (*make)(CDeviceModelMgrDdm*);
  When when;
};

// Rows 2 to 36, then the tray-module alternative, then rows 39 to 46.
constexpr Row kFirstRows[] = {
    {NewOffsetCatch, When::kAlways},        {NewWatermarkOptions, When::kAlways},
    {NewEnableTqa, When::kAlways},          {NewNupType, When::kAlways},
    {NewDmFields, When::kAlways},           {NewFormName, When::kAlways},
    {NewPunchHoleSetting, When::kAlways},   {NewFoldingType, When::kAlways},
    {NewResolutionPqyr, When::kAlways},     {NewPrintQuality, When::kAlways},
    {NewPaperWidthLength, When::kAlways},   {NewDriverVersion, When::kAlways},
    {NewDmDriverVersion, When::kAlways},    {NewDmStructVersion, When::kAlways},
    {NewModelName, When::kAlways},          {NewStampNameList, When::kAlways},
    {NewStampColor, When::kAlways},         {NewMixStaple, When::kAlways},
    {NewMixPunch, When::kAlways},           {NewPassword, When::kAlways},
    {NewNetworkAddress, When::kAlways},     {NewModelId, When::kAlways},
    {NewDelayedPrintTime, When::kAlways},   {NewUseTabCoatPaper, When::kAlways},
    {NewDeviceName, When::kAlways},         {NewSpecVersion, When::kAlways},
    {NewPunchEdge, When::kAlways},          {NewStapleEdge, When::kAlways},
    {NewMarginEdge, When::kAlways},         {NewLorebinNo, When::kAlways},
    {NewPasswordWithEncrypting, When::kAlways}, {NewConfigEnableBidi, When::kAlways},
    {NewTonerSave, When::kAlways},          {NewColorTemperature, When::kAlways},
    {NewGammaCorrection, When::kAlways},
    // The orientation field: the render modules place pages by its ID,
    // which a model's own feature map takes first when it has one.
    {NewDmOrientation, When::kAlways},
};

constexpr Row kMiddleRows[] = {
    {NewPaperInDevice, When::kAlways},     {NewFixedQuality, When::kAlways},
    {NewCustomPaperSize, When::kAlways},   {NewCustomPaperName, When::kAlways},
    {NewStampScale, When::kAlways},        {NewPageComposeType, When::kAlways},
    {NewMixPageOrientation, When::kAlways}, {NewPaperSizePerfectBinding, When::kAlways},
};

// Rows 47 to 63, decided by the language read after row 46.
constexpr Row kLanguageRows[] = {
    {NewOutputPaperSize, When::kNotPs},    {NewProfileInputImage, When::kNotPs},
    {NewFewColorPrint, When::kNotPs},      {NewPrintType, When::kNotPs},
    {NewAdjustObject, When::kNotPs},       {NewDefaultFontSize, When::kNotPs},
    {NewHeaderLfHeight, When::kNotPs},     {NewMemorySelect, When::kNotPs},
    {NewGradationEnhance, When::kNotPs},   {NewFeedmapPaperSize, When::kNotPs},
    {NewSeparatorOptions, When::kPsPclRqtm}, {NewCenterMargin, When::kPsPclRqtm},
    {NewOutputPaperSizePs, When::kPs},     {NewNegativeImage, When::kPs},
    {NewIcmMode, When::kDqz},              {NewRequisiteFeatures, When::kNotPs},
    {NewImageConversion, When::kPclRqtm},
};

bool Applies(When when, const std::string& pdl) {
  switch (when) {
    case When::kAlways: return true;
    case When::kNotPs: return pdl != "PS";
    case When::kPs: return pdl == "PS";
    case When::kPsPclRqtm: return pdl == "PS" || pdl == "PCL" || pdl == "RQTM";
    case When::kPclRqtm: return pdl == "PCL" || pdl == "RQTM";
    case When::kDqz: return pdl == "DQZ";
  }
  return false;
}

void RegisterRows(CDeviceModelMgrDdm* manager, const Row* rows, size_t count, const std::string& pdl) {
  for (size_t i = 0; i < count; ++i)
    if (Applies(rows[i].when, pdl)) manager->Register(rows[i].make(manager));
}

}  // namespace

void RegisterDdmAdapters(CDeviceModelMgrDdm* manager) {
  DWORD number = 0;
  if (!ReadModelNumber(manager, &number)) number = 0;
  const DWORD type = number & 0xFFF0;
  const std::string none;
  manager->Register(std::make_unique<CDdmAdapter_SimpleMap>(manager, manager->FeatureList()));
  RegisterRows(manager, kFirstRows, std::size(kFirstRows), none);
  const bool kisyu = type == 0x7B0 || type == 0x7C0 || type == 0x7D0 || type == 0x860;
  manager->Register(kisyu ? NewTrayModuleSelectKisyu(manager) : NewTrayModuleSelect(manager));
  RegisterRows(manager, kMiddleRows, std::size(kMiddleRows), none);
  std::string pdl;
  manager->GetOption("PDLKind", &pdl);
  RegisterRows(manager, kLanguageRows, std::size(kLanguageRows), pdl);
}

}  // namespace Qvpf
