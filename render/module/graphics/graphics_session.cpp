// Loading and binding the graphics library, and the library handle of a
// document.
#include "module/graphics/graphics_session.h"

#include <cstring>

#include "module/context/devdata.h"
#include "module/context/spooler_queries.h"
#include "module/context/work_files.h"
#include "module/job/temp_file_registry.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/common_exports.h"
#include "module/entry/module_services.h"
#include "module/output/output_state.h"
#include "velwin/files.h"
#include "velwin/text.h"
#include "velwin/memory.h"
#include "velwin/module.h"

namespace {

// The library path the description names, as a wide string; empty when it
// cannot be read.
std::u16string LibraryPath(DEVDATA* devdata, int kind) {
  WCHAR* path = GetModuleLibraryPath(devdata, devdata->printer, kind);
  if (path == nullptr) return {};
  std::u16string result(path);
  // The result holds its own copy, so the global block can be released here; the early return
  // above has nothing to free.
  GlobalFree(path);
  return result;
}

// Looks up one export and casts it to the slot's type. The compiler cannot check that the export
// really has that signature, so name and slot must be paired correctly by hand. A missing export
// leaves null in the slot.
template <typename Fn>
bool Bind(HMODULE module, const char* name, Fn* slot) {
  *slot = velwin::ProcAs<Fn>(GetProcAddress(module, name));
  return *slot != nullptr;
}

// Every RQ_* function in the binding order; false when one is missing.
bool BindAll(HMODULE m, RQFunctionTable* t) {
  // The &= operator does not stop at the first failure, so the remaining slots are still filled;
  // the caller drops the whole table when the result is false.
  bool ok = true;
  ok &= Bind(m, "RQ_SetAxis", &t->SetAxis);
  ok &= Bind(m, "RQ_InitClip", &t->InitClip);
  ok &= Bind(m, "RQ_SetRectangleClip", &t->SetRectangleClip);
  ok &= Bind(m, "RQ_ClipPath", &t->ClipPath);
  ok &= Bind(m, "RQ_SetLineWidth", &t->SetLineWidth);
  ok &= Bind(m, "RQ_SetLineCap", &t->SetLineCap);
  ok &= Bind(m, "RQ_SetLineJoin", &t->SetLineJoin);
  ok &= Bind(m, "RQ_SetMiterLimit", &t->SetMiterLimit);
  ok &= Bind(m, "RQ_SetLineType", &t->SetLineType);
  ok &= Bind(m, "RQ_AdjustStroke", &t->AdjustStroke);
  ok &= Bind(m, "RQ_SetFillMode", &t->SetFillMode);
  ok &= Bind(m, "RQ_SetDrawMode", &t->SetDrawMode);
  ok &= Bind(m, "RQ_SetRopMode", &t->SetRopMode);
  ok &= Bind(m, "RQ_SetSolidColor", &t->SetSolidColor);
  ok &= Bind(m, "RQ_SetHatchPattern", &t->SetHatchPattern);
  ok &= Bind(m, "RQ_SetMaskPattern", &t->SetMaskPattern);
  ok &= Bind(m, "RQ_SetRasterPattern", &t->SetRasterPattern);
  ok &= Bind(m, "RQ_SetGraphicsMode", &t->SetGraphicsMode);
  ok &= Bind(m, "RQ_InitPath", &t->InitPath);
  ok &= Bind(m, "RQ_ClosePath", &t->ClosePath);
  ok &= Bind(m, "RQ_DrawPath", &t->DrawPath);
  ok &= Bind(m, "RQ_AddLinePath", &t->AddLinePath);
  ok &= Bind(m, "RQ_AddRectanglePath", &t->AddRectanglePath);
  ok &= Bind(m, "RQ_DrawLine", &t->DrawLine);
  ok &= Bind(m, "RQ_DrawScanline", &t->DrawScanline);
  ok &= Bind(m, "RQ_DrawRectangle", &t->DrawRectangle);
  ok &= Bind(m, "RQ_DrawImageMask", &t->DrawImageMask);
  ok &= Bind(m, "RQ_DrawImage", &t->DrawImage);
  ok &= Bind(m, "RQ_DrawFont", &t->DrawFont);
  ok &= Bind(m, "RQ_StartJob", &t->StartJob);
  ok &= Bind(m, "RQ_EndJob", &t->EndJob);
  ok &= Bind(m, "RQ_StartPage", &t->StartPage);
  ok &= Bind(m, "RQ_EndPage", &t->EndPage);
  ok &= Bind(m, "RQ_ShowPage", &t->ShowPage);
  ok &= Bind(m, "RQ_SetPatternResolution", &t->SetPatternResolution);
  ok &= Bind(m, "RQ_SetColorParameter", &t->SetColorParameter);
  ok &= Bind(m, "RQ_MovePoint", &t->MovePoint);
  ok &= Bind(m, "RQ_Initialize", &t->Initialize);
  ok &= Bind(m, "RQ_Finalize", &t->Finalize);
  ok &= Bind(m, "RQ_GetMemSize", &t->GetMemSize);
  ok &= Bind(m, "RQ_AddEllipseArcPath", &t->AddEllipseArcPath);
  ok &= Bind(m, "RQ_AddEllipseChordPath", &t->AddEllipseChordPath);
  ok &= Bind(m, "RQ_AddEllipsePiePath", &t->AddEllipsePiePath);
  ok &= Bind(m, "RQ_AddBezierPath", &t->AddBezierPath);
  ok &= Bind(m, "RQ_AddRoundRectanglePath", &t->AddRoundRectanglePath);
  ok &= Bind(m, "RQ_DrawCircleArc", &t->DrawCircleArc);
  ok &= Bind(m, "RQ_DrawEllipseArc", &t->DrawEllipseArc);
  ok &= Bind(m, "RQ_DrawEllipseChord", &t->DrawEllipseChord);
  ok &= Bind(m, "RQ_DrawCirclePie", &t->DrawCirclePie);
  ok &= Bind(m, "RQ_DrawEllipsePie", &t->DrawEllipsePie);
  ok &= Bind(m, "RQ_DrawBezier", &t->DrawBezier);
  ok &= Bind(m, "RQ_DrawRoundRectangle", &t->DrawRoundRectangle);
  ok &= Bind(m, "RQ_SetLogFont", &t->SetLogFont);
  ok &= Bind(m, "RQ_DrawCodeFont", &t->DrawCodeFont);
  ok &= Bind(m, "RQ_DrawDataFont", &t->DrawDataFont);
  ok &= Bind(m, "RQ_SendJobHeader", &t->SendJobHeader);
  ok &= Bind(m, "RQ_SendJobTrailer", &t->SendJobTrailer);
  ok &= Bind(m, "RQ_ErrorFinalize", &t->ErrorFinalize);
  ok &= Bind(m, "RQ_SetRasterSmoothingMode", &t->SetRasterSmoothingMode);
  return ok;
}

GraphicsSessionBlock* SessionOf(DEVDATA* devdata) {
  OutputState* state = SessionOutputState(devdata);
  return state != nullptr ? state->session : nullptr;
}

}  // namespace

std::u16string GraphicsLibraryName(std::u16string_view attribute) {
  std::u16string name(attribute);
  const size_t n = name.size();
  // Without this, an empty name would wrap n - 1 around to a huge index.
  if (n < 2) return name;
  // The search runs backwards from the fourth character from the end, the dot of a ".dll" name,
  // and stops before index 0. In "abc?S.dll" it starts at index 5, finds '?' at 3 and gives
  // "abczd.dll".
  for (size_t i = n >= 4 ? n - 4 : n - 1; i >= 1; --i) {
    if (name[i] != u'?') continue;
    if (i + 1 < n && (name[i + 1] == u'S' || name[i + 1] == u's')) name.replace(i, 2, u"zd");
    // The last '?' decides, even when no S follows it: "abc?x.dll" stays as it is, and an earlier
    // "?S" is not tried.
    break;
  }
  return name;
}

std::u16string OutputLibraryName(std::u16string_view attribute) {
  std::u16string name(attribute);
  // Visits size - 1 down to 1, so the first character is left alone and an empty name skips the
  // loop. Unlike GraphicsLibraryName it also looks at the last three characters: "a?" becomes
  // "aI".
  for (size_t i = name.size(); i-- > 1;) {
    if (name[i] == u'?') {
      name[i] = u'I';
      break;
    }
  }
  return name;
}

int32_t PixelsFromTenthMm(int32_t tenthMm, int32_t dpi) {
  // Doubling both sides keeps the half in integers. For 2100 at 600 dpi, (2520000 + 254) / 508
  // gives 4961. The 64-bit product avoids overflow; division truncates towards zero, so the
  // half-up rule holds for lengths of 0 and more.
  return static_cast<int32_t>((static_cast<int64_t>(tenthMm) * dpi * 2 + 254) / 508);
}

void PixelsFromTenthMmBoth(int32_t tenthMm, int32_t dpi, int16_t* rounded, float* exact) {
  // Either output may be null. The rounded value is narrowed to 16 bits, so it is exact up to
  // 32767 pixels.
  if (rounded != nullptr) *rounded = static_cast<int16_t>(PixelsFromTenthMm(tenthMm, dpi));
  if (exact != nullptr) *exact = static_cast<float>(static_cast<double>(tenthMm) * dpi / 254.0);
}

int StartGraphicsSession(DEVDATA* devdata) {
  OutputState* state = SessionOutputState(devdata);
  if (state == nullptr || state->printer == nullptr) return -1;
  // A session left from before is ended first, or its library, handle and temporary name would be
  // lost when the pointer is overwritten.
  if (state->session != nullptr) EndGraphicsSession(state);
  state->liveBlocks = 0;
  state->session = new GraphicsSessionBlock();
  ++state->liveBlocks;
  GraphicsSessionBlock* session = state->session;
  // The steps run left to right and stop at the first failure. The library is initialised last,
  // once its functions are bound and the blocks are built. A failure leaves the partly built
  // session in the state, so the caller still has to call EndGraphicsSession.
  if (BuildSinkSetup(devdata, session) != 0 || BuildOutputParam(devdata, session) != 0 ||
      BindGraphicsLibrary(devdata) != 0 || BuildColorParam(devdata, session) != 0 ||
      BuildInitParam(devdata, session) != 0 || BuildDebugParam(devdata, session) != 0 ||
      InitializeGraphicsLibrary(devdata) != 0)
    return -1;
  return 0;
}

int BindGraphicsLibrary(DEVDATA* devdata) {
  OutputState* state = SessionOutputState(devdata);
  GraphicsSessionBlock* session = SessionOf(devdata);
  // A session can only be reached through an output state, so this check covers the state pointer
  // used below as well.
  if (session == nullptr) return -1;
  const std::u16string path = GraphicsLibraryName(LibraryPath(devdata, kLibraryOutput));
  if (path.empty()) return -1;
  // The table is filled on the side and reaches the session only when complete, so a failed bind
  // leaves the earlier table in place.
  auto table = std::make_unique<RQFunctionTable>();
  table->module = LoadLibraryW(path.c_str());
  if (table->module == nullptr) return -1;
  if (!BindAll(table->module, table.get())) {
    FreeLibrary(table->module);
    return -1;
  }
  // The new library is already loaded here. If both are the same module, this call only lowers its
  // reference count and the module stays loaded.
  if (session->functions != nullptr) {
    FreeLibrary(session->functions->module);
    --state->liveBlocks;
  }
  session->functions = std::move(table);
  ++state->liveBlocks;
  return 0;
}

int EndGraphicsSession(OutputState* state) {
  if (state == nullptr || state->session == nullptr) return 0;
  GraphicsSessionBlock* session = state->session;
  int result = 0;
  // The handle is null when initialisation never succeeded; there is then nothing to finalise and
  // the result is 0. A failing Finalize does not stop the clean-up below.
  if (session->functions != nullptr && session->handle != nullptr)
    result = session->functions->Finalize(session->handle);
  session->handle = nullptr;
  // Unloading must follow Finalize, whose code lies in this module.
  if (session->functions != nullptr && session->functions->module != nullptr)
    FreeLibrary(session->functions->module);
  // The name is given up only after the library is gone, because the library names its temporary
  // files after it.
  ReleaseTempName(session->tempName.c_str(), session->tempClaim);
  delete session;
  state->session = nullptr;
  state->liveBlocks = 0;
  return result;
}

OutputState* SessionOutputState(DEVDATA* devdata) {
  // The context keeps ownership; callers must not delete the returned pointer.
  return devdata != nullptr ? devdata->output.state.get() : nullptr;
}
