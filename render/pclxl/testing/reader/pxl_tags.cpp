/*
 * Turns the numeric tags of a PCL XL stream into names and message texts, and derives the shape of
 * a value from its data-type tag. The name lookups share one linear search over three constant
 * tables, and the Describe functions add the number in hex to what a lookup found. The shape
 * functions need no table of tags: the high nibble gives the layout and the low nibble the element
 * type, so ElementsOf times ElementBytes is the byte size of a value that is not an array. Nothing
 * here keeps state between calls.
 */
#include "pclxl/testing/reader/pxl_tags.h"

#include <cstdio>

namespace pxl_testing {
namespace {

// One row of a name table. The name points at a string literal, so the pointers handed out by the
// lookups stay valid for the whole run and are not to be freed.
struct Named {
  // Sixteen bits, so that one row type serves both the 8-bit tags and the 16-bit attribute
  // identifiers.
  uint16_t code;
  const char* name;
};

// The codes repeat the operator enum of the header with nothing tying the two together: an
// operator added there but not here is described as unknown. Gaps such as 0x45 are codes without a
// name.
constexpr Named kOperators[] = {
    {0x41, "BeginSession"},
    {0x42, "EndSession"},
    {0x43, "BeginPage"},
    {0x44, "EndPage"},
    {0x46, "VendorUnique"},
    {0x47, "Comment"},
    {0x48, "OpenDataSource"},
    {0x49, "CloseDataSource"},
    {0x4A, "EchoComment"},
    {0x4B, "Query"},
    {0x4C, "Diagnostic3"},
    {0x4F, "BeginFontHeader"},
    {0x50, "ReadFontHeader"},
    {0x51, "EndFontHeader"},
    {0x52, "BeginChar"},
    {0x53, "ReadChar"},
    {0x54, "EndChar"},
    {0x55, "RemoveFont"},
    {0x56, "SetCharAttributes"},
    {0x57, "SetDefaultGS"},
    {0x58, "SetColorTreatment"},
    {0x5B, "BeginStream"},
    {0x5C, "ReadStream"},
    {0x5D, "EndStream"},
    {0x5E, "ExecStream"},
    {0x5F, "RemoveStream"},
    {0x60, "PopGS"},
    {0x61, "PushGS"},
    {0x62, "SetClipReplace"},
    {0x63, "SetBrushSource"},
    {0x64, "SetCharAngle"},
    {0x65, "SetCharScale"},
    {0x66, "SetCharShear"},
    {0x67, "SetClipIntersect"},
    {0x68, "SetClipRectangle"},
    {0x69, "SetClipToPage"},
    {0x6A, "SetColorSpace"},
    {0x6B, "SetCursor"},
    {0x6C, "SetCursorRel"},
    {0x6D, "SetHalftoneMethod"},
    {0x6E, "SetFillMode"},
    {0x6F, "SetFont"},
    {0x70, "SetLineDash"},
    {0x71, "SetLineCap"},
    {0x72, "SetLineJoin"},
    {0x73, "SetMiterLimit"},
    {0x74, "SetPageDefaultCTM"},
    {0x75, "SetPageOrigin"},
    {0x76, "SetPageRotation"},
    {0x77, "SetPageScale"},
    {0x78, "SetPaintTxMode"},
    {0x79, "SetPenSource"},
    {0x7A, "SetPenWidth"},
    {0x7B, "SetROP"},
    {0x7C, "SetSourceTxMode"},
    {0x7D, "SetCharBoldValue"},
    {0x7E, "SetNeutralAxis"},
    {0x7F, "SetClipMode"},
    {0x80, "SetPathToClip"},
    {0x81, "SetCharSubMode"},
    {0x82, "BeginUserDefinedLineCap"},
    {0x83, "EndUserDefinedLineCap"},
    {0x84, "CloseSubPath"},
    {0x85, "NewPath"},
    {0x86, "PaintPath"},
    {0x91, "ArcPath"},
    {0x92, "SetColorTrapping"},
    {0x93, "BezierPath"},
    {0x94, "SetAdaptiveHalftoning"},
    {0x95, "BezierRelPath"},
    {0x96, "Chord"},
    {0x97, "ChordPath"},
    {0x98, "Ellipse"},
    {0x99, "EllipsePath"},
    {0x9B, "LinePath"},
    {0x9D, "LineRelPath"},
    {0x9E, "Pie"},
    {0x9F, "PiePath"},
    {0xA0, "Rectangle"},
    {0xA1, "RectanglePath"},
    {0xA2, "RoundRectangle"},
    {0xA3, "RoundRectanglePath"},
    {0xA8, "Text"},
    {0xA9, "TextPath"},
    {0xB0, "BeginImage"},
    {0xB1, "ReadImage"},
    {0xB2, "EndImage"},
    {0xB3, "BeginRastPattern"},
    {0xB4, "ReadRastPattern"},
    {0xB5, "EndRastPattern"},
    {0xB6, "BeginScan"},
    {0xB8, "EndScan"},
    {0xB9, "ScanLineRel"},
    {0xBF, "PassThrough"},
};

// Kept apart from the operators because the numbers overlap: 0x41 finds ArcDirection here but
// BeginSession in kOperators.
constexpr Named kAttributes[] = {
    {0x02, "PaletteDepth"},
    {0x03, "ColorSpace"},
    {0x04, "NullBrush"},
    {0x05, "NullPen"},
    {0x06, "PaletteData"},
    {0x07, "PaletteIndex"},
    {0x08, "PatternSelectID"},
    {0x09, "GrayLevel"},
    {0x0A, "Lightness"},
    {0x0B, "RGBColor"},
    {0x0C, "PatternOrigin"},
    {0x0D, "NewDestinationSize"},
    {0x0E, "PrimaryArray"},
    {0x0F, "PrimaryDepth"},
    {0x10, "Saturation"},
    {0x11, "ColorimetricColorSpace"},
    {0x12, "XYChromaticities"},
    {0x13, "WhiteReferencePoint"},
    {0x14, "CRGBMinMax"},
    {0x15, "GammaGain"},
    {0x1D, "AllObjectTypes"},
    {0x1E, "TextObjects"},
    {0x1F, "VectorObjects"},
    {0x20, "RasterObjects"},
    {0x21, "DeviceMatrix"},
    {0x22, "DitherMatrixDataType"},
    {0x23, "DitherOrigin"},
    {0x24, "MediaDestination"},
    {0x25, "MediaSize"},
    {0x26, "MediaSource"},
    {0x27, "MediaType"},
    {0x28, "Orientation"},
    {0x29, "PageAngle"},
    {0x2A, "PageOrigin"},
    {0x2B, "PageScale"},
    {0x2C, "ROP3"},
    {0x2D, "TxMode"},
    {0x2F, "CustomMediaSize"},
    {0x30, "CustomMediaSizeUnits"},
    {0x31, "PageCopies"},
    {0x32, "DitherMatrixSize"},
    {0x33, "DitherMatrixDepth"},
    {0x34, "SimplexPageMode"},
    {0x35, "DuplexPageMode"},
    {0x36, "DuplexPageSide"},
    {0x37, "LineStartCapStyle"},
    {0x38, "LineEndCapStyle"},
    {0x41, "ArcDirection"},
    {0x42, "BoundingBox"},
    {0x43, "DashOffset"},
    {0x44, "EllipseDimension"},
    {0x45, "EndPoint"},
    {0x46, "FillMode"},
    {0x47, "LineCapStyle"},
    {0x48, "LineJoinStyle"},
    {0x49, "MiterLength"},
    {0x4A, "LineDashStyle"},
    {0x4B, "PenWidth"},
    {0x4C, "Point"},
    {0x4D, "NumberOfPoints"},
    {0x4E, "SolidLine"},
    {0x4F, "StartPoint"},
    {0x50, "PointType"},
    {0x51, "ControlPoint1"},
    {0x52, "ControlPoint2"},
    {0x53, "ClipRegion"},
    {0x54, "ClipMode"},
    {0x61, "ColorDepthArray"},
    {0x62, "ColorDepth"},
    {0x63, "BlockHeight"},
    {0x64, "ColorMapping"},
    {0x65, "CompressMode"},
    {0x66, "DestinationBox"},
    {0x67, "DestinationSize"},
    {0x68, "PatternPersistence"},
    {0x69, "PatternDefineID"},
    {0x6B, "SourceHeight"},
    {0x6C, "SourceWidth"},
    {0x6D, "StartLine"},
    {0x6E, "PadBytesMultiple"},
    {0x6F, "BlockByteLength"},
    {0x73, "NumberOfScanLines"},
    {0x78, "ColorTreatment"},
    {0x81, "CommentData"},
    {0x82, "DataOrg"},
    {0x86, "Measure"},
    {0x88, "SourceType"},
    {0x89, "UnitsPerMeasure"},
    {0x8B, "StreamName"},
    {0x8C, "StreamDataLength"},
    {0x8F, "ErrorReport"},
    {0xA1, "CharAngle"},
    {0xA2, "CharCode"},
    {0xA3, "CharDataSize"},
    {0xA4, "CharScale"},
    {0xA5, "CharShear"},
    {0xA6, "CharSize"},
    {0xA7, "FontHeaderLength"},
    {0xA8, "FontName"},
    {0xA9, "FontFormat"},
    {0xAA, "SymbolSet"},
    {0xAB, "TextData"},
    {0xAC, "CharSubModeArray"},
    {0xAD, "WritingMode"},
    {0xAF, "XSpacingData"},
    {0xB0, "YSpacingData"},
    {0xB1, "CharBoldValue"},
};

// The last four rows have names although they are not value types, so a non-empty DataTypeName
// does not mean that IsValueType holds.
constexpr Named kDataTypes[] = {
    {0xC0, "ubyte"},
    {0xC1, "uint16"},
    {0xC2, "uint32"},
    {0xC3, "sint16"},
    {0xC4, "sint32"},
    {0xC5, "real32"},
    {0xC8, "ubyte_array"},
    {0xC9, "uint16_array"},
    {0xCA, "uint32_array"},
    {0xCB, "sint16_array"},
    {0xCC, "sint32_array"},
    {0xCD, "real32_array"},
    {0xD0, "ubyte_xy"},
    {0xD1, "uint16_xy"},
    {0xD2, "uint32_xy"},
    {0xD3, "sint16_xy"},
    {0xD4, "sint32_xy"},
    {0xD5, "real32_xy"},
    {0xE0, "ubyte_box"},
    {0xE1, "uint16_box"},
    {0xE2, "uint32_box"},
    {0xE3, "sint16_box"},
    {0xE4, "sint32_box"},
    {0xE5, "real32_box"},
    {0xF8, "attr_ubyte"},
    {0xF9, "attr_uint16"},
    {0xFA, "dataLength"},
    {0xFB, "dataLengthByte"},
};

// Taking the table by reference lets the compiler deduce N, so a table can grow without a separate
// length to maintain.
template <size_t N>
const char* Find(const Named (&table)[N], uint16_t code) {
  // The scan does not rely on the rows being sorted; if a code were listed twice, the first row
  // would win.
  for (const Named& n : table)
    if (n.code == code) return n.name;
  // An empty string rather than null, because Describe reads the first character of the name
  // without a null check.
  return "";
}

// Expects a non-null name, where empty means not found. Code 0xB1 with "ReadImage" gives
// "ReadImage (0xB1)"; code 0x45 with an empty name gives "unknown 0x45".
std::string Describe(const char* name, uint16_t code) {
  char hex[16];
  // At least two digits are written, and a 16-bit code needs at most four, so the longest text,
  // such as 0xFFFF, fits the buffer with its terminator.
  std::snprintf(hex, sizeof hex, "0x%02X", code);
  return *name ? std::string(name) + " (" + hex + ")" : std::string("unknown ") + hex;
}

}  // namespace

// The 8-bit tag widens to the 16-bit code of the table without changing its value.
const char* OperatorName(uint8_t tag) { return Find(kOperators, tag); }
const char* AttributeName(uint16_t id) { return Find(kAttributes, id); }
const char* DataTypeName(uint8_t tag) { return Find(kDataTypes, tag); }
std::string DescribeOperator(uint8_t tag) { return Describe(OperatorName(tag), tag); }
std::string DescribeAttribute(uint16_t id) { return Describe(AttributeName(id), id); }

bool IsValueType(uint8_t type) {
  const int low = type & 0x0F, high = type & 0xF0;
  // Under 0xC0 the low nibbles 0 to 5 are scalars and 8 to 13 arrays, which leaves out 0xC6, 0xC7,
  // 0xCE and 0xCF. Pairs and boxes have no array form, so under 0xD0 and 0xE0 only 0 to 5 pass.
  return (high == 0xC0 && (low <= 5 || (low >= 8 && low <= 0xD))) || ((high == 0xD0 || high == 0xE0) && low <= 5);
}

// Relies on the six array tags being contiguous, 0xC8 to 0xCD.
bool IsArrayType(uint8_t type) { return type >= kUByteArray && type <= kReal32Array; }

// Looks at the layout only and does not reject tags that are no value type: 0xF8 gives 1 and 0xDF
// gives 2. IsValueType is the test for that.
int ElementsOf(uint8_t type) {
  switch (type & 0xF0) {
    case 0xD0: return 2;
    case 0xE0: return 4;
    // Scalars and arrays share the high nibble 0xC0, so they have to be told apart here. An array
    // gives 0 because its length is not part of the tag.
    default: return IsArrayType(type) ? 0 : 1;
  }
}

int ElementBytes(uint8_t type) {
  // Indexed by element type in the order of the tags: ubyte, uint16, uint32, sint16, sint32,
  // real32.
  static constexpr int kBytes[] = {1, 2, 4, 2, 4, 4};
  // Arrays start at low nibble 8, so they are rebased to 0: 0xCB gives 3, the same index as sint16
  // (0xC3) and sint16_xy (0xD3), hence 2 bytes.
  const int base = IsArrayType(type) ? type - kUByteArray : type & 0x0F;
  return base >= 0 && base < 6 ? kBytes[base] : 0;
}

}  // namespace pxl_testing
