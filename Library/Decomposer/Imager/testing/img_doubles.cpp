#include "img_doubles.h"

#include <cstdio>
#include <cstring>

#include "Imager/src/memory/img_memory.h"
#include "Imager/src/img_report.h"

namespace velgfx::testing {
namespace {

void Log(const std::string& line) { ImagerLog().push_back(line); }

template <typename... A>
std::string Format(const char* format, A... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

int token_pm = 0;
int token_fm = 0;
int token_rnd = 0;

// Page manager.
int32_t Ok(const char* what) {
  Log(what);
  return 0;
}

IMG_PageServices Services() {
  IMG_PageServices s{};
  s.pmCreate = [](IMG_MemoryContext*, void*, void*, uint16_t x, uint16_t y, uint16_t, uint16_t, int32_t k) -> void* {
    Log(Format("pm.Create %dx%d %d", x, y, k));
    return &token_pm;
  };
  // A font manager that only takes pages: its text operations stay missing.
  s.fmBind = [](IMG_MemoryContext*, void*, uint16_t, uint16_t) -> void* { return &token_fm; };
  s.fmStartPage = [](void*, int32_t, int32_t) { return 0; };
  s.fmEndPage = [](void*) { return 0; };
  s.pmStartJob = [](void*) { return Ok("pm.StartJob"); };
  s.pmEndJob = [](void*) { return Ok("pm.EndJob"); };
  s.pmStartPage = [](void*, int32_t w, int32_t h, int32_t mono, const int32_t* p) {
    Log(Format("pm.StartPage %dx%d mono=%d pm=%d,%d,%d,%d", w, h, mono, p[0], p[1], p[2], p[3]));
    return ImagerFault().failPmStartPage ? 1 : 0;
  };
  s.pmGetDisplayList = [](void*, void** list) {
    *list = &token_pm;
    return Ok("pm.GetDisplayList");
  };
  s.pmEndPage = [](void*) { return Ok("pm.EndPage"); };
  s.pmSetPaint = [](void*, int32_t kind, uint32_t color, const IMG_PatternRecord* pattern, int32_t mode) {
    if (pattern) {
      Log(Format("pm.SetPaint %d pattern=%d mode=%x", kind, pattern->identifier, mode));
    } else {
      Log(Format("pm.SetPaint %d color=%08x mode=%x", kind, color, mode));
    }
    return ImagerFault().failPmSetPaint ? 1 : 0;
  };
  s.pmEndObject = [](void*) { return Ok("pm.EndObject"); };
  s.pmResetClip = [](void*) { return Ok("pm.ResetClip"); };
  s.pmOffsetClip = [](void*, int32_t dx, int32_t dy) {
    Log(Format("pm.OffsetClip %d %d", dx, dy));
    return 0;
  };
  s.pmStartClip = [](void*, int32_t mode) {
    Log(Format("pm.StartClip %d", mode));
    return 0;
  };
  s.pmEndClip = [](void*) { return Ok("pm.EndClip"); };
  s.pmSaveClip = [](void*) { return Ok("pm.SaveClip"); };
  s.pmRestoreClip = [](void*) { return Ok("pm.RestoreClip"); };
  s.pmDrawSpan = [](void*, const IMG_PMSpan* r) {
    Log(Format("pm.DrawSpan %d %g %g", r->row, r->x0, r->x1));
    return 0;
  };
  s.pmPaintSpan = [](void*, const IMG_PMSpan* r, int32_t h) {
    Log(Format("pm.PaintSpan %d %g %g h=%d", r->row, r->x0, r->x1, h));
    return 0;
  };
  s.pmClipColumnSpan = [](void*, const IMG_PMColumnSpan* r, int32_t h) {
    Log(Format("pm.ClipColumnSpan %d %g %g h=%d", r->column, r->y0, r->y1, h));
    return 0;
  };
  s.pmPaintColumnSpan = [](void*, const IMG_PMColumnSpan* r, int32_t h) {
    Log(Format("pm.PaintColumnSpan %d %g %g h=%d", r->column, r->y0, r->y1, h));
    return 0;
  };
  s.pmPaintBox = [](void*, const IMG_PMBox* r, int32_t h) {
    Log(Format("pm.PaintBox %d %d %g %g h=%d", r->y0, r->y1, r->x0, r->x1, h));
    return 0;
  };
  s.pmClipTrapezoid = [](void*, const IMG_PMTrapezoid* t, int32_t h) {
    Log(Format("pm.ClipTrapezoid %d %d %g %g %g %g h=%d", t->y0, t->y1, t->leftX, t->rightX, t->leftSlope,
               t->rightSlope, h));
    return 0;
  };
  s.pmPaintTrapezoid = [](void*, const IMG_PMTrapezoid* t, int32_t h) {
    Log(Format("pm.PaintTrapezoid %d %d %g %g %g %g h=%d", t->y0, t->y1, t->leftX, t->rightX, t->leftSlope,
               t->rightSlope, h));
    return 0;
  };
  s.pmDrawRectangle = [](void*, const double* r) {
    Log(Format("pm.DrawRectangle %g %g %g %g", r[0], r[1], r[2], r[3]));
    return 0;
  };
  s.pmPutBitmap = [](void*, const IMG_PMBitmap* b) {
    Log(Format("pm.PutBitmap %d %d flag=%d", b->x, b->y, b->flag));
    return 0;
  };
  s.pmDrawBitmap = [](void*, const IMG_OneBitBitmap* b) {
    Log(Format("pm.DrawBitmap %d %d", b->x, b->y));
    return 0;
  };
  s.pmStartImage = [](void*, IMG_ImageDescriptor* d) {
    Log(Format("pm.StartImage %d %d", d->x, d->y));
    d->done = 1;
    d->position = 7;
    return 0;
  };
  s.pmEndImage = [](void*) { return Ok("pm.EndImage"); };
  s.pmStartImageMask = [](void*, IMG_ImageDescriptor* d) {
    Log(Format("pm.StartImageMask %d %d", d->x, d->y));
    return 0;
  };
  s.pmEndImageMask = [](void*) { return Ok("pm.EndImageMask"); };
  s.rndCreate = [](IMG_MemoryContext*, uint16_t x, uint16_t y, uint16_t, uint16_t, void*) -> void* {
    Log(Format("rnd.Create %dx%d", x, y));
    return &token_rnd;
  };
  s.rndStartJob = [](void*) { return Ok("rnd.StartJob"); };
  s.rndEndJob = [](void*) { return Ok("rnd.EndJob"); };
  s.rndRender = [](void*, void*, void* list, const int32_t* p, int32_t value, SIF_Location* l) {
    Log(Format("rnd.Render list=%d p0=%d value=%d second=%d", list == &token_pm, p[0], value, l->second));
    return 0;
  };
  return s;
}

// Drawing objects.

struct FakePath {
  IMG_Context* context;
  bool current = false;
  IMG_Point point{};
};

IMG_Path* AsPath(FakePath* p) { return reinterpret_cast<IMG_Path*>(p); }
FakePath* Fake(IMG_Path* p) { return reinterpret_cast<FakePath*>(p); }

struct FakeBrush {
  IMG_Brush base;
  int id;
  uint8_t rgb[3];
};

struct FakeShape {
  IMG_GeometricShape base;
  std::string name;
  IMG_Point c1{}, c2{};
};

int g_next_brush = 0;

IMG_Brush* MakeBrush(IMG_Context* context, int32_t kind, const std::string& what, uint8_t r = 0, uint8_t g = 0,
                     uint8_t bl = 0) {
  auto* b = new FakeBrush{};
  b->rgb[0] = r;
  b->rgb[1] = g;
  b->rgb[2] = bl;
  b->id = ++g_next_brush;
  b->base.kind = kind;
  b->base.context = *context;
  b->base.destroy = [](IMG_Brush* brush) {
    auto* f = reinterpret_cast<FakeBrush*>(brush);
    Log(Format("brush.Destroy %d", f->id));
    delete f;
    return 0;
  };
  b->base.realize = [](IMG_Brush* brush, const IMG_Matrix* m) {
    Log(Format("brush.Realize %d {%g %g %g %g}", reinterpret_cast<FakeBrush*>(brush)->id, m->a, m->b, m->c, m->d));
    return ImagerFault().failRealize ? -1 : 0;
  };
  b->base.select = [](IMG_Brush* brush, IMG_PageInterface* pi) {
    auto* f = reinterpret_cast<FakeBrush*>(brush);
    Log(Format("brush.Select %d", f->id));
    return pi->setSolidColor(pi, f->rgb[0], f->rgb[1], f->rgb[2]);
  };
  Log(Format("brush.Create %d %s", b->id, what.c_str()));
  return &b->base;
}

int32_t ShapeDraw(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* tf, IMG_GraphicsContext* gc,
                  int32_t stroke) {
  auto* f = reinterpret_cast<FakeShape*>(s);
  Log(Format("shape.%s %s rule=%d rop=%d,%d", stroke ? "Stroke" : "Fill", f->name.c_str(), gc->fillRule, gc->ropKind,
             gc->ropCode));
  if (ImagerFault().failFill) return -1;
  const IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, stroke, nullptr, s, gc};
  if (IMG_TagFilter_Begin(tf, pi, &d) != 0) return -1;
  IMG_Box box{int32_t(f->c1.y), int32_t(f->c2.y), f->c1.x, f->c2.x};
  if (pi->box(pi, &box, 1, 1) != 0) return -1;
  return IMG_TagFilter_End(tf, pi);
}

IMG_GeometricShape* MakeShape(IMG_Context* context, const std::string& name, IMG_Point c1 = {}, IMG_Point c2 = {}) {
  auto* s = new FakeShape{};
  s->name = name;
  s->c1 = c1;
  s->c2 = c2;
  s->base.context = context;
  s->base.destroy = [](IMG_GeometricShape* shape) {
    auto* f = reinterpret_cast<FakeShape*>(shape);
    Log("shape.Destroy " + f->name);
    delete f;
    return 0;
  };
  s->base.fill = [](IMG_GeometricShape* sh, IMG_PageInterface* pi, IMG_TagFilter* tf, IMG_GraphicsContext* gc) {
    return ShapeDraw(sh, pi, tf, gc, 0);
  };
  s->base.fillDevice = [](IMG_GeometricShape*, IMG_PageInterface*, IMG_GraphicsContext*) { return -1; };
  s->base.stroke = [](IMG_GeometricShape* sh, IMG_PageInterface* pi, IMG_TagFilter* tf, IMG_GraphicsContext* gc) {
    return ShapeDraw(sh, pi, tf, gc, 1);
  };
  s->base.appendOutline = [](IMG_GeometricShape* sh, IMG_Path*, IMG_GraphicsContext*, int32_t transform) {
    Log(Format("shape.AppendOutline %s %d", reinterpret_cast<FakeShape*>(sh)->name.c_str(), transform));
    return 0;
  };
  Log("shape.Create " + name);
  return &s->base;
}

IMG_DrawingObjects Objects() {
  IMG_DrawingObjects o{};
  o.pathCreate = [](IMG_Context* context, IMG_GraphicsContext*) {
    Log("path.Create");
    return AsPath(new FakePath{context});
  };
  o.pathDestroy = [](IMG_Path* p) {
    Log("path.Destroy");
    delete Fake(p);
    return 0;
  };
  o.pathMoveTo = [](IMG_Path* p, const IMG_Point* points, int32_t count, int32_t t) {
    Log(Format("path.MoveTo %g,%g n=%d t=%d", points[0].x, points[0].y, count, t));
    Fake(p)->current = true;
    Fake(p)->point = points[count - 1];
    return 0;
  };
  o.pathLineTo = [](IMG_Path* p, const IMG_Point* points, int32_t count, int32_t t) {
    std::string line = Format("path.LineTo n=%d t=%d", count, t);
    for (int32_t i = 0; i < count; ++i) line += Format(" %g,%g", points[i].x, points[i].y);
    Log(line);
    Fake(p)->point = points[count - 1];
    return 0;
  };
  o.pathClose = [](IMG_Path*) { return Ok("path.Close"); };
  o.pathGetCurrentPoint = [](IMG_Path* p, IMG_Point* point, int32_t) {
    if (!Fake(p)->current) return -1;
    *point = Fake(p)->point;
    return 0;
  };
  o.pathFillNoTransform = [](IMG_Path*, IMG_Context*, IMG_PageInterface* pi, IMG_TagFilter* tf,
                             IMG_GraphicsContext* gc) {
    Log(Format("path.Fill rule=%d rop=%d,%d", gc->fillRule, gc->ropKind, gc->ropCode));
    if (ImagerFault().failFill) return -1;
    const IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 0, nullptr, nullptr, gc};
    if (IMG_TagFilter_Begin(tf, pi, &d) != 0) return -1;
    return IMG_TagFilter_End(tf, pi);
  };
  o.pathStroke = [](IMG_Path*, IMG_Context*, IMG_PageInterface*, IMG_TagFilter*, IMG_GraphicsContext*) {
    return Ok("path.Stroke");
  };
  o.solidBrush = [](IMG_Context* c, int32_t space, uint8_t r, uint8_t g, uint8_t b) {
    return MakeBrush(c, IMG_BRUSH_SOLID, Format("solid %d %02x%02x%02x", space, r, g, b), r, g, b);
  };
  o.hatchBrush = [](IMG_Context* c, const IMG_HatchRecord* r) {
    return MakeBrush(c, IMG_BRUSH_HATCH, Format("hatch style=%d id=%d", r->style, r->identifier));
  };
  o.maskBrush = [](IMG_Context* c, const IMG_MaskRecord* r, const uint8_t*) {
    return MakeBrush(c, IMG_BRUSH_MASK, Format("mask id=%d", r->identifier));
  };
  o.rasterBrush = [](IMG_Context* c, const IMG_RasterRecord* r, const uint8_t*) {
    return MakeBrush(c, IMG_BRUSH_RASTER, Format("raster id=%d", r->identifier));
  };
  o.rectangleShape = [](IMG_Context* c, const IMG_Point* c1, const IMG_Point* c2, uint8_t exact) {
    return MakeShape(c, Format("rect %g,%g-%g,%g exact=%d", c1->x, c1->y, c2->x, c2->y, exact), *c1, *c2);
  };
  o.lineShape = [](IMG_Context* c, int32_t count, IMG_Point* points) {
    std::string name = Format("line n=%d", count);
    for (int32_t i = 0; i < count; ++i) name += Format(" %g,%g", points[i].x, points[i].y);
    IMG_Memory_Free(c->memory, points);  // the shape owns the copy
    return MakeShape(c, name);
  };
  o.ellipseShape = [](IMG_Context* c, const IMG_EllipseArgs* e) {
    return MakeShape(c, Format("ellipse kind=%d", e->kind));
  };
  return o;
}

}  // namespace

std::vector<std::string>& ImagerLog() {
  static std::vector<std::string> log;
  return log;
}

ImagerFaults& ImagerFault() {
  static ImagerFaults faults;
  return faults;
}

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

IMG_PageServices RecordingPageServices() { return Services(); }
IMG_DrawingObjects RecordingDrawingObjects() { return Objects(); }

JobFixture::JobFixture() : displayList_(1 << 20), renderBuffer_(1 << 18) {
  imager::SetPageServices(RecordingPageServices());
  imager::SetDrawingObjects(RecordingDrawingObjects());
  imager::SetReportObserver([](const std::string& text) { Reports().push_back(text); });
  ImagerFault() = ImagerFaults{};
  g_next_brush = 0;
  const IMG_JobArgs args{displayList_.data(), uint32_t(displayList_.size()), renderBuffer_.data(),
                         uint32_t(renderBuffer_.size()), 600, 600, 600, 600, 300, 300, 4960, 7016, "/tmp", &sink_,
                         &color_};
  job_ = IMG_Job_Create(&args);
  Clear();
}

JobFixture::~JobFixture() {
  IMG_Job_Destroy(job_);
  imager::SetReportObserver(nullptr);
  imager::SetPageServices(IMG_PageServices{});
  imager::SetDrawingObjects(IMG_DrawingObjects{});
}

int JobFixture::StartPage() {
  RQ_PageInfo info{};
  info.colorFlag = 2;
  info.width = 100;
  info.height = 80;
  info.orientation = 3;
  static const int32_t kPm[4] = {3, 4, 2, 1};
  const int result = IMG_Job_StartPage(job_, &info, kPm);
  Clear();
  return result;
}

std::vector<std::string> JobFixture::Lines(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& line : ImagerLog()) {
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  }
  return out;
}

void JobFixture::Clear() {
  ImagerLog().clear();
  Reports().clear();
}

}  // namespace velgfx::testing
