/*
 * Checks one scanned operation against a table of what the module sends and returns the first
 * breach as text, or an empty string. CheckStrictOperation finds the operator's rule, then tests
 * each attribute for type, repetition, membership and size, then looks for missing required ones.
 * Only after that does CheckCombinations compare attributes with each other, since it relies on
 * required ones being there and on types being right. The length form of embedded data comes last.
 * No state is kept between calls, so rules about the order of operators have no place here.
 */
#include "pclxl/testing/reader/pxl_strict.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "pclxl/testing/reader/pxl_tags.h"

namespace pxl_testing {
namespace {

// The data types the module writes; uint32 only for CharDataSize and
// StreamDataLength.
constexpr uint8_t kWritten[] = {kUByte,   kUInt16,  kUInt32,    kSInt16,   kReal32,  kUByteArray, kUInt16Array,
                                kSInt16Array, kUByteXy, kUInt16Xy, kSInt16Xy, kReal32Xy, kUByteBox, kSInt16Box};

// One attribute an operator may carry. A type must appear in this list and also in kWritten, so a
// type new to the table has to be added in both places.
struct Allowed {
  uint16_t id;
  std::initializer_list<uint8_t> types;
  // False also covers attributes that are needed only in some combinations; CheckCombinations
  // settles those.
  bool required;
};

// An empty attribute list means that the operator takes none, so an attribute sent with it is
// refused.
struct OperatorRule {
  uint8_t tag;
  std::initializer_list<Allowed> attributes;
};

// Every operator the module sends, with the attributes it sends with it.
const OperatorRule kRules[] = {
    {kBeginSession, {{aUnitsPerMeasure, {kUInt16Xy}, true}, {aMeasure, {kUByte}, true}, {aErrorReport, {kUByte}, true}}},
    {kOpenDataSource, {{aSourceType, {kUByte}, true}, {aDataOrg, {kUByte}, true}}},
    {kCloseDataSource, {}},
    {kEndSession, {}},
    {kComment, {{aCommentData, {kUByteArray}, true}}},
    {kPassThrough, {}},
    {kBeginPage,
     {{aOrientation, {kUByte}, true},
      {aMediaSource, {kUByte}, false},
      {aMediaSize, {kUByte}, false},
      {aCustomMediaSize, {kReal32Xy}, false},
      {aCustomMediaSizeUnits, {kUByte}, false}}},
    {kEndPage, {}},
    {kPushGS, {}},
    {kPopGS, {}},
    {kSetColorSpace, {{aColorSpace, {kUByte}, true}, {aPaletteDepth, {kUByte}, false}, {aPaletteData, {kUByteArray}, false}}},
    {kSetBrushSource,
     {{aNullBrush, {kUByte}, false},
      {aGrayLevel, {kUByte}, false},
      {aRGBColor, {kUByteArray}, false},
      {aPatternSelectID, {kSInt16}, false},
      {aPatternOrigin, {kSInt16Xy}, false}}},
    {kSetPenSource,
     {{aNullPen, {kUByte}, false},
      {aGrayLevel, {kUByte}, false},
      {aRGBColor, {kUByteArray}, false},
      {aPatternSelectID, {kSInt16}, false},
      {aPatternOrigin, {kSInt16Xy}, false}}},
    {kSetFillMode, {{aFillMode, {kUByte}, true}}},
    {kSetMiterLimit, {{aMiterLength, {kUInt16, kReal32}, true}}},
    {kSetLineCap, {{aLineCapStyle, {kUByte}, true}}},
    {kSetLineJoin, {{aLineJoinStyle, {kUByte}, true}}},
    {kSetLineDash, {{aSolidLine, {kUByte}, false}, {aLineDashStyle, {kUInt16Array}, false}, {aDashOffset, {kUInt16}, false}}},
    {kSetPenWidth, {{aPenWidth, {kUInt16}, true}}},
    {kSetClipReplace, {{aClipRegion, {kUByte}, true}}},
    {kSetClipRectangle, {{aClipRegion, {kUByte}, true}, {aBoundingBox, {kUByteBox, kSInt16Box}, true}}},
    {kSetClipToPage, {}},
    {kSetClipMode, {{aClipMode, {kUByte}, true}}},
    {kSetPaintTxMode, {{aTxMode, {kUByte}, true}}},
    {kSetSourceTxMode, {{aTxMode, {kUByte}, true}}},
    {kSetROP, {{aROP3, {kUByte}, true}}},
    {kSetFont, {{aFontName, {kUByteArray}, true}, {aCharSize, {kReal32}, true}, {aSymbolSet, {kUInt16}, true}}},
    {kSetCharScale, {{aCharScale, {kReal32Xy}, true}}},
    {kSetCharShear, {{aCharShear, {kReal32Xy}, true}}},
    {kSetCharAngle, {{aCharAngle, {kSInt16, kReal32}, true}}},
    {kSetCharBoldValue, {{aCharBoldValue, {kReal32}, true}}},
    {kSetCharSubMode, {{aCharSubModeArray, {kUByteArray}, true}}},
    {kSetCharAttributes, {{aWritingMode, {kUByte}, true}}},
    {kText,
     {{aTextData, {kUByteArray, kUInt16Array}, true},
      {aXSpacingData, {kSInt16Array}, false},
      {aYSpacingData, {kSInt16Array}, false}}},
    {kSetPageDefaultCTM, {}},
    {kSetPageOrigin, {{aPageOrigin, {kSInt16Xy}, true}}},
    {kSetPageRotation, {{aPageAngle, {kSInt16}, true}}},
    {kSetPageScale, {{aPageScale, {kReal32Xy}, true}}},
    {kSetCursor, {{aPoint, {kUByteXy, kSInt16Xy}, true}}},
    {kNewPath, {}},
    {kCloseSubPath, {}},
    {kPaintPath, {}},
    {kLinePath, {{aEndPoint, {kUByteXy, kSInt16Xy}, false}, {aNumberOfPoints, {kUInt16}, false}, {aPointType, {kUByte}, false}}},
    {kLineRelPath, {{aNumberOfPoints, {kUInt16}, true}, {aPointType, {kUByte}, true}}},
    {kBezierPath, {{aNumberOfPoints, {kUInt16}, true}, {aPointType, {kUByte}, true}}},
    {kBezierRelPath, {{aNumberOfPoints, {kUInt16}, true}, {aPointType, {kUByte}, true}}},
    {kRectangle, {{aBoundingBox, {kUByteBox, kSInt16Box}, true}}},
    {kEllipse, {{aBoundingBox, {kUByteBox, kSInt16Box}, true}}},
    {kBeginImage,
     {{aColorMapping, {kUByte}, true},
      {aColorDepth, {kUByte}, true},
      {aSourceWidth, {kUInt16}, true},
      {aSourceHeight, {kUInt16}, true},
      {aDestinationSize, {kUInt16Xy}, true}}},
    {kReadImage,
     {{aStartLine, {kUInt16}, true},
      {aBlockHeight, {kUInt16}, true},
      {aCompressMode, {kUByte}, true},
      {aPadBytesMultiple, {kUByte}, false}}},
    {kEndImage, {}},
    {kBeginRastPattern,
     {{aColorMapping, {kUByte}, true},
      {aColorDepth, {kUByte}, true},
      {aSourceWidth, {kUInt16}, true},
      {aSourceHeight, {kUInt16}, true},
      {aDestinationSize, {kUInt16Xy}, true},
      {aPatternDefineID, {kSInt16}, true},
      {aPatternPersistence, {kUByte}, true}}},
    {kReadRastPattern,
     {{aStartLine, {kUInt16}, true},
      {aBlockHeight, {kUInt16}, true},
      {aCompressMode, {kUByte}, true},
      {aPadBytesMultiple, {kUByte}, false}}},
    {kEndRastPattern, {}},
    {kBeginFontHeader, {{aFontName, {kUByteArray}, true}, {aFontFormat, {kUByte}, true}}},
    {kReadFontHeader, {{aFontHeaderLength, {kUInt16}, true}}},
    {kEndFontHeader, {}},
    {kBeginChar, {{aFontName, {kUByteArray}, true}}},
    {kReadChar, {{aCharCode, {kUInt16}, true}, {aCharDataSize, {kUInt32}, true}}},
    {kEndChar, {}},
    {kRemoveFont, {{aFontName, {kUByteArray}, true}}},
    {kBeginStream, {{aStreamName, {kUByteArray}, true}}},
    {kReadStream, {{aStreamDataLength, {kUInt32}, true}}},
    {kEndStream, {}},
    {kExecStream, {{aStreamName, {kUByteArray}, true}}},
};

// Both ends are included, and NaN fits no range.
bool Fits(double v, double lo, double hi) { return v >= lo && v <= hi; }

// Puts the operator in front of the message. The tests search for parts of these texts, so a
// change of wording has to be made there too.
std::string Named(const Operation& op, const std::string& what) { return DescribeOperator(op.tag) + ": " + what; }

// Which of a group of attributes is present, as a count.
int Present(const Operation& op, std::initializer_list<uint16_t> ids) {
  int n = 0;
  // Each comparison adds 0 or 1. An attribute given twice counts once, as Find only tells whether
  // it is there.
  for (uint16_t id : ids) n += op.Find(id) != nullptr;
  return n;
}

// An enumeration the module writes with one value only.
std::string Fixed(const Operation& op, uint16_t id, double value) {
  // An absent attribute passes, because its absence is a matter for the required flag or the
  // combination rules.
  const Value* v = op.Get(id);
  // The comparison uses the number as read, while the message shows it as an integer.
  if (v && (*v)[0] != value)
    return Named(op, DescribeAttribute(id) + " " + std::to_string(v->IntAt()) + " where the module writes " +
                         std::to_string(int64_t(value)));
  return "";
}

// A point list in a 16-bit PointType whose values all fit one of the byte
// types: two bytes a point would do. Lists of the wrong length are left to
// the path reader, which refuses them.
std::string CheckPointListSize(const Operation& op) {
  const Value* type = op.Get(aPointType);
  const Value* count = op.Get(aNumberOfPoints);
  // Without all three parts there is no list to measure, as with a LinePath that has only an
  // EndPoint.
  if (!type || !count || !op.has_data) return "";
  const int64_t kind = type->IntAt();
  // Kinds 2 and 3 are the unsigned and signed 16-bit forms. Lists of another kind have no smaller
  // form to be measured against here.
  if (kind != 2 && kind != 3) return "";
  // Each point is an x and a y. The count was already checked to be a uint16, so the conversion
  // cannot wrap.
  const size_t values = size_t(count->IntAt()) * 2;
  if (op.data.size() != values * 2) return "";
  bool ubyte = true, sbyte = true;
  for (size_t i = 0; i < values; ++i) {
    // The bytes are joined low byte first, whatever order the scanner was told to use. F6 FF makes
    // 0xFFF6, which is -10 for kind 3 and 65526 for kind 2.
    const uint16_t raw = uint16_t(op.data[2 * i] | (op.data[2 * i + 1] << 8));
    const int32_t v = kind == 3 ? int32_t(int16_t(raw)) : int32_t(raw);
    // The whole list must fit one byte type, so both flags run over all values. In the list 200,
    // -1 the first rules out sbyte and the second rules out ubyte, and 16 bits are justified; 200,
    // 40 leaves ubyte standing and is reported.
    ubyte = ubyte && Fits(v, 0, 255);
    sbyte = sbyte && Fits(v, -128, 127);
  }
  if (!ubyte && !sbyte) return "";
  // When both byte types would do, as for 10 and 20, the message names eSByte.
  return Named(op, std::string("a point list in ") + (kind == 3 ? "eSInt16" : "eUInt16") +
                       " although every value fits " + (sbyte ? "eSByte" : "eUByte"));
}

// Rules that tie attributes of one operator together, or limit their values. Call it only after
// the checks on single attributes: it reads values without looking at their types again, and the
// SetColorSpace case uses a required attribute without a null test.
std::string CheckCombinations(const Operation& op) {
  switch (op.tag) {
    case kBeginSession:
      if (const Value* e = op.Get(aErrorReport); e && (*e)[0] != 0 && (*e)[0] != 3)
        return Named(op, "an ErrorReport other than eNoReporting and eBackChAndErrPage");
      return Fixed(op, aMeasure, 0);
    case kOpenDataSource: {
      // The first broken rule wins, so DataOrg is looked at only when SourceType is in order.
      std::string why = Fixed(op, aSourceType, 0);
      return why.empty() ? Fixed(op, aDataOrg, 1) : why;
    }
    case kBeginFontHeader:
      return Fixed(op, aFontFormat, 0);
    case kSetBrushSource:
    case kSetPenSource:
      // One group serves both operators. The table has already refused a NullPen on a brush and a
      // NullBrush on a pen, so listing both here lets nothing extra through.
      if (Present(op, {aNullBrush, aNullPen, aGrayLevel, aRGBColor, aPatternSelectID}) != 1)
        return Named(op, "not exactly one of a null source, a gray level, an RGB colour and a pattern");
      if (op.Find(aPatternOrigin) && !op.Find(aPatternSelectID)) return Named(op, "a PatternOrigin without a pattern");
      // Leaving the origin out is the canonical way to say (0, 0). An origin of (1, 0) passes.
      if (const Value* o = op.Get(aPatternOrigin); o && (*o)[0] == 0 && (*o)[1] == 0)
        return Named(op, "a PatternOrigin of (0, 0), which is left out");
      if (const Value* rgb = op.Get(aRGBColor); rgb && rgb->numbers.size() != 3)
        return Named(op, "an RGBColor of other than three bytes");
      if (const Value* n = op.Get(aNullBrush); n && (*n)[0] != 0) return Named(op, "a NullBrush other than 0");
      if (const Value* n = op.Get(aNullPen); n && (*n)[0] != 0) return Named(op, "a NullPen other than 0");
      return "";
    case kSetColorSpace: {
      const Value* data = op.Get(aPaletteData);
      // Unequal means that just one of the two is present; both or neither is fine.
      if ((data != nullptr) != (op.Find(aPaletteDepth) != nullptr))
        return Named(op, "PaletteData and PaletteDepth go together");
      if (data) {
        // ColorSpace is marked required in kRules, so Get cannot return null by this point. Every
        // value but 1 is treated as three bytes an entry.
        const bool rgb = (*op.Get(aColorSpace))[0] != 1;
        const size_t n = data->numbers.size();
        // A palette must fill 2, 16 or 256 entries. At three bytes each that makes 6, 48 or 768,
        // and at one byte 2, 16 or 256. A palette of three RGB colours takes 9 bytes and is
        // refused; it has to be padded to 48.
        const bool padded = rgb ? (n == 6 || n == 48 || n == 768) : (n == 2 || n == 16 || n == 256);
        if (!padded) return Named(op, "a palette of " + std::to_string(n) + " bytes, not padded to a whole index depth");
      }
      return "";
    }
    case kSetLineDash:
      // Presence is what counts here; the value given with SolidLine is not looked at.
      if (Present(op, {aSolidLine, aLineDashStyle}) != 1) return Named(op, "not exactly one of SolidLine and LineDashStyle");
      if (op.Find(aDashOffset) && !op.Find(aLineDashStyle)) return Named(op, "a DashOffset without a dash style");
      if (const Value* o = op.Get(aDashOffset); o && (*o)[0] == 0) return Named(op, "a DashOffset of 0, which is left out");
      return "";
    case kBeginPage:
      if (std::string why = Fixed(op, aOrientation, 0); !why.empty()) return why;
      if (std::string why = Fixed(op, aCustomMediaSizeUnits, 1); !why.empty()) return why;
      // With a MediaSize neither custom attribute may appear, and without one both must. A custom
      // size lacking its units counts 1 and fails either way.
      if (op.Find(aMediaSize) ? Present(op, {aCustomMediaSize, aCustomMediaSizeUnits}) != 0
                              : Present(op, {aCustomMediaSize, aCustomMediaSizeUnits}) != 2)
        return Named(op, "not either a MediaSize or a custom size with its units");
      return "";
    case kLinePath: {
      const int n = Present(op, {aNumberOfPoints, aPointType});
      // The same pattern as for the page size: an EndPoint excludes both list attributes, and
      // without one both are needed. A NumberOfPoints alone counts 1 and is refused.
      if (op.Find(aEndPoint) ? n != 0 : n != 2) return Named(op, "not either an EndPoint or a point list");
      return CheckPointListSize(op);
    }
    case kLineRelPath:
    case kBezierPath:
    case kBezierRelPath:
      return CheckPointListSize(op);
    case kReadImage:
    case kReadRastPattern:
      // Only the value 4 is refused, since it is expressed by omission. Others, such as 1, have to
      // be written out.
      if (const Value* pad = op.Get(aPadBytesMultiple); pad && (*pad)[0] == 4)
        return Named(op, "a PadBytesMultiple of 4, which is left out");
      return "";
    default:
      return "";
  }
}

// Values in their smallest form: boxes and points in ubyte forms exactly
// when every coordinate fits 0..255, array counts as ubyte up to 255.
std::string CheckSizing(const Operation& op, const Attribute& a) {
  // The type has already been matched against the operator's rule, so only the choice between
  // permitted forms is left to judge.
  const Value& v = a.value;
  if (a.wide_id) return Named(op, DescribeAttribute(a.id) + " with a two-byte identifier");
  // A signed 16-bit pair is measured only for Point and EndPoint, the two attributes whose rules
  // also permit a byte pair. PatternOrigin and PageOrigin have just the 16-bit form, so small
  // values there are no breach.
  if (v.type == kUByteBox || v.type == kSInt16Box || v.type == kUByteXy || (v.type == kSInt16Xy && (a.id == aPoint || a.id == aEndPoint))) {
    // One coordinate outside the range justifies 16 bits for the whole value: a box of 10, 10,
    // 300, 100 stays sint16, while 10, 10, 100, 100 must be ubyte.
    const bool fits = std::all_of(v.numbers.begin(), v.numbers.end(), [](double d) { return Fits(d, 0, 255); });
    const bool small = v.type == kUByteBox || v.type == kUByteXy;
    // A byte form holds nothing beyond 0..255, so in practice a mismatch comes from a 16-bit form
    // that was not needed.
    if (fits != small)
      return Named(op, DescribeAttribute(a.id) + (small ? " in a byte form" : " in a 16-bit form although it fits a byte form"));
  }
  if (IsArrayType(v.type)) {
    // A 32-bit count is refused whatever the length, for byte arrays as well.
    if (v.count_type == kUInt32) return Named(op, DescribeAttribute(a.id) + " with a 32-bit array count");
    // The module writes some byte arrays with a 16-bit count whatever their length.
    if (v.count_type == kUInt16 && v.numbers.size() <= 255 && v.type != kUByteArray)
      return Named(op, DescribeAttribute(a.id) + " with a 16-bit count of " + std::to_string(v.numbers.size()));
  }
  return "";
}

}  // namespace

std::string CheckStrictOperation(const Operation& op) {
  const OperatorRule* rule = nullptr;
  // The scan runs to the end, so with two entries for one tag the later would win. Keep each
  // operator in the table once.
  for (const OperatorRule& r : kRules)
    if (r.tag == op.tag) rule = &r;
  if (!rule) return DescribeOperator(op.tag) + " is not one the module sends";
  for (size_t i = 0; i < op.attributes.size(); ++i) {
    const Attribute& a = op.attributes[i];
    // This comes before the operator's own list, so a type the module uses nowhere is reported as
    // such and not as a wrong type for this attribute.
    if (std::find(std::begin(kWritten), std::end(kWritten), a.value.type) == std::end(kWritten))
      return Named(op, std::string("the data type ") + DataTypeName(a.value.type) + " is not one the module writes");
    // Find returns the first match, so without this test the combination rules would never see the
    // second value.
    for (size_t j = 0; j < i; ++j)
      if (op.attributes[j].id == a.id) return Named(op, DescribeAttribute(a.id) + " given twice");
    const Allowed* allowed = nullptr;
    for (const Allowed& al : rule->attributes)
      if (al.id == a.id) allowed = &al;
    if (!allowed) return Named(op, DescribeAttribute(a.id) + " is not an attribute of this operator");
    // Here the type is one the module uses elsewhere but not for this attribute, such as a ubyte
    // PenWidth.
    if (std::find(allowed->types.begin(), allowed->types.end(), a.value.type) == allowed->types.end())
      return Named(op, DescribeAttribute(a.id) + " as " + DataTypeName(a.value.type));
    if (std::string why = CheckSizing(op, a); !why.empty()) return why;
  }
  // Runs after the loop, so an unknown or malformed attribute is reported ahead of a missing one.
  for (const Allowed& al : rule->attributes)
    if (al.required && !op.Find(al.id)) return Named(op, "lacks " + DescribeAttribute(al.id));
  if (std::string why = CheckCombinations(op); !why.empty()) return why;
  // Embedded data lengths: one byte up to 255, four above; PassThrough
  // always gives four.
  if (op.has_data) {
    // With 255 bytes the one-byte length is wanted and with 256 the four-byte one. Whether the
    // operator may carry data at all, or lacks data it needs, is not judged here.
    const bool want_long = op.tag == kPassThrough || op.data.size() > 255;
    if (op.long_length != want_long)
      return Named(op, "embedded data of " + std::to_string(op.data.size()) + " bytes with a " +
                           (op.long_length ? "four" : "one") + "-byte length");
  }
  return "";
}

}  // namespace pxl_testing
