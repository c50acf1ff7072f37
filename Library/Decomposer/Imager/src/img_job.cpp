// The imager job: checks every call, translates the RQ_* enumerations into
// the processor's 0-based codes and hands the call to the page's processor.
#include "img_job.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Imager/src/commands/img_command_processor.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/page/img_page.h"
#include "img_report.h"
#include "img_services.h"

namespace {

using velgfx::imager::kImagerFile;

// Passing a null job through as a null context lets Require report the very check that finds the
// job missing.
IMG_Context* Ctx(IMG_Job* job) { return job ? &job->context : nullptr; }

// A failed check is reported with its condition text (as the check reads
// in the interface's description) and the line that made it; the caller
// then ends the call with -1. The line is the caller's (__builtin_LINE as a
// default argument: clang 14, which the fuzz build uses, has no
// std::source_location over this standard library).
bool Require(IMG_Job* job, bool ok, const char* text, int line = __builtin_LINE()) {
  // The result comes back unchanged, so a check can stand in an if or in a chain of && and the
  // report is a side effect. Nothing is ended here: each caller has to return on false itself.
  if (!ok) velgfx::imager::ReportRequire(Ctx(job), text, kImagerFile, line);
  return ok;
}

// The open page's processor; null (reported) when there is no job or page.
IMG_CommandProcessor* OpenProcessor(IMG_Job* job, int line = __builtin_LINE()) {
  // The default for line is evaluated where OpenProcessor is called, and it is handed on
  // explicitly so that the report names the public function's line. Without it, Require would take
  // this helper's own line.
  if (!Require(job, job != IMG_NULL, "job != IMG_NULL", line)) return nullptr;
  // The processor exists from a successful IMG_Job_StartPage until IMG_Job_EndPage, so this check
  // refuses drawing and state calls made outside a page. It must follow the null check above,
  // which guards the dereference.
  if (!Require(job, job->processor != IMG_NULL, "job->processor != IMG_NULL", line)) return nullptr;
  return job->processor;
}

// The call's answer from what the processor answered: 0, or -1 reported.
int32_t Chained(IMG_Job* job, int32_t ret, int line = __builtin_LINE()) {
  // Whatever non-zero value the processor answers becomes -1; the original value does not reach
  // the caller. The line is passed on for the same reason as in OpenProcessor.
  return Require(job, ret == 0, "ret == 0", line) ? 0 : -1;
}

// P is deduced from the filter's function pointer and A from the call's own arguments. Keeping two
// separate packs means the argument types need not match the parameter types exactly for the
// template to be chosen. Many callers pass the address of a local record, which stops being valid
// when they return.
template <typename... P, typename... A>
int32_t Forward(IMG_CommandProcessor* p, int32_t (*IMG_CommandFilter::*op)(IMG_CommandFilter*, P...), A... args) {
  return IMG_CommandProcessor_Forward(p, op, args...);
}

// The interface's truth values.
constexpr int32_t kRqTrue = 1;
// Flags are compared with exactly 1 and 0, so a C-style "non-zero is true" value such as 2 is
// refused by the checks rather than taken as true.
constexpr int32_t kRqFalse = 0;

// The interface's colour spaces, and the processor's codes for them
// (img_records.h).
constexpr int32_t kRqGray = 3;        // one byte a pixel
constexpr int32_t kRqRgb = 4;         // three bytes a pixel
constexpr int32_t kRqLevelTable = 10;  // indexes into a table of grey levels
constexpr int32_t kRqPalette = 11;     // indexes into a palette of colours
// The two numberings are in different orders (3 to 1, 4 to 0, 10 to 3, 11 to 2), so no subtraction
// converts one into the other; go through SpaceCode or the mapping in IMG_Job_DrawImage.
constexpr int32_t kImgRgb = 0;
constexpr int32_t kImgGray = 1;
constexpr int32_t kImgPalette = 2;
constexpr int32_t kImgLevelTable = 3;

// Colours, patterns and text backgrounds accept these two spaces alone. The two table-based ones
// pass for images, where isImageParameterValid adds them.
bool IsGrayOrRgb(int32_t colorSpace) { return colorSpace == kRqGray || colorSpace == kRqRgb; }

// As the processor's draw mode: 1 -> 1 (stroke), 2 -> 0 (fill), 3 -> 2 (both).
int32_t DrawCode(int32_t drawMethod) { return drawMethod == 1 ? 1 : drawMethod == 2 ? 0 : 2; }
// The processor's code of a grey or RGB colour, and the colour's bytes (a
// grey colour has one).
int32_t SpaceCode(int32_t colorSpace) { return colorSpace == kRqGray ? kImgGray : kImgRgb; }
// A grey colour reads one byte of the input, so the caller's buffer may be a single byte long; the
// other two output bytes become 0. Grey 128 gives {128, 0, 0}, while RGB {10, 20, 30} is copied as
// it is. The output must have room for three bytes in both cases.
void CopyColor(uint8_t* out, int32_t colorSpace, const uint8_t* in) {
  out[0] = in[0];
  out[1] = colorSpace == kRqGray ? 0 : in[1];
  out[2] = colorSpace == kRqGray ? 0 : in[2];
}

// A placement (origin x, y, matrix a, b, c, d, translation tx, ty), named
// field by named field: from eight floats in that order, or from a record.
template <typename To>
void CopyPlacement(To& to, const float* eight) {
  // The target is written by field name, so a record may lay out its members in its own order. The
  // index order here is the contract for the eight floats that IMG_Job_DrawImageMask receives.
  to.x = eight[0];
  to.y = eight[1];
  to.a = eight[2];
  to.b = eight[3];
  to.c = eight[4];
  to.d = eight[5];
  to.tx = eight[6];
  to.ty = eight[7];
}
// Gathers the source's fields into an array and lets the overload above store them. The order in
// the array must match the indices read there; a change to one needs the same change in the other.
template <typename To, typename From>
void CopyPlacement(To& to, const From& from) {
  const float eight[8] = {from.x, from.y, from.a, from.b, from.c, from.d, from.tx, from.ty};
  CopyPlacement(to, eight);
}

}  // namespace

// Zero radii pass and negative ones fail. Both angles lie above -360 and up to 360 inclusive, and
// the sweep between them may not exceed one full turn. A NaN in any argument fails too, since
// comparisons with NaN are false.
bool isEllipseParamValid(float rx, float ry, float sangle, float eangle) {
  // From -90 to 270 the sweep is 360, the difference is 0 and the arc passes. From -90 to 300 it
  // is 390, which leaves 30 and is refused although both angles are in range.
  return rx >= 0 && ry >= 0 && sangle > -360 && sangle <= 360 && eangle > -360 && eangle <= 360 &&
         std::fabs(eangle - sangle) - 360 <= 1.1920929e-7f;
}

// A circle is checked as an ellipse with equal radii, so the two share their angle rules and a
// radius of 0 passes.
bool isCircleParamValid(float r, float sangle, float eangle) { return isEllipseParamValid(r, r, sangle, eangle); }

// Builds the job inside the caller's display list memory: the IMG_Job record sits at the start and
// the memory manager gets the rest. The parts are then made in dependency order: memory, renderer,
// page manager, optional font manager, page interface. Each is given what was made before it, so
// the order cannot be changed freely. Any failure answers null.
IMG_Job* IMG_Job_Create(const IMG_JobArgs* args) {
  // The reports of create have no job context yet.
  const auto check = [](bool ok, const char* text, int line) {
    if (!ok) velgfx::imager::ReportRequire(nullptr, text, kImagerFile, line);
    return ok;
  };
  // Null arguments are refused without a report, unlike the checks that follow.
  if (!args) return nullptr;
  const IMG_JobArgs& a = *args;
  // The chain stops at the first failing check, so one report is made, and each check passes its
  // own __LINE__. The size must be strictly larger than the record: that keeps the subtraction for
  // the memory manager from wrapping and leaves it at least one byte. The image resolution limits
  // also keep the scale in IMG_Job_DrawImage at 1 or below.
  if (!check(a.displayList != nullptr, "dlAddress1 != 0", __LINE__) ||
      !check(a.displayListSize > sizeof(IMG_Job), "dlSize1 > sizeof(IMG_Job)", __LINE__) ||
      !check(a.renderBuffer != nullptr, "rbAddress != 0", __LINE__) ||
      !check(a.renderBufferSize > 0, "rbSize > 0", __LINE__) ||
      !check(a.inputResolutionX == a.inputResolutionY, "inputResolutionX == inputResolutionY", __LINE__) ||
      !check(a.imageResolutionX <= a.outputResolutionX, "imageResolutionX <= outputResolutionX", __LINE__) ||
      !check(a.imageResolutionY <= a.outputResolutionY, "imageResolutionY <= outputResolutionY", __LINE__) ||
      !check(a.edgeSinkSet != nullptr, "edgeSinkSet != IMG_NULL", __LINE__) ||
      !check(a.colorParameter != nullptr, "cstParameter != IMG_NULL", __LINE__)) {
    return nullptr;
  }
  // Placement new builds the record in the caller's buffer without allocating, so it must not be
  // deleted, and the buffer has to outlive the job and be aligned for IMG_Job. The empty braces
  // give the fields not set below their defaults, among them a null processor, on which
  // IMG_Job_StartPage depends.
  auto* record = new (a.displayList) IMG_Job{};
  // The first byte behind the record, where the memory manager's share begins. Starting any
  // earlier would let it overwrite the job itself.
  record->after = static_cast<uint8_t*>(a.displayList) + sizeof(IMG_Job);
  record->outputResolutionX = a.outputResolutionX;
  record->outputResolutionY = a.outputResolutionY;
  record->inputResolutionX = a.inputResolutionX;
  record->inputResolutionY = a.inputResolutionY;
  record->imageResolutionX = a.imageResolutionX;
  record->imageResolutionY = a.imageResolutionY;
  record->maxPageWidth = a.maxPageWidth;
  record->maxPageHeight = a.maxPageHeight;

  IMG_Context& context = record->context;
  // The size is reduced by the record's size to match the moved start, so the managed range ends
  // exactly where the caller's display list ends.
  context.memory = IMG_Memory_Create(record->after, a.renderBuffer, a.displayListSize - uint32_t(sizeof(IMG_Job)),
                                     a.renderBufferSize, 2, a.tempLocation);
  // Nothing else has been made yet, so there is nothing to release and fail is not needed.
  if (!context.memory) return nullptr;
  const IMG_PageServices& s = velgfx::imager::PageServices();
  // The failing exits below go through here once the memory object exists. It destroys that object
  // and leaves the record alone, as the record lies in the caller's buffer.
  const auto fail = [&]() -> IMG_Job* {
    IMG_Memory_Destroy(context.memory);
    return nullptr;
  };
  // A service that is not installed counts the same as one that answers null: the job cannot be
  // made.
  context.renderer = s.rndCreate ? s.rndCreate(context.memory, a.outputResolutionX, a.outputResolutionY,
                                               a.maxPageWidth, a.maxPageHeight, a.colorParameter)
                                 : nullptr;
  if (!context.renderer) return fail();
  // Needs the renderer made just above, so it cannot move before it.
  context.pageManager = s.pmCreate ? s.pmCreate(context.memory, context.renderer, a.edgeSinkSet, a.outputResolutionX,
                                                a.outputResolutionY, a.maxPageWidth, a.maxPageHeight, 33)
                                   : nullptr;
  if (!context.pageManager) return fail();
  // Without a font manager in the services the job is made, but its pages
  // fail (the page interface forwards every page to it).
  if (s.fmBind) {
    // A font manager that is installed but cannot be bound ends the creation, in contrast to one
    // that is absent.
    context.fontManager = s.fmBind(context.memory, context.pageManager, a.outputResolutionX, a.outputResolutionY);
    if (!context.fontManager) return fail();
  }
  // The rest of the context is filled in before IMG_PageInterface_Create, which receives the whole
  // context rather than single values.
  context.edgeSinkSet = a.edgeSinkSet;
  context.job = record;
  context.log = nullptr;  // "IMG_LOG.txt" is never opened
  context.pageInterface = IMG_PageInterface_Create(&context);
  if (!context.pageInterface) return fail();
  return record;
}

// Takes a null job without complaint. The processor goes before the memory, because it was made
// from the context that holds that memory. A page still open is dropped without an EndPage
// command. The record stays in the caller's buffer, with both pointers cleared.
void IMG_Job_Destroy(IMG_Job* job) {
  if (!job) return;
  if (job->processor) IMG_CommandProcessor_Destroy(job->processor);
  job->processor = nullptr;
  IMG_Memory_Destroy(job->context.memory);
  job->context.memory = nullptr;
}

// Needs a job but no open page. The pattern mode is stored before the services run, so it remains
// set even when the start then fails.
int32_t IMG_Job_StartJob(IMG_Job* job, int32_t patternMode) {
  if (!Require(job, job != IMG_NULL, "job != IMG_NULL")) return -1;
  if (!Require(job, patternMode == 0 || patternMode == 1 || patternMode == 2,
               "patternMode == 0 || patternMode == 1 || patternMode == 2"))
    return -1;
  job->patternMode = patternMode;
  const IMG_PageServices& s = velgfx::imager::PageServices();
  // Both services are called before either answer is checked, so a failing renderer does not keep
  // the page manager from being started. A missing service answers -1 and makes the call fail. If
  // both fail, the renderer's failure is the one reported.
  const int32_t ret1 = s.rndStartJob ? s.rndStartJob(job->context.renderer) : -1;
  const int32_t ret2 = s.pmStartJob ? s.pmStartJob(job->context.pageManager) : -1;
  if (!Require(job, ret1 == 0, "ret1 == 0")) return -1;
  if (!Require(job, ret2 == 0, "ret2 == 0")) return -1;
  return 0;
}

// Mirrors IMG_Job_StartJob in the opposite order: the page manager ends first and the renderer, on
// which it was built, last. Both are ended even if the first one fails, because the answers are
// checked afterwards.
int32_t IMG_Job_EndJob(IMG_Job* job) {
  if (!Require(job, job != IMG_NULL, "job != IMG_NULL")) return -1;
  const IMG_PageServices& s = velgfx::imager::PageServices();
  const int32_t ret1 = s.pmEndJob ? s.pmEndJob(job->context.pageManager) : -1;
  const int32_t ret2 = s.rndEndJob ? s.rndEndJob(job->context.renderer) : -1;
  if (!Require(job, ret1 == 0, "ret1 == 0")) return -1;
  if (!Require(job, ret2 == 0, "ret2 == 0")) return -1;
  return 0;
}

// Opens a page in two steps: it makes the command processor, then asks the page interface to start
// the page. While job->processor is set a page is open, and the functions that go through
// OpenProcessor depend on that.
int32_t IMG_Job_StartPage(IMG_Job* job, RQ_PageInfo* info, const int32_t* pmParameter) {
  if (!Require(job, job != IMG_NULL, "job != IMG_NULL")) return -1;
  // One page at a time: a second start without an IMG_Job_EndPage in between is refused, which
  // also keeps the pointer to the first processor from being overwritten.
  if (!Require(job, job->processor == IMG_NULL, "job->processor == IMG_NULL")) return -1;
  if (!Require(job, pmParameter != IMG_NULL, "pmParameter != IMG_NULL")) return -1;
  // A null info or another colour flag ends the call with -1 but no report, unlike the checks
  // above. After this line the flag is 1 or 2, so the next line can treat anything that is not 1
  // as colour.
  if (!info || (info->colorFlag != 1 && info->colorFlag != 2)) return -1;
  const int32_t mono = info->colorFlag == 1 ? 1 : 0;
  // The processor is stored in the job at once, before the page interface runs, and so has to be
  // taken back if the page does not start.
  job->processor = IMG_CommandProcessor_Create(&job->context, job, info->width, info->height, mono);
  if (!Require(job, job->processor != IMG_NULL, "job->processor != IMG_NULL")) return -1;
  IMG_PageInterface* pi = job->context.pageInterface;
  if (pi->startPage(pi, info->width, info->height, mono, pmParameter, info->orientation) != 0) {
    // The page did not start: the processor made for it goes too, so that
    // the next page start is not refused.
    IMG_CommandProcessor_Destroy(job->processor);
    job->processor = nullptr;
    return -1;
  }
  // Counts pages that really started; the failing paths have returned by now.
  ++job->pagesStarted;
  return 0;
}

// Sends the last command, destroys the processor, then lets the page interface finish the page.
// That last step is skipped when one of the first two failed, and its answer is returned as it is,
// without a report or a change to -1.
int32_t IMG_Job_EndPage(IMG_Job* job, int32_t argument) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // The answer is held back until the processor is gone. Returning right after a failed EndPage
  // command would leave job->processor set, and the next IMG_Job_StartPage would be refused.
  const int32_t ret1 = Forward(processor, &IMG_CommandFilter::EndPage, argument);
  const int32_t ret2 = IMG_CommandProcessor_Destroy(processor);
  // Cleared before the checks below, so the job no longer points at the destroyed processor on any
  // way out.
  job->processor = nullptr;
  if (!Require(job, ret1 == 0, "ret1 == 0")) return -1;
  if (!Require(job, ret2 == 0, "ret2 == 0")) return -1;
  IMG_PageInterface* pi = job->context.pageInterface;
  return pi->endPage(pi);
}

// Runs in two stages: the processor gets the ShowPage command first, then the page interface
// renders to the location. A failed ShowPage stops the call before rendering. The processor stays
// in place, so the page still has to be closed with IMG_Job_EndPage.
int32_t IMG_Job_Render(IMG_Job* job, SIF_Location* location, const int32_t* rndParameter) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // Having a processor is not enough here; it must also have its page.
  if (!Require(job, job->processor->page != IMG_NULL, "job->processor->page != IMG_NULL")) return -1;
  if (!Require(job, location != IMG_NULL, "location != IMG_NULL")) return -1;
  if (!Require(job, rndParameter != IMG_NULL, "rndParameter != IMG_NULL")) return -1;
  {
    const int32_t ret = Forward(processor, &IMG_CommandFilter::ShowPage, location, rndParameter);
    if (!Require(job, ret == 0, "ret == 0")) return -1;
  }
  IMG_PageInterface* pi = job->context.pageInterface;
  const int32_t ret = pi->render(pi, rndParameter, pi->pageValue, location);
  if (!Require(job, ret == 0, "ret == 0")) return -1;
  return 0;
}

// Stores the value in the job without a range check. It asks for no open page, so it works before
// a page as well as during one.
int32_t IMG_Job_SetPatternResolution(IMG_Job* job, int32_t value) {
  if (!Require(job, job != IMG_NULL, "job != IMG_NULL")) return -1;
  job->patternResolution = value;
  return 0;
}

// The colour object is handed on unread, and a null pointer is not refused at this level.
int32_t IMG_Job_SetColorParameter(IMG_Job* job, void* colorObject) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetColorParameter, colorObject));
}

// Accepted between pages only: with a processor present the call is refused, so the settings stay
// the same for all images of a page. IMG_Job_DrawImage copies them into each image record, whereas
// IMG_Job_DrawImageMask uses maskSmoothing, which this call leaves alone.
int32_t IMG_Job_SetRasterSmoothing(IMG_Job* job, int32_t mode, int32_t value) {
  if (!Require(job, job != IMG_NULL, "job != IMG_NULL")) return -1;
  if (!Require(job, job->processor == IMG_NULL, "job->processor == IMG_NULL")) return -1;
  if (!Require(job, mode == 0 || mode == 1 || mode == 2, "mode == 0 || mode == 1 || mode == 2")) return -1;
  // The mode is read as two bits: 0 turns both off, 1 turns on A, 2 turns on B. Both together
  // would be 3, which the check above refuses.
  job->imageSmoothing.enableA = mode & 1;
  job->imageSmoothing.enableB = (mode >> 1) & 1;
  // One value carries two settings in its low and high four bits. The high part is masked but not
  // shifted down: 0x35 gives valueA 5 and valueB 0x30, that is 48 and not 3. Bits above the lowest
  // eight are dropped.
  job->imageSmoothing.valueA = value & 0x0F;
  job->imageSmoothing.valueB = value & 0xF0;
  return 0;
}

int32_t IMG_Job_SetMatrix(IMG_Job* job, float a, float b, float c, float d, float tx, float ty) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // The matrix lives on this function's stack, so the pointer handed on is good for the duration
  // of the call and no longer.
  const IMG_Matrix matrix{a, b, c, d, tx, ty};
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetMatrix, static_cast<const IMG_Matrix*>(&matrix)));
}

// ---------------------------------------------------------------------------
// Drawing state.

int32_t IMG_Job_SetLineWidth(IMG_Job* job, float width) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetLineWidth, width));
}

// The interface counts from 1 and the processor from 0, so 1, 2, 3 become 0, 1, 2. The check has
// to come first, or a cap of 0 would go out as -1.
int32_t IMG_Job_SetLineCap(IMG_Job* job, int32_t cap) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, cap == 1 || cap == 2 || cap == 3, "cap == 1 || cap == 2 || cap == 3")) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetLineCap, cap - 1));
}

// Same shift as for the cap: joins 1 to 3 are sent as 0 to 2.
int32_t IMG_Job_SetLineJoin(IMG_Job* job, int32_t join) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, join == 1 || join == 2 || join == 3, "join == 1 || join == 2 || join == 3")) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetLineJoin, join - 1));
}

int32_t IMG_Job_SetMiterLimit(IMG_Job* job, float limit) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetMiterLimit, limit));
}

// The types 0 to 6 are passed on without the shift by one that caps and joins get. The call goes
// to the processor's own function instead of through Forward, and offset, count and data are not
// examined here.
int32_t IMG_Job_SetLineType(IMG_Job* job, int32_t line, float offset, int32_t count, const float* data) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, line <= 6, "line <= 6")) return -1;
  // A negative type is refused with the same text.
  if (line < 0 && !Require(job, false, "line <= 6")) return -1;
  return Chained(job, IMG_CommandProcessor_SetLineType(processor, line, offset, count, data));
}

int32_t IMG_Job_AdjustStroke(IMG_Job* job, int32_t strokeMode) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, strokeMode == kRqTrue || strokeMode == kRqFalse,
               "strokeMode == TRUE || strokeMode == FALSE"))
    return -1;
  // After the check the value is 0 or 1, so the narrowing and widening casts leave it unchanged.
  return Chained(job, Forward(processor, &IMG_CommandFilter::AdjustStroke, int32_t(uint8_t(strokeMode))));
}

int32_t IMG_Job_SetFillMode(IMG_Job* job, int32_t fillMode) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, fillMode == 1 || fillMode == 2, "fillMode == 1 || fillMode == 2")) return -1;
  // Mode 1 is sent as 0 and mode 2 as 1.
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetFillMode, fillMode == 1 ? 0 : 1));
}

int32_t IMG_Job_SetDrawMode(IMG_Job* job, int32_t drawMethod) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // DrawCode turns anything other than 1 or 2 into the code for both, so this check is what stops
  // an invalid method such as 7 from being drawn as fill and stroke. The same holds for the colour
  // and pattern calls below.
  if (!Require(job, drawMethod == 1 || drawMethod == 2 || drawMethod == 3,
               "drawMethod == 1 || drawMethod == 2 || drawMethod == 3"))
    return -1;
  return Chained(job, IMG_CommandProcessor_SetDrawMode(processor, DrawCode(drawMethod)));
}

// The lowest two bits of the mode decide and the higher ones are ignored: 1 is sent as 0, 2 as 1,
// and 5 counts as 1. With neither bit set the call is refused with a report; with both set it is
// refused without one.
int32_t IMG_Job_SetRopMode(IMG_Job* job, int32_t ropModeValue, int32_t code) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, (ropModeValue & 0x3) != 0, "(ropModeValue & 0x3) != 0")) return -1;
  if ((ropModeValue & 0x3) == 3) return -1;
  return Chained(job, IMG_CommandProcessor_SetRopMode(processor, (ropModeValue & 0x3) == 1 ? 0 : 1, code));
}

int32_t IMG_Job_SetSolidColor(IMG_Job* job, int32_t drawMethod, int32_t colorSpace, const uint8_t* data) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, IsGrayOrRgb(colorSpace), "colorSpace == 3 || colorSpace == 4")) return -1;
  if (!Require(job, drawMethod == 1 || drawMethod == 2 || drawMethod == 3,
               "drawMethod == 1 || drawMethod == 2 || drawMethod == 3"))
    return -1;
  if (!Require(job, data != IMG_NULL, "data != IMG_NULL")) return -1;
  // The colour is widened into a local three-byte buffer, so the filter can be given three bytes
  // even when the caller supplied a single grey one.
  uint8_t color[3];
  CopyColor(color, colorSpace, data);
  return Chained(job,
                 Forward(processor, &IMG_CommandFilter::SetSolidColor, DrawCode(drawMethod), SpaceCode(colorSpace),
                         static_cast<const uint8_t*>(color)));
}

int32_t IMG_Job_SetGraphicsMode(IMG_Job* job, int32_t fill, int32_t line) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, fill == 0 || fill == 1, "fill == 0 || fill == 1")) return -1;
  if (!Require(job, line == 0 || line == 1, "line == 0 || line == 1")) return -1;
  // The two flags are turned in opposite directions: fill 0 is sent as 1 and fill 1 as 0, while
  // line keeps its value. Swapping the arguments or treating them alike would silently change the
  // drawing mode.
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetGraphicMode, int32_t(fill == 0), int32_t(line != 0)));
}

namespace {

// The checks the hatch and mask patterns share.
bool PatternArgumentsValid(IMG_Job* job, const int32_t* startPoint, int32_t drawMethod, int32_t foregroundColorSpace,
                           int32_t backgroundColorSpace, int32_t polarity, const uint8_t* foregroundColor,
                           const uint8_t* backgroundColor, int32_t transparency) {
  // The && chain stops at the first failure, so one bad call makes one report. No line is passed
  // in, so the report carries a line from this helper and not from the pattern function that
  // called it. The order matters to callers, who read startPoint and both colours once this has
  // answered true.
  return Require(job, startPoint != IMG_NULL, "startPoint != IMG_NULL") &&
         Require(job, drawMethod == 1 || drawMethod == 2 || drawMethod == 3,
                 "drawMethod == 1 || drawMethod == 2 || drawMethod == 3") &&
         Require(job, IsGrayOrRgb(foregroundColorSpace), "foregroundColorSpace == 3 || foregroundColorSpace == 4") &&
         Require(job, IsGrayOrRgb(backgroundColorSpace), "backgroundColorSpace == 3 || backgroundColorSpace == 4") &&
         Require(job, polarity == kRqTrue || polarity == kRqFalse, "polarity == TRUE || polarity == FALSE") &&
         Require(job, foregroundColor != IMG_NULL, "foregroundColor != IMG_NULL") &&
         Require(job, backgroundColor != IMG_NULL, "backgroundColor != IMG_NULL") &&
         Require(job, transparency == 1 || transparency == 2, "transparency == 1 || transparency == 2");
}

}  // namespace

// Checks the arguments shared with the mask pattern, then the hatch number, and packs everything
// into one record in the processor's codes. The fore- and background may use different colour
// spaces, as each is translated with its own.
int32_t IMG_Job_SetHatchPattern(IMG_Job* job, const int32_t* startPoint, int32_t drawMethod,
                                int32_t foregroundColorSpace, int32_t backgroundColorSpace, int32_t polarity,
                                const uint8_t* foregroundColor, const uint8_t* backgroundColor, int32_t transparency,
                                int32_t hatch) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!PatternArgumentsValid(job, startPoint, drawMethod, foregroundColorSpace, backgroundColorSpace, polarity,
                             foregroundColor, backgroundColor, transparency))
    return -1;
  if (!Require(job, 1 <= hatch && hatch <= 7, "1 <= hatch && hatch <= 7")) return -1;
  IMG_HatchRecord record{};
  // Integer start coordinates become floats, the form the record uses.
  record.x = float(startPoint[0]);
  record.y = float(startPoint[1]);
  record.foregroundColorSpace = SpaceCode(foregroundColorSpace);
  record.backgroundColorSpace = SpaceCode(backgroundColorSpace);
  CopyColor(record.foreground, foregroundColorSpace, foregroundColor);
  CopyColor(record.background, backgroundColorSpace, backgroundColor);
  // Transparency 2 is stored as 1 and transparency 1 as 0.
  record.transparent = transparency == 2;
  // The record holds the opposite of the interface's flag: TRUE is stored as 0 and FALSE as 1. The
  // mask pattern and the image mask do the same.
  record.polarity = polarity == kRqFalse;
  // Hatches 1 to 7 become styles 0 to 6, which the range check above guarantees.
  record.style = hatch - 1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetHatchPattern, DrawCode(drawMethod), &record));
}

// Works like the hatch pattern, with the caller's bitmap in place of a numbered style. The record
// goes by address and the bitmap as a separate pointer, without a copy being made here.
int32_t IMG_Job_SetMaskPattern(IMG_Job* job, const int32_t* startPoint, int32_t drawMethod,
                               int32_t foregroundColorSpace, int32_t backgroundColorSpace, int32_t polarity,
                               const uint8_t* foregroundColor, const uint8_t* backgroundColor, int32_t transparency,
                               int32_t width, int32_t height, const uint8_t* pattern) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!PatternArgumentsValid(job, startPoint, drawMethod, foregroundColorSpace, backgroundColorSpace, polarity,
                             foregroundColor, backgroundColor, transparency))
    return -1;
  if (!Require(job, width > 0 && height > 0, "width > 0 && height > 0")) return -1;
  if (!Require(job, pattern != IMG_NULL, "pattern != IMG_NULL")) return -1;
  IMG_MaskRecord record{};
  record.x = float(startPoint[0]);
  record.y = float(startPoint[1]);
  record.width = uint16_t(width);
  record.height = uint16_t(height);
  // One bit a pixel, each row padded to whole bytes. A mask 10 wide and 4 high takes (10 + 7) / 8
  // = 2 bytes a row and 8 bytes in all. The caller passes no size, so the pattern must be laid out
  // this way. The division has to come before the multiplication, as the padding is per row.
  record.dataSize = (width + 7) / 8 * height;
  record.foregroundColorSpace = SpaceCode(foregroundColorSpace);
  record.backgroundColorSpace = SpaceCode(backgroundColorSpace);
  CopyColor(record.foreground, foregroundColorSpace, foregroundColor);
  CopyColor(record.background, backgroundColorSpace, backgroundColor);
  record.transparent = transparency == 2;
  record.polarity = polarity == kRqFalse;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetMaskPattern, DrawCode(drawMethod), &record, pattern));
}

// A pattern with a full colour or grey value for each pixel, hence one colour space and no fore-
// or background, polarity or transparency. Table-based colour spaces are refused, and 8 is the one
// depth accepted.
int32_t IMG_Job_SetRasterPattern(IMG_Job* job, const int32_t* startPoint, int32_t drawMethod, int32_t colorSpace,
                                 int32_t depth, int32_t width, int32_t height, int32_t order, int32_t size,
                                 const uint8_t* pattern) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, startPoint != IMG_NULL, "startPoint != IMG_NULL")) return -1;
  if (!Require(job, drawMethod == 1 || drawMethod == 2 || drawMethod == 3,
               "drawMethod == 1 || drawMethod == 2 || drawMethod == 3"))
    return -1;
  if (!Require(job, IsGrayOrRgb(colorSpace), "colorSpace == 3 || colorSpace == 4")) return -1;
  if (!Require(job, depth == 8, "depth == 8")) return -1;
  if (!Require(job, width > 0 && height > 0, "width > 0 && height > 0")) return -1;
  if (!Require(job, order == 1 || order == 2, "order == 1 || order == 2")) return -1;
  if (!Require(job, size > 0, "size > 0")) return -1;
  if (!Require(job, pattern != IMG_NULL, "pattern != IMG_NULL")) return -1;
  IMG_RasterRecord record{};
  record.x = float(startPoint[0]);
  record.y = float(startPoint[1]);
  record.width = uint16_t(width);
  record.height = uint16_t(height);
  // Taken from the caller, whereas the mask pattern works its size out from width and height.
  record.dataSize = size;
  record.colorSpace = SpaceCode(colorSpace);
  // Order 1 is stored as 1 and order 2 as 0; the check above has ruled out other values.
  record.order = order != 2;
  record.depth = 8;
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetRasterPattern, DrawCode(drawMethod), &record, pattern));
}

// ---------------------------------------------------------------------------
// Clip and path.

int32_t IMG_Job_InitClip(IMG_Job* job) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::InitClip));
}

// The clip mode, 1 to 5, is passed on unchanged, without the shift to 0 used for caps and joins.
// The two corners go out in the order given; they are not sorted into a smaller and a larger one.
int32_t IMG_Job_SetRectangleClip(IMG_Job* job, int32_t clipMode, const int32_t* point1, const int32_t* point2) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, 1 <= clipMode && clipMode <= 5, "1 <= clipMode && clipMode <= 5")) return -1;
  if (!Require(job, point1 != IMG_NULL && point2 != IMG_NULL, "point1 != IMG_NULL && point2 != IMG_NULL")) return -1;
  const IMG_Point c1{float(point1[0]), float(point1[1])};
  const IMG_Point c2{float(point2[0]), float(point2[1])};
  return Chained(job, Forward(processor, &IMG_CommandFilter::SetRectangleClip, clipMode, &c1, &c2));
}

// Takes the same five clip modes as the rectangle clip, but no geometry of its own.
int32_t IMG_Job_ClipPath(IMG_Job* job, int32_t clipMode) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, 1 <= clipMode && clipMode <= 5, "1 <= clipMode && clipMode <= 5")) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::ClipPath, clipMode));
}

int32_t IMG_Job_InitPath(IMG_Job* job) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::InitPath));
}

int32_t IMG_Job_ClosePath(IMG_Job* job) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::ClosePath));
}

// No drawing method is passed along here, so how the path is painted is not this call's choice.
int32_t IMG_Job_DrawPath(IMG_Job* job) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::DrawPath));
}

int32_t IMG_Job_MovePoint(IMG_Job* job, float x, float y) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  const IMG_Point point{x, y};
  return Chained(job, Forward(processor, &IMG_CommandFilter::MovePoint, static_cast<const IMG_Point*>(&point)));
}

// Hands over the count as given, in contrast to IMG_Job_DrawLine, which adds one. Neither the
// count nor the pointer is checked here.
int32_t IMG_Job_AddLinePath(IMG_Job* job, int32_t count, const IMG_Point* points) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, IMG_CommandProcessor_AddLinePath(processor, count, points));
}

int32_t IMG_Job_AddBezierPath(IMG_Job* job, int32_t count, const IMG_Point* points) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // This processor function takes the points before the count, the reverse of the one for line
  // paths.
  return Chained(job, IMG_CommandProcessor_AddBezierPath(processor, points, count));
}

int32_t IMG_Job_AddRectanglePath(IMG_Job* job, float x, float y) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  const IMG_Point point{x, y};
  return Chained(job, Forward(processor, &IMG_CommandFilter::AddRectanglePath, static_cast<const IMG_Point*>(&point)));
}

int32_t IMG_Job_AddRoundRectanglePath(IMG_Job* job, float x1, float y1, float x2, float y2, float rx, float ry) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // Both radii must be greater than zero, stricter than for ellipses, where zero passes. A NaN
  // radius fails as well.
  if (!Require(job, rx > 0.0 && ry > 0.0, "rx > 0.0 && ry > 0.0")) return -1;
  const IMG_RoundRectArgs args{x1, y1, x2, y2, rx, ry, 0};
  return Chained(job,
                 Forward(processor, &IMG_CommandFilter::AddRoundRectanglePath,
                         static_cast<const IMG_RoundRectArgs*>(&args)));
}

int32_t IMG_Job_AddEllipsePath(IMG_Job* job, float x, float y, float rx, float ry, float sangle, float eangle,
                               int32_t kind) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // Uses the same rule as IMG_Job_DrawEllipse, so an arc that can be drawn directly can also be
  // added to a path. The kind is not part of the check and is passed on as given.
  if (!Require(job, isEllipseParamValid(rx, ry, sangle, eangle),
               "isEllipseParamValid(rx, ry, sangle, eangle)"))
    return -1;
  const IMG_EllipseArgs args{x, y, rx, ry, sangle, eangle, kind};
  return Chained(job,
                 Forward(processor, &IMG_CommandFilter::AddEllipsePath, static_cast<const IMG_EllipseArgs*>(&args)));
}

// ---------------------------------------------------------------------------
// Drawing.

int32_t IMG_Job_DrawLine(IMG_Job* job, int32_t count, const int16_t* points) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // The processor receives one more than the caller's count: 3 is sent as 4, and the point data
  // has to match the larger number.
  return Chained(job, IMG_CommandProcessor_DrawLine(processor, count + 1, points));
}

int32_t IMG_Job_DrawScanline(IMG_Job* job, int32_t count, const int16_t* points, const int16_t* spans) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, IMG_CommandProcessor_DrawScanline(processor, count, points, spans));
}

// A flag of exactly 1 is sent as 1 and any other value as 0, so unusual flags are accepted and not
// refused. The corners are passed in the caller's order.
int32_t IMG_Job_DrawRectangle(IMG_Job* job, float x1, float y1, float x2, float y2, int32_t flag) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  const IMG_Point c1{x1, y1};
  const IMG_Point c2{x2, y2};
  return Chained(job, Forward(processor, &IMG_CommandFilter::DrawRectangle, &c1, &c2, uint8_t(flag == 1)));
}

int32_t IMG_Job_DrawRoundRectangle(IMG_Job* job, float x1, float y1, float x2, float y2, float rx, float ry) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // The same limit on the radii as in IMG_Job_AddRoundRectanglePath; the two calls build the same
  // argument record and differ in the command they send.
  if (!Require(job, rx > 0.0 && ry > 0.0, "rx > 0.0 && ry > 0.0")) return -1;
  const IMG_RoundRectArgs args{x1, y1, x2, y2, rx, ry, 0};
  return Chained(job,
                 Forward(processor, &IMG_CommandFilter::DrawRoundRectangle,
                         static_cast<const IMG_RoundRectArgs*>(&args)));
}

int32_t IMG_Job_DrawCircle(IMG_Job* job, float x, float y, float r, float sangle, float eangle, int32_t kind) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  // A circle has its own argument record with a single radius, but shares the angle rules of the
  // ellipse.
  if (!Require(job, isCircleParamValid(r, sangle, eangle), "isCircleParamValid(r, sangle, eangle)")) return -1;
  const IMG_CircleArgs args{x, y, r, sangle, eangle, kind};
  return Chained(job, Forward(processor, &IMG_CommandFilter::DrawCircle, static_cast<const IMG_CircleArgs*>(&args)));
}

int32_t IMG_Job_DrawEllipse(IMG_Job* job, float x, float y, float rx, float ry, float sangle, float eangle,
                            int32_t kind) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, isEllipseParamValid(rx, ry, sangle, eangle),
               "isEllipseParamValid(rx, ry, sangle, eangle)"))
    return -1;
  const IMG_EllipseArgs args{x, y, rx, ry, sangle, eangle, kind};
  return Chained(job, Forward(processor, &IMG_CommandFilter::DrawEllipse, static_cast<const IMG_EllipseArgs*>(&args)));
}

// The starting point comes as separate coordinates and is sent in its own IMG_Point, so it is not
// one of the points that count covers.
int32_t IMG_Job_DrawBezier(IMG_Job* job, int32_t count, float x, float y, const IMG_Point* points) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  const IMG_Point start{x, y};
  return Chained(job, IMG_CommandProcessor_DrawBezier(processor, &start, points, count));
}

// Packs a mask and its placement into one record; eight must point at eight floats in the order
// CopyPlacement reads. The size and polarity checks come before the record is filled, so a refused
// call sends nothing to the processor.
int32_t IMG_Job_DrawImageMask(IMG_Job* job, const float* eight, int32_t width, int32_t height, int32_t polarity,
                              int32_t dataSize, const uint8_t* maskData) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, width != 0, "width != 0")) return -1;
  if (!Require(job, height != 0, "height != 0")) return -1;
  if (!Require(job, polarity == kRqTrue || polarity == kRqFalse, "polarity == TRUE || polarity == FALSE")) return -1;
  if (!Require(job, dataSize != 0, "dataSize != 0")) return -1;
  if (!Require(job, maskData != nullptr, "maskData != NULL")) return -1;
  IMG_ImageMaskRecord record{};
  CopyPlacement(record, eight);
  record.width = uint16_t(width);
  record.height = uint16_t(height);
  record.dataSize = dataSize;
  // Stored the other way round from the interface: polarity FALSE sets the field to 1.
  record.invertedPolarity = polarity == kRqFalse;
  record.centreSnap = 1;
  record.markPreserving = 0;
  // The mask bytes are the caller's own buffer, passed through below without a copy.
  record.ownsData = 0;
  // The settings are copied at the time of the call, so a later change in the job does not alter
  // this record.
  record.smoothingEnableA = uint8_t(job->maskSmoothing.enableA);
  record.smoothingEnableB = uint8_t(job->maskSmoothing.enableB);
  record.smoothingValueA = job->maskSmoothing.valueA;
  record.smoothingValueB = job->maskSmoothing.valueB;
  return Chained(job, IMG_CommandProcessor_DrawImageMask(processor, &record, maskData));
}

namespace {

// Judges the mask and the picture separately, as either may be switched off. A part that is off
// has its fields ignored: with image FALSE, a wrong depth or colour space still passes. It makes
// no report itself; the caller reports one text for the whole set.
bool isImageParameterValid(const IMG_DrawImageArgs& a) {
  // With the mask on, it needs a valid polarity, a size and data.
  const bool maskOk =
      a.mask == kRqFalse || ((a.polarity == kRqTrue || a.polarity == kRqFalse) && a.maskSize != 0 && a.maskData);
  if (!maskOk) return false;
  if (a.image == kRqFalse) return true;
  const bool space = IsGrayOrRgb(a.colorSpace) || a.colorSpace == kRqLevelTable || a.colorSpace == kRqPalette;
  const bool depth = a.imageDataDepth == 1 || a.imageDataDepth == 4 || a.imageDataDepth == 8;
  // The picture may come from memory or from a named file; one of the two pointers is enough. The
  // compression method must be 1.
  if (!space || (a.order != 1 && a.order != 2) || !depth || a.compressionMethod != 1 || a.imageSize == 0 ||
      (!a.imageData && !a.dataFileName)) {
    return false;
  }
  // Pixels that are indexes mean nothing without their table, so these two spaces also need
  // entries, a byte size and the data. For grey and RGB the palette fields are not looked at.
  if (a.colorSpace == kRqLevelTable || a.colorSpace == kRqPalette) {
    return a.paletteEntries != 0 && a.paletteByteSize != 0 && a.paletteData;
  }
  return true;
}

// A row must hold the width's pixels at the depth (three channels for RGB
// data) and fit the record's 16-bit row size: the rows are read whole.
bool isRowSizeValid(const IMG_DrawImageArgs& a) {
  // Without a picture there are no rows to judge. The test for zero height also guards the
  // division below, should this be called before the caller's own check.
  if (a.image != 1 || a.height == 0) return true;
  // The sums are done in 64 bits, so three times a large 32-bit width cannot wrap to a small
  // number and pass. A negative width turns into a huge unsigned one and fails for want of row
  // bytes.
  const uint64_t rowSize = uint64_t(a.imageSize) / uint32_t(a.height);
  const uint64_t width = uint32_t(a.width);
  // RGB needs three bytes a pixel whatever the depth says: 100 pixels need 300 bytes. Other data
  // is packed by depth and rounded up: 10 pixels at depth 1 need 17 / 8 = 2 bytes, 5 pixels at
  // depth 4 need 27 / 8 = 3.
  const uint64_t need = a.colorSpace == kRqRgb ? 3 * width : (width * uint32_t(a.imageDataDepth) + 7) / 8;
  // Longer rows than needed are allowed, so rows may be padded. The upper limit protects the
  // 16-bit cast of the row size in IMG_Job_DrawImage: 65536 would be stored as 0.
  return rowSize >= need && rowSize <= 0xFFFF;
}

}  // namespace

// Checks the arguments in stages, from plain flags to the row size, then translates them into one
// image record and passes the data pointers beside it. A mask, a picture or both can be sent in a
// single call. Null arguments are refused without a report.
int32_t IMG_Job_DrawImage(IMG_Job* job, const IMG_DrawImageArgs* args) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!args) return -1;
  const IMG_DrawImageArgs& a = *args;
  const int32_t mask = a.mask;
  const int32_t image = a.image;
  const int32_t width = a.width;
  const int32_t height = a.height;
  const uint32_t imageSize = a.imageSize;
  if (!Require(job, mask == kRqTrue || mask == kRqFalse, "mask == TRUE || mask == FALSE")) return -1;
  if (!Require(job, image == kRqTrue || image == kRqFalse, "image == TRUE || image == FALSE")) return -1;
  if (!Require(job, width != 0 && height != 0, "width != 0 && height != 0")) return -1;
  // Must stay behind the zero check, since a remainder by zero is undefined. It makes the size a
  // whole number of rows: 1200 bytes at height 4 give rows of 300. An image size of 0 passes here
  // and is refused later if there is a picture.
  if (!Require(job, imageSize % height == 0, "imageSize % height == 0")) return -1;
  if (!Require(job, isImageParameterValid(a),
               "isImageParameterValid(x,y,a,b,c,d,tx,ty,width,height,mask,polarity,maskSize, "
               "image,colorSpace,colorDepth,paletteEntries,paletteByteSize,paletteData,order, "
               "imageDataDepth,compressionMethod,imageSize,maskData,imageData, dataFileName)")) return -1;
  // Comes after isImageParameterValid, so for a picture the depth and colour space used in its
  // sums are already known to be valid.
  if (!Require(job, isRowSizeValid(a), "isRowSizeValid(a)")) return -1;
  IMG_ImageRecord record{};
  CopyPlacement(record, a);
  record.width = uint16_t(width);
  // For a picture, isRowSizeValid has kept this at 65535 or less, so the cast loses nothing.
  record.rowSize = uint16_t(imageSize / uint32_t(height));
  record.height = uint16_t(height);
  // The last branch takes whatever is left as RGB. For a picture that can only be kRqRgb, as the
  // check has refused all other values.
  record.colorSpace = a.colorSpace == kRqGray         ? kImgGray
                     : a.colorSpace == kRqLevelTable ? kImgLevelTable
                     : a.colorSpace == kRqPalette    ? kImgPalette
                                                     : kImgRgb;
  record.order = a.order != 2;
  record.depth = uint8_t(a.imageDataDepth);
  record.imageSize = int32_t(imageSize);
  // Set when there is a mask and its polarity is FALSE, so a 0 does not tell whether a mask is
  // present. That shows in the mask size and the mask pointer.
  record.mask = mask == kRqTrue && a.polarity != kRqTrue;
  record.maskSize = mask == kRqTrue ? a.maskSize : 0;
  // Tests the translated codes in the record and not the interface's values, so it has to follow
  // the mapping above.
  const bool palette = record.colorSpace == kImgLevelTable || record.colorSpace == kImgPalette;
  record.paletteEntries = palette ? int32_t(a.paletteEntries) : 0;
  record.paletteByteSize = palette ? int32_t(a.paletteByteSize) : 0;
  record.ownsData = 0;
  record.ownsPalette = 0;
  record.centreSnap = 1;
  // These come from IMG_Job_SetRasterSmoothing, whose values cannot change while the page is open.
  // The B value is a multiple of 16, since it was masked and not shifted.
  record.averagingEnable = uint8_t(job->imageSmoothing.enableA);
  record.averagingBound = job->imageSmoothing.valueA;
  record.enlargementEnable = uint8_t(job->imageSmoothing.enableB);
  record.enlargementValue = job->imageSmoothing.valueB;
  // Both sides are converted first, as an integer division would give 0 for anything below full
  // resolution. 300 over 600 gives 0.5, and IMG_Job_Create has refused an image resolution above
  // the output resolution.
  record.scaleX = float(job->imageResolutionX) / float(job->outputResolutionX);
  record.scaleY = float(job->imageResolutionY) / float(job->outputResolutionY);
  // Pointers for parts that are off are replaced by null, so a stale mask or palette pointer in
  // the arguments does not get through. The picture's data and file name are passed as given.
  return Chained(job,
                 IMG_CommandProcessor_DrawImage(processor, &record, mask == kRqTrue ? a.maskData : nullptr,
                         palette ? a.paletteData : nullptr, a.imageData, a.dataFileName));
}

// ---------------------------------------------------------------------------
// Text.

int32_t IMG_Job_DrawFont(IMG_Job* job, const int32_t* origin, const void* glyphRecord) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!origin) return -1;
  const IMG_Point point{float(origin[0]), float(origin[1])};
  return Chained(job,
                 Forward(processor, &IMG_CommandFilter::DrawFont, static_cast<const IMG_Point*>(&point), glyphRecord));
}

// Copies the font description into a record, sends it, and passes the filter's answer back to the
// caller. Null arguments get -1 without a report.
int32_t IMG_Job_SetLogFont(IMG_Job* job, const IMG_SetLogFontArgs* args) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!args) return -1;
  const char* lfFaceName = args->lfFaceName;
  const uint8_t lfFaceNameSize = args->lfFaceNameSize;
  if (!Require(job, lfFaceName != IMG_NULL, "lfFaceName != IMG_NULL")) return -1;
  if (!Require(job, lfFaceNameSize != 0, "lfFaceNameSize != 0")) return -1;
  IMG_LogFontRecord record{};
  // The record's array sizes decide how much is copied, so the arrays in the arguments must be at
  // least that long.
  std::memcpy(record.values, args->values, sizeof record.values);
  std::memcpy(record.flags, args->flags, sizeof record.flags);
  record.faceNameSize = lfFaceNameSize;
  // The field holds 67 bytes; a longer name is cut, never copied past it.
  std::memcpy(record.faceName, lfFaceName, std::min<size_t>(lfFaceNameSize, sizeof record.faceName));
  record.codeType = args->codeType;
  record.fontFlags = args->fontFlags;
  // The record is passed by a non-const pointer because the filter's result is read back from its
  // answer field.
  const int32_t ret = Forward(processor, &IMG_CommandFilter::SetLogFont, &record);
  if (!Require(job, ret == 0, "ret == 0")) return -1;
  // The answer is optional: a null pointer means the caller does not want it. It is written on
  // success only, so after a failure the caller's variable keeps its old value.
  if (args->answer) *args->answer = record.answer;
  return 0;
}

// Checks the background, the pitch data and the codes, then sends three things: the position, a
// record and a set of extra values. The codes and pitch values stay in the caller's memory and are
// referred to by pointer, so they must remain valid throughout the call.
int32_t IMG_Job_DrawCodeFont(IMG_Job* job, const IMG_DrawCodeFontArgs* args) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!args) return -1;
  const IMG_DrawCodeFontArgs& a = *args;
  const int32_t bkColorSpace = a.bkColorSpace;
  const uint8_t* bkColor = a.bkColor;
  const int32_t bkTransparency = a.bkTransparency;
  const int32_t pitchMode = a.pitchMode;
  const uint16_t codeSize = a.codeSize;
  const void* codePtr = a.codePtr;
  const uint16_t pitchLength = a.pitchLength;
  const float* pitchData = a.pitchData;
  if (!Require(job, IsGrayOrRgb(bkColorSpace), "bkColorSpace == 3 || bkColorSpace == 4")) return -1;
  if (!Require(job, bkColor != IMG_NULL, "bkColor != IMG_NULL")) return -1;
  if (!Require(job, bkTransparency == 1 || bkTransparency == 2,
               "bkTransparency == 1 || bkTransparency == 2"))
    return -1;
  if (!Require(job, pitchMode == 1 || pitchMode == 2 || pitchMode == 3,
               "pitchMode == 1 || pitchMode == 2 || pitchMode == 3"))
    return -1;
  if (!Require(job, codeSize != 0, "codeSize != 0")) return -1;
  if (!Require(job, codePtr != IMG_NULL, "codePtr != IMG_NULL")) return -1;
  if (!Require(job, pitchLength != 0, "pitchLength != 0")) return -1;
  if (!Require(job, pitchData != IMG_NULL, "pitchData != IMG_NULL")) return -1;
  IMG_CodeFontRecord record{};
  record.x = a.x;
  record.y = a.y;
  record.codeType = a.codeType;
  record.alignment = a.alignment;
  // Kept as the interface's 1 or 2, unlike the patterns, which turn it into 0 or 1. The pitch mode
  // below also keeps its own numbering, 1 to 3.
  record.backgroundTransparency = uint8_t(bkTransparency);
  // Grey is repeated in all three channels, so 128 becomes {128, 128, 128}. CopyColor would give
  // {128, 0, 0}, which needs a colour space beside it, and none is stored in this record. As
  // there, a grey background is read as one byte.
  for (int i = 0; i < 3; ++i) record.background[i] = bkColorSpace == kRqGray ? bkColor[0] : bkColor[i];
  record.pitchMode = int16_t(pitchMode);
  record.pitchLength = pitchLength;
  record.pitchData = pitchData;
  record.codeSize = codeSize;
  record.code = codePtr;
  record.flags = a.alignment;
  // Options and the four rectangle numbers travel in a separate structure on the stack, valid
  // until the call returns.
  IMG_CodeFontValues values{a.options, {a.rectangle[0], a.rectangle[1], a.rectangle[2], a.rectangle[3]}};
  // The same position is already in the record; the command takes it as a point of its own too, so
  // a change must be made in both places.
  const IMG_Point position{a.x, a.y};
  return Chained(job,
                 Forward(processor, &IMG_CommandFilter::DrawCodeFont, static_cast<const IMG_Point*>(&position),
                         &record, static_cast<const IMG_CodeFontValues*>(&values)));
}

int32_t IMG_Job_DrawDataFont(IMG_Job* job, float x, float y, int32_t value, const void* dataPtr) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, dataPtr != IMG_NULL, "dataPtr != IMG_NULL")) return -1;
  // The record holds the data's address, not a copy, and is itself a local that ends with this
  // call.
  IMG_DataFontRecord record{x, y, dataPtr};
  return Chained(job, Forward(processor, &IMG_CommandFilter::DrawDataFont, &record, value));
}

// Like the drawing calls, registering fonts needs an open page, since the command goes to that
// page's processor.
int32_t IMG_Job_StartFontRegister(IMG_Job* job) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::StartFontRegister));
}

int32_t IMG_Job_EndFontRegister(IMG_Job* job) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::EndFontRegister));
}

// Both results come back through the caller's pointers, which are therefore required, unlike the
// optional answer of IMG_Job_SetLogFont. This function writes neither itself, so their content
// after a failure is not settled here.
int32_t IMG_Job_GetFontRegister(IMG_Job* job, void** dataAddress, int32_t* numOfChar) {
  IMG_CommandProcessor* processor = OpenProcessor(job);
  if (!processor) return -1;
  if (!Require(job, dataAddress != IMG_NULL, "dataAddress != IMG_NULL")) return -1;
  if (!Require(job, numOfChar != IMG_NULL, "numOfChar != IMG_NULL")) return -1;
  return Chained(job, Forward(processor, &IMG_CommandFilter::GetFontRegister, dataAddress, numOfChar));
}
