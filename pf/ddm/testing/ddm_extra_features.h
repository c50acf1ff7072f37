/*
 * Supplies one block of printer description text as a constant that the including tests share.
 * Most features are complete, with a type, an input kind and a default. OffsetStacking, PaperType,
 * BypassPaperType and PaperSize list only options and leave the rest to the text they are merged
 * after. Because the text is shared, changing a default or a map number can alter the outcome of
 * any test that builds its model with it.
 */
#pragma once
// Description text merged after the sample for the adapter tests: the
// features the adapters read that the sample printer does not have, and
// "*DdmMap:" settings of every kind for the description-driven adapter.
namespace Qvpf::testing {

// Everything between the delimiters is data, so a C++ comment put inside would become description
// text, and a closing parenthesis directly followed by a double quote would end the literal early.
// "*DdmMap:" appears at two levels: inside an option, where it gives that choice a number (A4 is
// 9, Letter is 1), and directly in a feature, where it numbers the whole feature (ZoomPercent is
// 0x1410). The Tray1 values belong together: A4 is 210 by 297 mm, which in hundredths of a
// millimetre gives the width 21000 and length 29700. Change them as a set.
inline constexpr const char kDdmExtraFeatures[] = R"(
*Feature: OffsetStacking
{
    *Option: OffsetPerSet
    *Option: OffsetPerJob
    *Option: OffsetPerPage
    *Option: OffsetPerCollate
}
*Feature: WatermarkOptions
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Foreground
    *Option: Foreground
    *Option: Transparency
    *Option: Background
}
*Feature: MixPageOrientation
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Portrait
    *Option: Portrait
    *Option: Landscape
}
*Feature: wmScale
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: STR(5)
    *DefaultOption: "100"
}
*Feature: HFFontSize
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: STR(5)
    *DefaultOption: "10"
}
*Feature: FontSetupNotAppFontSize
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(8)
    *DefaultOption: "10.5"
}
*Feature: CenterMargin
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
    *Option: Auto
}
*Feature: HCFTray
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: None
    *Option: None
    *Option: HCF2
}
*Feature: PaperSize_Tray1
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(32)
    *DefaultOption: "A4"
}
*Feature: PaperSize_Tray7
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(32)
    *DefaultOption: "Letter"
}
*Feature: PaperDirection_Tray1
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(16)
    *DefaultOption: "LEF"
}
*Feature: PaperType_Tray1
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(16)
    *DefaultOption: "Plain"
}
*Feature: PaperWidth_Tray1
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: STR(8)
    *DefaultOption: "21000"
}
*Feature: PaperLength_Tray1
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: STR(8)
    *DefaultOption: "29700"
}
*Feature: PaperType
{
    *Option: Plain
    {
        *DdmMap: 1
    }
    *Option: Thick1
    {
        *DdmMap: 5
    }
}
*Feature: BypassPaperType
{
    *Option: Tab2
    {
        *DdmMap: 40
    }
}
*Feature: PaperSize
{
    *Option: A4
    {
        *DdmMap: 9
    }
    *Option: Letter
    {
        *DdmMap: 1
    }
}
*Feature: InstalledMemory
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: 256MB
    *Option: 256MB
    *Option: 512MB
    *Option: 1GB
}
*Feature: ProColorTemperature
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: 6500K
    *Option: 5000K
    *Option: 6500K
    *Option: 9300K
}
*Feature: RasterModePrint
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
}
*Feature: ProfileInputImage
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: None
    *Option: None
    *Option: Monitor
    *Option: FileName
}
*Feature: pfsst_TonerSave
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: On
    *Option: On
    *Option: Off
}
*Feature: MailboxNumber
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(6)
    *DefaultOption: "12"
}
*Feature: DelayedPrintTime
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(8)
    *DefaultOption: "2590"
}
*Feature: NetworkAddress
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(42)
    *DefaultOption: "192.0.2.7"
}
*Feature: GetTrayInfomation
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
}
*Feature: SecurePrintPasscode
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(13)
    *MaxLength: 12
    *DefaultOption: ""
}
*Feature: wmColor
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: LONG
    *DdmMap: 0x73F
    *DefaultOption: "0"
}
*Feature: wmName
{
    *OEMDataType: TEMPORARY
    *InputType: Text
    *DataType: STR(32)
    *DdmMap: 0x129
    *DefaultOption: ""
}
*Feature: BindingEdgePosition
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: LONG
    *DdmMap: 0x10B
    *DefaultOption: "0"
}
*Feature: ZoomPercent
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: LONG
    *DdmMap: 0x1410
    *MinValue: 25
    *MaxValue: 400
    *DefaultOption: "100"
}
*Feature: WideNumber
{
    *OEMDataType: TEMPORARY
    *InputType: Integer
    *DataType: DOUBLE
    *DdmMap: 0x1413
    *DefaultOption: "1"
}
*Feature: ComboChoice
{
    *OEMDataType: TEMPORARY
    *InputType: Combo
    *DataType: BYTE
    *DdmMap: 0x1415
    *DefaultOption: A
    *Option: A
}
*Feature: SecondDuplex
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DdmMap: 0x10
    *DefaultOption: A
    *Option: A
}
)";

}  // namespace Qvpf::testing
