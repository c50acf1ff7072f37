/*
 * Turns the current print options into a number and that number into a bitmap id. The constructor
 * reads the language once to pick the picture rows and fills both maps; after that GetBitmapId
 * asks ImageTypeKey for a fresh key and looks it up. BuildImageTypeKeyMap and ImageTypeKey must
 * agree on the key's layout: the quality in the low three bits, the image type or colour
 * correction above it, and 128 or 192 as the base of the colour rows.
 */
#include "image_type_preview.h"

#include "interface/data_mgr_interface.h"

namespace Qvpf {
namespace {

std::string Current(IDataMgr* data, const char* feature) {
  std::string option;
  if (FAILED(data->GetOption(feature, &option))) option.clear();
  return option;
}

bool IsPostScript(IDataMgr* data) { return Current(data, "PDLKind") == "PS"; }

// A row's three pictures: qualities 0 and 1, quality 2, qualities 3 and 4.
void AddRow(std::map<int, unsigned>* keys, int row, unsigned low, unsigned middle, unsigned high) {
  const unsigned pictures[] = {low, low, middle, high, high};
  // Row keys are multiples of 8, so a quality of 0 to 4 never runs into the next row: row 128
  // fills keys 128 to 132.
  for (int quality = 0; quality < 5; ++quality) (*keys)[row + quality] = pictures[quality];
}

}  // namespace

std::map<int, unsigned> BuildImageTypeKeyMap(bool postScript) {
  std::map<int, unsigned> keys;
  struct Row {
    int key;
    unsigned ps[3];
    unsigned other[3];
  };
  static constexpr Row kRows[] = {
      {0, {59029, 59030, 59031}, {59029, 59030, 59031}},
      {128, {59026, 59027, 59028}, {59063, 59065, 59064}},
      {136, {59032, 59033, 59034}, {59066, 59068, 59067}},
      {144, {59035, 59036, 59037}, {59072, 59074, 59073}},
      {152, {59038, 59039, 59040}, {59078, 59080, 59079}},
      {160, {59041, 59042, 59043}, {59075, 59077, 59076}},
      {168, {59044, 59045, 59046}, {59069, 59071, 59070}},
      {192, {59038, 59039, 59040}, {59078, 59080, 59079}},
      {200, {59047, 59048, 59049}, {59047, 59048, 59049}},
      {208, {59032, 59033, 59034}, {59066, 59068, 59067}},
      {216, {59050, 59051, 59052}, {59050, 59051, 59052}},
  };
  for (const Row& row : kRows) {
    const unsigned* pictures = postScript ? row.ps : row.other;
    AddRow(&keys, row.key, pictures[0], pictures[1], pictures[2]);
  }
  // The adjustment modes have one picture for any quality: code 256 with bit 128 set gives 384.
  keys[384] = 59054;
  keys[640] = 59053;
  keys[896] = 59055;
  return keys;
}

std::map<std::string, int> BuildImageTypeCodes() {
  // Keywords of different features may share a code, as "Photo" and "Saturation" share 8; the base
  // that ImageTypeKey adds, 128 or 192, keeps their rows apart.
  return {{"Gray", 0},
          {"Auto", 128},
          {"Standard", 0},
          {"Photo", 8},
          {"Presentation", 16},
          {"Web", 24},
          {"CAD", 32},
          {"POP", 40},
          {"HighSpeed", 1},
          {"HighResolution", 2},
          {"HighQuality", 3},
          {"HalfSpeed", 4},
          {"General", 0},
          {"Expert", 64},
          {"Perceptual", 0},
          {"Saturation", 8},
          {"RelativeColorimetric", 16},
          {"AbsoluteColorimetric", 24},
          {"Recommended", 0},
          {"ICMAdjustment", 256},
          {"CMSAdjustment", 512},
          {"ComplementaryColorConversion", 768}};
}

int ImageTypeKey(IDataMgr* data, const std::map<std::string, int>& codes) {
  const auto code = [&](const char* feature) {
    const auto found = codes.find(Current(data, feature));
    return found == codes.end() ? 0 : found->second;
  };
  const std::string language = Current(data, "PDLKind");
  int key = code("ImageQuality");
  if (language == "PS") {
    // "Expert", "RelativeColorimetric" and "HighResolution" give 2 | 192 | 16 = 210, the middle
    // picture of row 208. Gray leaves the bare quality, a key in row 0.
    if (code("OutputColor") != 0)
      key |= code("GraphicsMode") != 0 ? 192 | code("RGBColorCorrection") : 128 | code("ImageType");
    return key;
  }
  if (language == "DQZ" || language == "PCL" || language == "RQTM") {
    if (code("OutputColor") != 0) {
      const int adjustment = code("ImageAdjustmentMode");
      // An adjustment mode replaces the quality already in the key instead of joining it, since
      // its map entry has none.
      key = adjustment != 0 ? adjustment | 128 : code("ImageType") | 128 | code("ImageQuality");
    }
    return key;
  }
  return -1;
}

CBitmapCtrl_ImageTypePreview::CBitmapCtrl_ImageTypePreview(CSystemUIInfo* context, IDataMgr* data, HWND dialog,
                                                           std::string name, const std::string&)
    : CBitmapCtrl(context, data, dialog, std::move(name)),
      keys_(BuildImageTypeKeyMap(IsPostScript(data))),
      codes_(BuildImageTypeCodes()) {}

int CBitmapCtrl_ImageTypePreview::GetBitmapId() {
  const int key = ImageTypeKey(data_, codes_);
  if (key < 0) return 0;
  const auto found = keys_.find(key);
  return found == keys_.end() ? 0 : int(found->second);
}

}  // namespace Qvpf
