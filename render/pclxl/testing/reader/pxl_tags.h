/*
 * Gives the tags symbolic values and declares the functions that name them and work out value
 * sizes. The enums are unscoped with a fixed underlying type, so their constants compare directly
 * with integers read from a stream. Operator tags end at 0xBF and data-type tags start at 0xC0, so
 * a single tag byte can belong to only one of these two sets. Attribute identifiers reuse numbers
 * of the operator range, so the reader must know from the position in the stream that a number is
 * an attribute.
 */
#pragma once
// The vocabulary of the PCL XL binary stream (protocol classes 1.1 to 3.0):
// data-type tags, operator tags and attribute identifiers with their
// published names, for reading and for messages.
#include <cstdint>
#include <string>

namespace pxl_testing {

// Data-type tags.
enum : uint8_t {
  // The low nibble, 0 to 5, selects the element type, and the rows below repeat this order. The
  // size and shape functions compute with these numbers, so the values cannot be rearranged.
  kUByte = 0xC0, kUInt16 = 0xC1, kUInt32 = 0xC2, kSInt16 = 0xC3, kSInt32 = 0xC4, kReal32 = 0xC5,
  // Each array tag is its scalar tag plus 8: 0xC1 becomes 0xC9.
  kUByteArray = 0xC8, kUInt16Array = 0xC9, kUInt32Array = 0xCA, kSInt16Array = 0xCB, kSInt32Array = 0xCC,
  kReal32Array = 0xCD,
  // Two elements of the type in the low nibble: a kSInt16Xy value takes 2 x 2 = 4 bytes.
  kUByteXy = 0xD0, kUInt16Xy = 0xD1, kUInt32Xy = 0xD2, kSInt16Xy = 0xD3, kSInt32Xy = 0xD4, kReal32Xy = 0xD5,
  // Four elements of the type in the low nibble: a kUInt16Box value takes 4 x 2 = 8 bytes.
  kUByteBox = 0xE0, kUInt16Box = 0xE1, kUInt32Box = 0xE2, kSInt16Box = 0xE3, kSInt32Box = 0xE4, kReal32Box = 0xE5,
  // These tags introduce no typed value, and IsValueType is false for them. The first two announce
  // an attribute identifier of one or two bytes, the last two the length of embedded data in four
  // bytes or one.
  kAttrUByte = 0xF8, kAttrUInt16 = 0xF9, kEmbeddedLong = 0xFA, kEmbeddedByte = 0xFB,
};

// Operator tags.
enum : uint8_t {
  // The numbering has gaps, here 0x45, so a range check is not enough to recognise an operator; an
  // empty OperatorName is the test.
  kBeginSession = 0x41, kEndSession = 0x42, kBeginPage = 0x43, kEndPage = 0x44, kVendorUnique = 0x46,
  kComment = 0x47, kOpenDataSource = 0x48, kCloseDataSource = 0x49, kEchoComment = 0x4A, kQuery = 0x4B,
  kDiagnostic3 = 0x4C, kBeginFontHeader = 0x4F, kReadFontHeader = 0x50, kEndFontHeader = 0x51,
  kBeginChar = 0x52, kReadChar = 0x53, kEndChar = 0x54, kRemoveFont = 0x55, kSetCharAttributes = 0x56,
  kSetDefaultGS = 0x57, kSetColorTreatment = 0x58, kBeginStream = 0x5B, kReadStream = 0x5C,
  kEndStream = 0x5D, kExecStream = 0x5E, kRemoveStream = 0x5F, kPopGS = 0x60, kPushGS = 0x61,
  kSetClipReplace = 0x62, kSetBrushSource = 0x63, kSetCharAngle = 0x64, kSetCharScale = 0x65,
  kSetCharShear = 0x66, kSetClipIntersect = 0x67, kSetClipRectangle = 0x68, kSetClipToPage = 0x69,
  kSetColorSpace = 0x6A, kSetCursor = 0x6B, kSetCursorRel = 0x6C, kSetHalftoneMethod = 0x6D,
  kSetFillMode = 0x6E, kSetFont = 0x6F, kSetLineDash = 0x70, kSetLineCap = 0x71, kSetLineJoin = 0x72,
  kSetMiterLimit = 0x73, kSetPageDefaultCTM = 0x74, kSetPageOrigin = 0x75, kSetPageRotation = 0x76,
  kSetPageScale = 0x77, kSetPaintTxMode = 0x78, kSetPenSource = 0x79, kSetPenWidth = 0x7A, kSetROP = 0x7B,
  kSetSourceTxMode = 0x7C, kSetCharBoldValue = 0x7D, kSetNeutralAxis = 0x7E, kSetClipMode = 0x7F,
  kSetPathToClip = 0x80, kSetCharSubMode = 0x81, kBeginUserDefinedLineCap = 0x82,
  kEndUserDefinedLineCap = 0x83, kCloseSubPath = 0x84, kNewPath = 0x85, kPaintPath = 0x86,
  kArcPath = 0x91, kSetColorTrapping = 0x92, kBezierPath = 0x93, kSetAdaptiveHalftoning = 0x94,
  kBezierRelPath = 0x95, kChord = 0x96, kChordPath = 0x97, kEllipse = 0x98, kEllipsePath = 0x99,
  // 0x9A and 0x9C are unassigned here, which puts kLineRelPath two above kLinePath.
  kLinePath = 0x9B, kLineRelPath = 0x9D, kPie = 0x9E, kPiePath = 0x9F, kRectangle = 0xA0,
  kRectanglePath = 0xA1, kRoundRectangle = 0xA2, kRoundRectanglePath = 0xA3, kText = 0xA8,
  kTextPath = 0xA9, kBeginImage = 0xB0, kReadImage = 0xB1, kEndImage = 0xB2, kBeginRastPattern = 0xB3,
  kReadRastPattern = 0xB4, kEndRastPattern = 0xB5, kBeginScan = 0xB6, kEndScan = 0xB8,
  // 0xBF is the last number before the data-type tags begin.
  kScanLineRel = 0xB9, kPassThrough = 0xBF,
};

// Attribute identifiers.
enum : uint16_t {
  // Sixteen bits wide to match the two-byte identifier form, although the identifiers listed all
  // fit in one byte, the highest being 0xB1.
  aPaletteDepth = 0x02, aColorSpace = 0x03, aNullBrush = 0x04, aNullPen = 0x05, aPaletteData = 0x06,
  aPaletteIndex = 0x07, aPatternSelectID = 0x08, aGrayLevel = 0x09, aLightness = 0x0A, aRGBColor = 0x0B,
  aPatternOrigin = 0x0C, aNewDestinationSize = 0x0D, aPrimaryArray = 0x0E, aPrimaryDepth = 0x0F,
  aSaturation = 0x10, aColorimetricColorSpace = 0x11, aXYChromaticities = 0x12,
  aWhiteReferencePoint = 0x13, aCRGBMinMax = 0x14, aGammaGain = 0x15, aAllObjectTypes = 0x1D,
  aTextObjects = 0x1E, aVectorObjects = 0x1F, aRasterObjects = 0x20, aDeviceMatrix = 0x21,
  aDitherMatrixDataType = 0x22, aDitherOrigin = 0x23, aMediaDestination = 0x24, aMediaSize = 0x25,
  aMediaSource = 0x26, aMediaType = 0x27, aOrientation = 0x28, aPageAngle = 0x29, aPageOrigin = 0x2A,
  aPageScale = 0x2B, aROP3 = 0x2C, aTxMode = 0x2D, aCustomMediaSize = 0x2F, aCustomMediaSizeUnits = 0x30,
  aPageCopies = 0x31, aDitherMatrixSize = 0x32, aDitherMatrixDepth = 0x33, aSimplexPageMode = 0x34,
  aDuplexPageMode = 0x35, aDuplexPageSide = 0x36, aLineStartCapStyle = 0x37, aLineEndCapStyle = 0x38,
  aArcDirection = 0x41, aBoundingBox = 0x42, aDashOffset = 0x43, aEllipseDimension = 0x44,
  aEndPoint = 0x45, aFillMode = 0x46, aLineCapStyle = 0x47, aLineJoinStyle = 0x48, aMiterLength = 0x49,
  aLineDashStyle = 0x4A, aPenWidth = 0x4B, aPoint = 0x4C, aNumberOfPoints = 0x4D, aSolidLine = 0x4E,
  aStartPoint = 0x4F, aPointType = 0x50, aControlPoint1 = 0x51, aControlPoint2 = 0x52,
  aClipRegion = 0x53, aClipMode = 0x54, aColorDepthArray = 0x61, aColorDepth = 0x62,
  aBlockHeight = 0x63, aColorMapping = 0x64, aCompressMode = 0x65, aDestinationBox = 0x66,
  aDestinationSize = 0x67, aPatternPersistence = 0x68, aPatternDefineID = 0x69, aSourceHeight = 0x6B,
  aSourceWidth = 0x6C, aStartLine = 0x6D, aPadBytesMultiple = 0x6E, aBlockByteLength = 0x6F,
  aNumberOfScanLines = 0x73, aColorTreatment = 0x78, aCommentData = 0x81, aDataOrg = 0x82,
  aMeasure = 0x86, aSourceType = 0x88, aUnitsPerMeasure = 0x89, aStreamName = 0x8B,
  aStreamDataLength = 0x8C, aErrorReport = 0x8F, aCharAngle = 0xA1, aCharCode = 0xA2, aCharDataSize = 0xA3,
  aCharScale = 0xA4, aCharShear = 0xA5, aCharSize = 0xA6, aFontHeaderLength = 0xA7, aFontName = 0xA8,
  aFontFormat = 0xA9, aSymbolSet = 0xAA, aTextData = 0xAB, aCharSubModeArray = 0xAC, aWritingMode = 0xAD,
  // 0xAE is skipped between aWritingMode and aXSpacingData.
  aXSpacingData = 0xAF, aYSpacingData = 0xB0, aCharBoldValue = 0xB1,
};

// The published name of an operator, or empty for a tag that is none.
const char* OperatorName(uint8_t tag);
// The published name of an attribute, or empty for an unknown identifier.
const char* AttributeName(uint16_t id);
// The published name of a data type, or empty for a tag that is none.
const char* DataTypeName(uint8_t tag);

// "ReadImage (0xB1)" and the like, for messages.
std::string DescribeOperator(uint8_t tag);
// Never gives an empty text: an identifier without a name, such as 0x2E, comes out as "unknown
// 0x2E".
std::string DescribeAttribute(uint16_t id);

// Data-type tag arithmetic: the element count of a value of this tag (1, 2
// for _xy, 4 for _box, 0 for arrays) and the bytes of one element.
int ElementsOf(uint8_t type);
// Gives 0 when the low nibble names no element type, as for 0xF8. A tag that is no value can still
// give a size, since 0x41 yields 2, so check IsValueType first.
int ElementBytes(uint8_t type);
// True for the tags whose element count has to come from the data, where ElementsOf gives 0.
bool IsArrayType(uint8_t type);
// True for scalar, array, _xy and _box tags; false for operators and for the attribute and data
// length tags.
bool IsValueType(uint8_t type);

}  // namespace pxl_testing
