// The parameter blocks RQ_Initialize takes, built from the job's settings.
#include <cstring>
#include <string>

#include "module/context/devdata.h"
#include "module/context/spooler_queries.h"
#include "module/context/work_files.h"
#include "module/job/temp_file_registry.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/common_exports.h"
#include "module/entry/module_services.h"
#include "module/graphics/graphics_session.h"
#include "module/output/output_state.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_access.h"
#include "velwin/files.h"
#include "velwin/text.h"
#include "velwin/memory.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr int16_t kOutputDpi = 600;
constexpr int32_t kFormatterSecondGeneration = 0x6200;
constexpr int32_t kEncoderAlla2 = 0x2001;
constexpr int32_t kFilterTrapping = 0x3001;
constexpr int32_t kFilterToneCurve = 0x3003;
constexpr int32_t kFilterDigital = 0x3004;
constexpr int32_t kDefaultStripeLines = 128;

// A setting as a signed number of its own width; 0 when it cannot be read.
int64_t Setting(DEVDATA* devdata, uint16_t id) {
  uint16_t type = 0;
  uint32_t size = 0;
  uint8_t slot[8] = {};
  // Callers cannot tell an unreadable setting from one stored as 0, so tests such as != 0 take
  // both as off.
  if (GetSettingValue(id, devdata, &type, &size, slot) != 0) return 0;
  switch (size) {
    case 1:
      // The cast keeps the sign: a stored byte 0xFF reads as -1, not 255.
      return static_cast<int8_t>(slot[0]);
    case 2: {
      int16_t v;
      std::memcpy(&v, slot, 2);
      return v;
    }
    case 4: {
      int32_t v;
      std::memcpy(&v, slot, 4);
      return v;
    }
    case 8: {
      int64_t v;
      std::memcpy(&v, slot, 8);
      return v;
    }
    default:
      return 0;
  }
}

// Writes text in the ANSI code page, padded with zeros. Text that does not fit together with its
// terminator gives false and an all-zero field; empty text succeeds with an empty field.
bool ToAnsiField(std::u16string_view text, char (&field)[RQ_PATH_CAPACITY]) {
  std::memset(field, 0, sizeof field);
  if (text.size() >= RQ_PATH_CAPACITY) return false;
  if (text.empty()) return true;
  // One UTF-16 unit can become more than one byte, so the text is converted in a larger buffer and
  // its length checked again. Given an explicit length, the conversion writes no terminator; the
  // zeroed field supplies it.
  char wide[RQ_PATH_CAPACITY * 2] = {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide,
                                    sizeof wide - 1, nullptr, nullptr);
  if (n <= 0 || n >= RQ_PATH_CAPACITY) return false;
  std::memcpy(field, wide, static_cast<size_t>(n));
  return true;
}

// Puts a fresh zeroed block in the slot and frees the one it replaces. liveBlocks counts filled
// slots rather than calls, so building the same block twice raises it once.
template <typename T>
T* NewBlock(OutputState* state, std::unique_ptr<T>* slot) {
  if (*slot == nullptr) ++state->liveBlocks;
  *slot = std::make_unique<T>();
  // Clears padding and any default member values as well, so T has to be plain data for which all
  // zero bytes are valid.
  std::memset(static_cast<void*>(slot->get()), 0, sizeof(T));
  return slot->get();
}

// The offset counts bytes and is not checked, so offset plus width must stay inside the block.
// memcpy avoids any alignment demand.
void PutInt32(RQ_ColorParam* block, size_t offset, int32_t value) { std::memcpy(block->bytes + offset, &value, 4); }
void PutInt16(RQ_ColorParam* block, size_t offset, int16_t value) { std::memcpy(block->bytes + offset, &value, 2); }

// An integer of a typed device-data value (little-endian, its own width).
int64_t TypedInteger(const DeviceDataTypedValue& value) {
  uint64_t v = 0;
  const uint32_t n = value.size < 8 ? value.size : 8;
  // Runs from the last byte down: the two bytes 34 12 (hex) give 0x1234. Values shorter than eight
  // bytes are not sign-extended, so FF FF gives 65535.
  for (uint32_t i = n; i-- > 0;) v = v << 8 | value.bytes[i];
  return static_cast<int64_t>(v);
}

}  // namespace

// Fills the sink block as a flat array of words whose positions carry the meaning. Words that are
// not written stay 0 from NewBlock, so the order of the writes matters only for the filters.
int BuildSinkSetup(DEVDATA* devdata, GraphicsSessionBlock* session) {
  OutputState* state = SessionOutputState(devdata);
  if (state == nullptr || session == nullptr) return -1;
  RQ_SinkSetup* sink = NewBlock(state, &session->sink);
  static constexpr int32_t kPlanes[] = {0, 1, 1, 0, 0, 4, 4, 1, 3, 8, 0, 1, 1, 0, 0, 8, 0, 4, 4, 1, 3};
  sink->word[0] = sizeof(RQ_SinkSetup);
  // The 21 values fill words 1 to 21, right up to the formatter word at 22; a longer table would
  // run into it.
  for (size_t i = 0; i < std::size(kPlanes); ++i) sink->word[1 + i] = kPlanes[i];
  sink->word[22] = kFormatterSecondGeneration;
  sink->word[23] = 0;
  int filters = 0;
  // Codes and values lie in parallel runs 16 words apart. With trapping and the digital filter
  // both on, the digital one gets its code in word 25 and its value in word 41. At most three
  // filters are added, well short of the 16 that fit before word 40.
  auto addFilter = [&](int32_t code, int32_t value) {
    sink->word[24 + filters] = code;
    sink->word[40 + filters] = value;
    ++filters;
  };
  if (Setting(devdata, SettingId::kTrapping) != 0) addFilter(kFilterTrapping, 5);
  if (const int64_t digital = Setting(devdata, SettingId::kDigitalFilter); digital != 0)
    addFilter(kFilterDigital, digital == 1 ? 0x104 : digital == 2 ? 0x205 : 0x306);
  // Both options use the tone curve filter, so only one is added, and gray printing wins over
  // toner saving.
  if (Setting(devdata, SettingId::kPrintAsGray) != 0) addFilter(kFilterToneCurve, 30);
  else if (Setting(devdata, SettingId::kTonerSave) != 0) addFilter(kFilterToneCurve, 70);
  sink->word[56] = kEncoderAlla2;
  sink->word[57] = 5;
  const int32_t stripe = LookupDeviceMappedValue(devdata, static_cast<int32_t>(Setting(devdata, SettingId::kMemorySelect)));
  // The lookup returns 0 when no map entry matches or the device data cannot be opened; both fall
  // back to 128 lines.
  sink->word[58] = stripe != 0 ? stripe : kDefaultStripeLines;
  return 0;
}

// Finds the output library's name in the printer attributes and joins it to the driver folder.
// Except for the final path conversion, failures return before NewBlock, so an output block built
// earlier stays in place.
int BuildOutputParam(DEVDATA* devdata, GraphicsSessionBlock* session) {
  OutputState* state = SessionOutputState(devdata);
  if (state == nullptr || session == nullptr) return -1;
  DeviceDataSet* data = OpenDeviceData(devdata->printer);
  if (data == nullptr) return -1;
  CloseDeviceData(data);
  auto getAttribute = CommonExport<PFN_CwrapperGetGlobalAttribute>(kGetGlobalAttribute);
  if (getAttribute == nullptr) return -1;
  char name[256] = {};
  if (!getAttribute(devdata->pdev, "*RQOUTDLL:", sizeof name, name)) return -1;
  // The conversion below reads up to a terminating zero, so one is forced in case the attribute
  // filled the whole buffer.
  name[sizeof name - 1] = 0;
  WCHAR wideName[256] = {};
  if (MultiByteToWideChar(CP_ACP, 0, name, -1, wideName, 256) == 0) return -1;
  WCHAR folder[kModulePathChars] = {};
  if (!GetDriverFolder(folder, kModulePathChars)) return -1;
  const std::u16string path = std::u16string(folder) + OutputLibraryName(wideName);
  RQ_OutputParam* output = NewBlock(state, &session->output);
  output->size = sizeof(RQ_OutputParam);
  output->outputHandle = reinterpret_cast<uintptr_t>(state->printer);
  return ToAnsiField(path, output->libraryPath) ? 0 : -1;
}

int BuildInitParam(DEVDATA* devdata, GraphicsSessionBlock* session) {
  OutputState* state = SessionOutputState(devdata);
  if (state == nullptr || session == nullptr) return -1;
  RQ_InitParam* init = NewBlock(state, &session->init);
  init->size = sizeof(RQ_InitParam);
  init->outputResolutionX = init->outputResolutionY = kOutputDpi;
  init->inputResolutionX = static_cast<uint16_t>(Setting(devdata, SettingId::kResolutionX));
  init->inputResolutionY = static_cast<uint16_t>(Setting(devdata, SettingId::kResolutionY));
  init->imageResolutionX = init->imageResolutionY = Setting(devdata, SettingId::kDownsampleOn) == 1 ? 200 : kOutputDpi;
  // The sizes are tenths of a millimetre: 3048 is 12 inches or 7200 pixels at 600 dpi, and 9000
  // comes to about 21260, so both fit in 16 bits.
  init->maxPageWidth = static_cast<uint16_t>(PixelsFromTenthMm(3048, kOutputDpi));
  init->maxPageHeight = static_cast<uint16_t>(PixelsFromTenthMm(9000, kOutputDpi));
  // The library creates its temporary files itself, named after the
  // unique name; the job holds the name's own file meanwhile, so that a
  // later job's clean-up tells this running job's files from a dead one's.
  WCHAR temp[260] = {};
  // A rebuild gives back the earlier name before claiming a new one. Clearing tempName at once
  // means that a failed claim leaves no stale name in the session.
  ReleaseTempName(session->tempName.c_str(), session->tempClaim);
  session->tempName.clear();
  session->tempClaim = ClaimTempName(temp);
  if (session->tempClaim == INVALID_HANDLE_VALUE) return -1;
  session->tempName = temp;
  if (!ToAnsiField(temp, init->tempLocation)) return -1;
  const int64_t duplex = Setting(devdata, SettingId::kDuplex);
  // The field carries the duplex choice despite its name. Duplex 3 gives 3; duplex 2 gives 3 with
  // page composition 2 and otherwise 2; any other value gives 1.
  init->colorMode = duplex == 3 ? 3 : duplex == 2 ? (Setting(devdata, SettingId::kPageComposeType) == 2 ? 3 : 2) : 1;
  return 0;
}

// Turns a mask with exactly one bit set into a screen code. The same bit positions count in each
// of the three low bytes: 0x1000 is bit 12, or 4 + 8 * 1, and gives code 1. No bit, several bits,
// or a bit outside the table give 0.
void ReadScreenSetting(DEVDATA* devdata, uint16_t settingId, uint8_t* out) {
  if (out == nullptr) return;
  const auto mask = static_cast<uint32_t>(Setting(devdata, settingId));
  static constexpr struct {
    int bit;
    uint8_t code;
  } kCodes[] = {{0, 253}, {1, 254}, {2, 255}, {4, 1}, {5, 2}, {6, 3}};
  *out = 0;
  for (const auto& row : kCodes)
    for (int plane = 0; plane < 3; ++plane)
      if (mask == 1u << (row.bit + 8 * plane)) *out = row.code;
}

// Writes the colour block by byte offset: flags from 4, white point and gamma pairs from 16, the
// mode at 54, the b and c numbers from 56, and the screen codes from 80. The block is replaced
// before the indices are checked, so a failure there leaves a zeroed one.
int BuildColorParam(DEVDATA* devdata, GraphicsSessionBlock* session) {
  OutputState* state = SessionOutputState(devdata);
  if (state == nullptr || session == nullptr) return -1;
  RQ_ColorParam* colour = NewBlock(state, &session->colour);
  static constexpr int32_t kWhitePoints[] = {5000, 6500, 9300};
  static constexpr int32_t kGammas[] = {10, 14, 18, 22, 26};
  const bool adjusted = Setting(devdata, SettingId::kColorMatching) == 1;
  const int64_t whiteIndex = Setting(devdata, SettingId::kColorTemperature);
  const int64_t gammaIndex = Setting(devdata, SettingId::kGammaCorrection);
  // Indices beyond the defined white points and gammas have no value.
  if (adjusted && (whiteIndex < 0 || whiteIndex >= 3 || gammaIndex < 0 || gammaIndex >= 5)) return -1;

  int32_t flags[3] = {0, 0, 0};
  const auto objects = static_cast<uint32_t>(Setting(devdata, SettingId::kAdjustObject));
  const bool textOn = Setting(devdata, SettingId::kAdjustText) == 1;
  const bool graphicsOn = Setting(devdata, SettingId::kAdjustGraphics) == 1;
  if (Setting(devdata, SettingId::kAdjustPerObject) == 1) {
    // With objects 5, text on and graphics off, the three flags become 3, 0 and 1.
    flags[0] = ((objects & 1) ? 1 : 0) + (textOn ? 2 : 0);
    flags[1] = ((objects & 2) ? 1 : 0) + (graphicsOn ? 2 : 0);
    flags[2] = (objects & 4) ? 1 : 0;
  } else {
    // Without per-object adjustment, one set object bit switches on all three flags, and text and
    // graphics add 6 instead of 2.
    if (objects & 7) flags[0] = flags[1] = flags[2] = 1;
    if (textOn) flags[0] |= 6;
    if (graphicsOn) flags[1] |= 6;
  }
  if (adjusted) {
    for (int i = 0; i < 3; ++i) {
      flags[i] |= 1;
      // Entry i takes eight bytes, the white point at 16 + 8 * i and the gamma four bytes later.
      // The range check above keeps both table indices valid.
      PutInt32(colour, 16 + 8 * i, kWhitePoints[whiteIndex]);
      PutInt32(colour, 20 + 8 * i, kGammas[gammaIndex]);
    }
  }
  int32_t b = 1, c = 2;
  bool lastCase = false;
  if (Setting(devdata, SettingId::kOutputColor) != 1) {
    switch (Setting(devdata, SettingId::kIcmMode)) {
      case 1:
        b = 13;
        c = 14;
        break;
      case 2:
        switch (Setting(devdata, SettingId::kRedTitleColor)) {
          case 1:
          case 4:
            b = 5;
            c = 6;
            break;
          case 2:
            b = 3;
            c = 4;
            break;
          case 6:
            b = 7;
            c = 8;
            break;
          case 9:
            b = 9;
            c = 10;
            break;
          default:
            b = 1;
            c = 2;
        }
        break;
      case 3: {
        const int64_t kind = Setting(devdata, SettingId::kIcmIntent);
        // Intent 2 gives the pair 15 and 16, intent 3 gives 17 and 18, and any other intent 19 and
        // 20.
        b = kind == 2 ? 15 : kind == 3 ? 17 : 19;
        c = b + 1;
        break;
      }
      default:
        b = c = 21;
        lastCase = true;
    }
  }
  for (int i = 0; i < 3; ++i) {
    // The steps above set only bits 0 to 2, which this mask keeps.
    flags[i] &= ~0x3F8;
    flags[i] |= 0xC00;
    if (lastCase) flags[i] |= 0x1000;
    PutInt32(colour, 4 + 4 * i, flags[i]);
  }
  PutInt16(colour, 52, 1);
  uint16_t title = 0;
  // A red title index takes precedence; without one, the output colour setting decides between 4
  // and 3.
  const int16_t mode = GetRedTitleColorIndex(devdata, &title) ? static_cast<int16_t>(title)
                       : Setting(devdata, SettingId::kOutputColor) == 1                 ? 4
                                                                    : 3;
  PutInt16(colour, 54, mode);
  PutInt32(colour, 56, b);
  PutInt32(colour, 60, b);
  PutInt32(colour, 64, c);
  if (Setting(devdata, SettingId::kTonerSave) == 1) std::memset(colour->bytes + 68, 128, 12);
  // Overwrites the same twelve bytes as the toner-save fill, so it has to come second for gray to
  // win.
  if (Setting(devdata, SettingId::kPrintAsGray) == 1)
    for (size_t offset : {68u, 72u, 76u}) PutInt32(colour, offset, 77);
  uint8_t screen[16] = {};
  static constexpr uint16_t kFirstOfGroup[4] = {401, 398, 395, 392};
  // Each group reads three consecutive settings into a stride of four bytes, so the fourth byte
  // stays 0. Group 1 with i = 2 reads setting 400 into screen[6].
  for (int group = 0; group < 4; ++group)
    for (int i = 0; i < 3; ++i)
      ReadScreenSetting(devdata, static_cast<uint16_t>(kFirstOfGroup[group] + i), &screen[group * 4 + i]);
  for (size_t offset : {80u, 96u, 112u}) std::memcpy(colour->bytes + offset, screen, 16);
  return 0;
}

int BuildDebugParam(DEVDATA* devdata, GraphicsSessionBlock* session) {
  OutputState* state = SessionOutputState(devdata);
  if (state == nullptr || session == nullptr) return -1;
  RQ_DebugParam* debug = NewBlock(state, &session->debug);
  debug->size = sizeof(RQ_DebugParam);
  WCHAR system[260] = {};
  const UINT n = GetSystemDirectoryW(system, 260);
  // When the buffer is too small, the call returns the size needed and no usable path, hence the
  // upper check.
  if (n == 0 || n >= 260) return -1;
  const std::u16string path = std::u16string(system) + u"\\Spool\\Drivers\\x64\\3\\QVDBG.tmp";
  return ToAnsiField(path, debug->path) ? 0 : -1;
}

// Opens the library job from the blocks in the session. The Build functions and the function table
// have to come first: a block that was not built is passed as null.
int InitializeGraphicsLibrary(DEVDATA* devdata) {
  OutputState* state = SessionOutputState(devdata);
  GraphicsSessionBlock* session = state != nullptr ? state->session : nullptr;
  if (session == nullptr || session->functions == nullptr) return -1;
  RQ_ResourceDllName resource{};
  resource.size = sizeof resource;
  WCHAR* path = GetModuleLibraryPath(devdata, devdata->printer, kLibraryDecoder);
  if (path == nullptr) return -1;
  const bool fits = ToAnsiField(path, resource.path);
  // The path belongs to this function; it has been copied into resource by now, so it is freed
  // whether it fitted or not.
  GlobalFree(path);
  if (!fits) return -1;
  session->handle = session->functions->Initialize(session->init.get(), session->output.get(), session->sink.get(),
                                                   session->colour.get(), session->debug.get(), &resource);
  return session->handle != nullptr ? 0 : -1;
}

// Searches the printer's value maps for a 16-bit value and returns its partner, or 0 when nothing
// matches.
int32_t LookupDeviceMappedValue(DEVDATA* devdata, int32_t value) {
  if (devdata == nullptr) return 0;
  DeviceDataSet* data = OpenDeviceData(devdata->printer);
  if (data == nullptr) return 0;
  int32_t result = 0;
  // Entries are numbered from 1 and read until a lookup fails; the second condition ends the loop
  // if the 16-bit counter wraps to 0.
  for (uint16_t entry = 1; entry != 0; ++entry) {
    DeviceDataRecord* record = nullptr;
    if (LookupDeviceDataItem(false, &data->main, &data->companion, kDdValueMapKind, entry, &record) != kDdOk) break;
    const auto* map = dynamic_cast<const ValueMapRecord*>(record);
    if (map != nullptr && (map->type == 11 || map->type == 22) && map->values.size() % 2 == 0) {
      // Each pair holds the result first and the key second: with the values 128, 1, 256, 2,
      // looking up 2 gives 256. The search does not stop at a match, so the last one wins.
      for (size_t i = 0; i + 1 < map->values.size(); i += 2)
        if (static_cast<uint16_t>(TypedInteger(map->values[i + 1])) == static_cast<uint16_t>(value))
          result = static_cast<int32_t>(TypedInteger(map->values[i]));
    }
    // map points into record, so the record is freed only after its values have been read.
    FreeDeviceDataRecord(&record, -1);
  }
  CloseDeviceData(data);
  return result;
}
