/*
 * Builds the colour conversion object of a job from its settings, keeps it in the device context
 * and releases it. CreateColorObjects frees the former object, reads the settings and has
 * BindColorConversionDll fill the storage areas inside the new object and point its step pointers
 * at them; a null pointer means the step has nothing to work with. Because those pointers lead
 * into the object itself, it must not be copied or moved once bound. When a profile cannot be
 * read, ShowIccProfileWarning lets the user decide whether the job goes on without it.
 */
#include "module/colour/color_conversion.h"

#include <new>
#include <string>

#include "module/colour/icc_profile.h"
#include "module/context/spooler_queries.h"
#include "module/output/output_state.h"
#include "velwin/memory.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/resource.h"
#include "velwin/text.h"
#include "velwin/window.h"

namespace {

// Profile names go to the reader in the ANSI code page, at most 258 bytes.
constexpr int kProfilePathBytes = 258;

bool ToAnsi(const WCHAR* text, std::string* ansi) {
  // The length of -1 converts the terminating null too, so it counts towards the limit and 257
  // bytes of text fit. A longer name makes the conversion answer 0 and is refused, not cut short.
  char buffer[kProfilePathBytes + 1] = {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, kProfilePathBytes, nullptr, nullptr);
  if (n <= 0) return false;
  buffer[kProfilePathBytes] = '\0';
  *ansi = buffer;
  return true;
}

// A profile into one storage area: the area, or null when it cannot be read.
ColorTransform* ReadProfile(const WCHAR* name, ColorTransform* area) {
  std::string path;
  if (!ToAnsi(name, &path) || ReadIccProfile(area, path.c_str()) != 0) return nullptr;
  return area;
}

template <class Fn>
bool Bind(HMODULE module, const char* name, Fn* fn) {
  *fn = velwin::ProcAs<Fn>(GetProcAddress(module, name));
  return *fn != nullptr;
}

// Loads the outside colour library named by the description and binds its
// seven functions; only with all seven is its engine loaded.
void LoadOutsideLibrary(DEVDATA* devdata, ColorConversion* object) {
  WCHAR* library = GetModuleLibraryPath(devdata, devdata->printer, kLibraryQmcIf);
  if (library == nullptr) return;
  HMODULE module = LoadLibraryW(library);
  GlobalFree(library);
  if (module == nullptr) return;
  // Filled locally, so a library that lacks a function leaves the object untouched.
  QmcFunctions f;
  const bool all = Bind(module, "QMC_LoadQMC32", &f.load) && Bind(module, "QMC_FreeQMC32", &f.free) &&
                   Bind(module, "QMC_CreateParam_Begin32", &f.beginParam) &&
                   Bind(module, "QMC_CreateParam32", &f.createParam) &&
                   Bind(module, "QMC_CreateParam_End32", &f.endParam) &&
                   Bind(module, "QMC_DeleteParam32", &f.deleteParam) && Bind(module, "QMC_ColorConvert32", &f.convert);
  if (!all) {
    FreeLibrary(module);
    return;
  }
  // From here the object owns the module, and FreeColorConversion unloads it.
  object->qmcModule = module;
  object->qmc = f;
  WCHAR* engine = GetModuleLibraryPath(devdata, devdata->printer, kLibraryQmc);
  std::string path;
  if (engine != nullptr) {
    // The first call only measures, with the terminating null included. A path of 20 bytes gives
    // 21; the buffer is filled at that size and then shortened to 20.
    const int n = WideCharToMultiByte(CP_ACP, 0, engine, -1, nullptr, 0, nullptr, nullptr);
    if (n > 0) {
      path.resize(size_t(n));
      WideCharToMultiByte(CP_ACP, 0, engine, -1, path.data(), n, nullptr, nullptr);
      path.resize(size_t(n - 1));
    }
    GlobalFree(engine);
  }
  // Without an engine path the library is given an empty string. An answer of 0 counts as not
  // loaded, though the module stays bound until the object is freed.
  object->qmcHandle = f.load(path.c_str());
}

}  // namespace

ColorConversion* ColorObjectsOf(DEVDATA* devdata) {
  return devdata == nullptr ? nullptr : static_cast<ColorConversion*>(devdata->colourObjects);
}

int BindColorConversionDll(DEVDATA* devdata, const ColorAdjustSelection& selection, ColorConversion* object) {
  if (object == nullptr) return -1;
  const uint32_t flags = selection.flags;
  object->adjustFlags = static_cast<uint16_t>(flags);
  // Builds into one of the object's own areas and answers null on failure, which leaves that use
  // without a matrix but does not change the result.
  auto matrix = [&](int area, const std::array<int32_t, 3>& v) -> ColorMatrix* {
    ColorMatrix* m = &object->matrices[size_t(area)];
    return BuildColorMatrix(m, v[0], v[1], v[2]) == 0 ? m : nullptr;
  };
  auto curve = [&](int area, const std::array<int32_t, 3>& v) -> GrayCurve* {
    GrayCurve* c = &object->curves[size_t(area)];
    // A curve takes the first and third values of the set; the second is used only by the matrix.
    return BuildGrayCurve(c, v[0], v[2]) == 0 ? c : nullptr;
  };
  if (flags & kAdjustSet1) object->textMatrix = matrix(0, selection.set1);
  if (flags & kAdjustSet1Color) object->textCurve = curve(0, selection.set1);
  if (flags & kAdjustSet2) object->graphicsMatrix = matrix(1, selection.set2);
  if (flags & kAdjustSet2Color) object->graphicsCurve = curve(1, selection.set2);
  if (flags & kAdjustSet3) object->imageMatrix = matrix(2, selection.set3);
  // Runs after the separate sets and so replaces them: text, graphics and images then share the
  // one matrix in area 0.
  if (flags & kAdjustSimple)
    object->textMatrix = object->graphicsMatrix = object->imageMatrix = matrix(0, selection.simple);
  if (flags & kAdjustSimpleColor) object->textCurve = object->graphicsCurve = curve(0, selection.simple);
  if ((flags & kAdjustTemperatureGamma) &&
      BuildColorTemperatureTable(&object->transforms[0], selection.colorTemperature, selection.gammaTimes10) == 0)
    object->table = &object->transforms[0];
  int result = 0;
  if (flags & kAdjustProfile) {
    object->profile1 = ReadProfile(selection.profile.data(), &object->transforms[0]);
    if (object->profile1 == nullptr) result = -3;
  }
  // A first profile that was asked for and failed ends the profile work, so the result stays -3
  // and the second is not tried. A second profile without a first is still read.
  if ((flags & kAdjustSecondProfile) && !((flags & kAdjustProfile) && object->profile1 == nullptr)) {
    if (selection.secondProfileKind == 1) {
      object->profile2 = object->profile1;
    } else {
      object->profile2 = ReadProfile(selection.secondProfile.data(), &object->transforms[1]);
      if (object->profile2 == nullptr) result = -4;
    }
  }
  // A nonzero handle means an engine is already there. Failing to load one is not an error: the
  // result keeps its value and the handle stays 0.
  if ((flags & kAdjustOutsideEngine) && object->qmcHandle == 0) LoadOutsideLibrary(devdata, object);
  return result;
}

int ShowIccProfileWarning(HMODULE resources, const ColorAdjustSelection& selection, int result) {
  const auto& failed = result == -4 ? selection.secondProfile : selection.profile;
  std::u16string path(failed.data());
  // Only the part after the last backslash is shown, so C:\colour\panel.icc becomes panel.icc; a
  // name without one is used whole.
  const auto slash = path.rfind(u'\\');
  const std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  WCHAR caption[256] = {};
  WCHAR pattern[1024] = {};
  std::u16string text = u"ICC Profile cannot be used. \nDocuments will be printed without color correction.";
  if (resources != nullptr && LoadStringW(resources, 4089, caption, 256) > 0) {
    if (LoadStringW(resources, 4090, pattern, 1024) > 0) {
      // The resource text may name more inserts than the one file name.
      const DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(file.c_str())};
      std::u16string formatted;
      if (velwin::FormatMessageArgs(pattern, inserts, &formatted)) text = formatted;
    }
  }
  const int answer = MessageBoxW(GetActiveWindow(), text.c_str(), caption[0] ? caption : nullptr, MB_OKCANCEL | MB_ICONINFORMATION);
  // Any answer but OK, including a box that could not be shown, hands back the failure.
  return answer == IDOK ? 0 : result;
}

int CreateColorObjects(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  FreeColorConversion(ColorObjectsOf(devdata));
  // Cleared at once, because the returns below would otherwise leave the context pointing at freed
  // memory.
  devdata->colourObjects = nullptr;
  auto* object = new (std::nothrow) ColorConversion;
  if (object == nullptr) return -1;
  ColorAdjustSelection selection;
  ReadColorAdjustSettings(devdata, &selection);
  const int bound = BindColorConversionDll(devdata, selection, object);
  // Only profile failures can be waived by the user; the object is then kept with that profile's
  // pointer null.
  if (bound == -3 || bound == -4) {
    HMODULE resources = devdata->output.state ? devdata->output.state->resourceLibrary : nullptr;
    if (ShowIccProfileWarning(resources, selection, bound) != 0) {
      FreeColorConversion(object);
      return -1;
    }
  } else if (bound != 0) {
    FreeColorConversion(object);
    return -1;
  }
  devdata->colourObjects = object;
  return 0;
}

int FreeColorConversion(ColorConversion* object) {
  if (object == nullptr) return 0;
  for (auto& t : object->transforms) FreeColorTransform(&t);
  // The library's parameters and engine go before the module is unloaded, since these functions
  // live in it.
  if (object->qmcHandle != 0 && object->qmc.deleteParam != nullptr && object->qmc.free != nullptr) {
    object->qmc.deleteParam(object->qmcHandle);
    object->qmc.free(object->qmcHandle);
  }
  if (object->qmcModule != nullptr) FreeLibrary(object->qmcModule);
  delete object;
  return 0;
}
