// The PDF formatter: a job as one PDF 1.3 document, one image a page.
#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "EdgeSink/src/es_internal.h"
#include "sif/hooks/sif_device_hooks.h"

namespace {

constexpr const char* kPdfPath = ES_PATH("EdgeSink\\Formatter\\src", "ES_EdgeSinkPDF");
// Also the limit for a single piece of text: with its terminating zero it must fit into an empty
// area, or Text marks the document as failed.
constexpr int32_t kTextArea = 4100;
// Slots 0 to 4002. A job of n pages uses slots up to 5n + 4, so 799 pages (slot 3999) fit and the
// 800th makes Record enlarge the table.
constexpr int32_t kFirstOffsets = 4003;

// State of one document. Objects 1 to 3 are the catalog, the outlines and the page tree; page n
// owns 5n - 1 (page), 5n (resources), 5n + 1 (image), 5n + 2 (contents) and 5n + 3 (image length).
// The operations table must stay the first member, because P and Create cast between this type and
// ES_Formatter.
struct ES_EdgeSinkPDF {
  ES_FormatterOps ops;
  ES_SinkConfig config;
  ES_Heap* heap;
  ES_Stage* chain;
  ES_Buffer* output;
  ES_LinePool* pool;
  int32_t* offsets;  // grows with the pages
  int32_t offsetCapacity;
  int32_t pages;
  // Bytes of the document so far, including text still waiting in the text area. Record takes
  // object offsets from it, so whatever reaches the output must be counted here.
  int32_t total;
  int32_t resolutionX;
  int32_t resolutionY;
  int32_t set;
  int32_t depth;
  // Points into this object's own config and is null while no plane set is selected, which
  // StartPage refuses.
  const ES_PlaneFormat* setFormat;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  int32_t ownWidth;  // the page's width before its lines were rounded up
  // Lines the chain has accepted on this page; EndPage demands that they equal the height.
  int32_t lines;
  int32_t lineBytes;
  ES_PlaneFormat format;
  int32_t map[4];
  int32_t invert;
  int32_t failed;  // a text piece could not be written
  char text[kTextArea];
  int32_t cursor;
};

ES_EdgeSinkPDF* P(ES_Formatter* f) { return reinterpret_cast<ES_EdgeSinkPDF*>(f); }

// ------------------------------------------------------------------- text

// A real as "%f" writes it in the C locale, whatever the process's locale.
struct Real {
  char s[48];
  explicit Real(double v, int precision = 6) {
    // to_chars does not write a terminator, so one byte is held back for it.
    auto r = std::to_chars(s, s + sizeof s - 1, v, std::chars_format::fixed, precision);
    *r.ptr = 0;
  }
};

// A length in points: at most four decimals, no trailing zeros.
struct Points {
  char s[48];
  explicit Points(double v) {
    auto r = std::to_chars(s, s + sizeof s - 1, v, std::chars_format::fixed, 4);
    char* end = r.ptr;
    while (end > s && end[-1] == '0') --end;
    // Four decimals are always written, so the zero loop stops at the point at the latest and
    // cannot eat zeros of the whole part: 28.8000 becomes 28.8, and 600.0000 becomes "600." and
    // then 600.
    if (end > s && end[-1] == '.') --end;
    *end = 0;
  }
};

void Flush(ES_EdgeSinkPDF* p) {
  if (p->cursor == 0) return;
  // A short write is only noted in failed, which the operations look at when they finish. The area
  // is emptied either way, so the text is not sent twice.
  if (p->output->ops.Write(p->output, p->text, p->cursor) != p->cursor) p->failed = 1;
  p->cursor = 0;
}

// Composes a piece into the text area (which is written out first when
// the piece would not fit) and counts it.
__attribute__((format(printf, 2, 3))) void Text(ES_EdgeSinkPDF* p, const char* format, ...) {
  // The first attempt uses the room left behind the cursor and the second the whole emptied area.
  // The argument list is started anew each time because vsnprintf uses it up.
  for (int attempt = 0; attempt < 2; ++attempt) {
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(p->text + p->cursor, size_t(kTextArea - p->cursor), format, args);
    va_end(args);
    // n equal to the room left is already a cut-off piece, since the terminator needs a byte as
    // well. A rejected attempt does not move the cursor, so its partial text is neither sent nor
    // counted.
    if (n >= 0 && n < kTextArea - p->cursor) {
      p->cursor += n;
      p->total += n;
      return;
    }
    Flush(p);
  }
  p->failed = 1;
}

// Notes that an object starts at the current position, so it must be called directly before the
// Text that opens the object. If the table cannot grow, the old one stays in use and the failure
// is left in failed.
bool Record(ES_EdgeSinkPDF* p, int32_t object) {
  if (object >= p->offsetCapacity) {
    // Doubling keeps copies rare in long jobs: 4003 slots become 8006. The maximum covers an
    // object number beyond even the doubled size.
    const int32_t capacity = std::max(object + 1, p->offsetCapacity * 2);
    auto* grown = ES_New<int32_t>(p->heap, sizeof(int32_t) * size_t(capacity));
    if (!grown) {
      p->failed = 1;
      return false;
    }
    std::memcpy(grown, p->offsets, sizeof(int32_t) * size_t(p->offsetCapacity));
    SIF_Memory_Free(p->heap, p->offsets);
    p->offsets = grown;
    p->offsetCapacity = capacity;
  }
  p->offsets[object] = p->total;
  return true;
}

const char* ColorSpace(int32_t mode) {
  if (mode == 0 || mode == 1) return "Gray";
  if (mode == 2 || mode == 3) return "RGB";
  return "CMYK";
}

// The page in points, and the image over it: the image keeps its square
// pixels, and the columns that only round the lines up fall outside the
// page box.
double PageWidth(const ES_EdgeSinkPDF* p) { return double(p->width) * 72.0 / double(p->resolutionX); }
double OwnWidth(const ES_EdgeSinkPDF* p) { return double(p->ownWidth) * 72.0 / double(p->resolutionX); }
double PageHeight(const ES_EdgeSinkPDF* p) { return double(p->height) * 72.0 / double(p->resolutionY); }

void WriteFileHeader(ES_EdgeSinkPDF* p) {
  // The second line is a PDF comment of four bytes above 127, the customary sign to transfer
  // programs that the file is binary.
  Text(p, "%%PDF-1.3\n%%\342\343\317\323\n");
  Record(p, 1);
  // The catalog already names object 3, the page tree, although it is written by WriteTrailer,
  // when the list of pages is known. PDF readers find objects through the cross-reference table,
  // so their order in the file is free.
  Text(p, "%d 0 obj\n<< \n/Type /Catalog \n/Outlines %d 0 R \n/Pages %d 0 R \n>> \nendobj\n", 1, 2, 3);
  Record(p, 2);
  Text(p, "%d 0 obj\n<< \n/Type /Outlines \n/Count 0 \n>> \nendobj\n", 2);
}

void WritePageObjects(ES_EdgeSinkPDF* p) {
  const int32_t n = p->pages;
  Record(p, 5 * n - 1);
  Text(p,
       "%d 0 obj\n<< \n/Type /Page \n/Parent %d 0 R \n/MediaBox [ 0 0 %s %s ] \n/Contents %d 0 R \n/Resources %d 0 R "
       "\n>> \nendobj\n",
       5 * n - 1, 3, Points(OwnWidth(p)).s, Points(PageHeight(p)).s, 5 * n + 2, 5 * n);
  Record(p, 5 * n);
  Text(p, "%d 0 obj\n<< \n/ProcSet [ /PDF /ImageC ] \n/XObject << /Im1 %d 0 R >> \n>> \nendobj\n", 5 * n, 5 * n + 1);
  Record(p, 5 * n + 1);
  // The length is given as a reference to object 5n + 3, because the image has not been encoded
  // yet and its size is only known at the page's end.
  Text(p,
       "%d 0 obj\n<< \n/Type /XObject \n/Subtype /Image \n/Width %ld \n/Height %ld \n/ColorSpace /Device%s "
       "\n/BitsPerComponent %d \n/Length %ld 0 R\n>> \nstream\n",
       5 * n + 1, long(p->width), long(p->height), ColorSpace(p->format.colorMode), p->depth, long(5 * n + 3));
  // The image bytes go straight to the output through the chain. Text still held back here would
  // land behind them.
  Flush(p);
}

void WritePageEnd(ES_EdgeSinkPDF* p, int32_t length) {
  const int32_t n = p->pages;
  // The chain's bytes did not pass through Text, so they are added here, before the next Record.
  // Without this, the objects that follow would get offsets too small by the image's length.
  p->total += length;
  Text(p, "\nendstream\nendobj\n");
  Record(p, 5 * n + 3);
  // The line end before "endstream" is not part of the stream.
  Text(p, "%ld 0 obj\n%ld\nendobj\n", long(5 * n + 3), long(length));
  const Real sx(float(PageWidth(p))), sy(float(PageHeight(p)));
  char content[160];
  // Two numbers of at most 47 characters and 25 fixed ones fit the 160 bytes, so h is the true
  // length and can be written before the stream.
  const int h = std::snprintf(content, sizeof content, "q\n%s 0 0 %s 0 0 cm\n/Im1 Do\nQ\n", sx.s, sy.s);
  Record(p, 5 * n + 2);
  Text(p, "%d 0 obj\n<< /Length %d >> \nstream\n", 5 * n + 2, h);
  Text(p, "%sendstream\nendobj\n", content);
  Flush(p);
}

void WriteTrailer(ES_EdgeSinkPDF* p) {
  const int32_t pages = p->pages;
  Record(p, 3);
  Text(p, "%d 0 obj\n<< \n/Type /Pages \n/Kids [ ", 3);
  // One piece a page, since the whole list of a long job would be larger than the text area.
  for (int32_t k = 1; k <= pages; ++k) Text(p, "%d 0 R ", 5 * k - 1);
  Text(p, "] \n/Count %ld \n>> \nendobj\n", long(pages));
  // One more than the highest object number, as the table also counts entry 0: two pages use
  // objects 1 to 13 and give 14.
  const int32_t size = 5 * pages + 4;
  // The slot behind the last object holds the position of the table itself, which startxref needs
  // below.
  Record(p, size);
  Text(p, "xref\n0 %d \n%.10d %.5d f \n", size, 0, 65535);
  // Each entry must be exactly 20 bytes, because readers compute an entry's place from its number:
  // ten digits, a space, five digits, a space, the letter, a space and the line end.
  for (int32_t k = 1; k < size; ++k) Text(p, "%.10ld %.5d n \n", long(p->offsets[k]), 0);
  Text(p, "trailer\n<< \n/Size %d \n/Root 1 0 R \n>> \nstartxref\n%ld\n%%%%EOF\n", size, long(p->offsets[size]));
  Flush(p);
}

// ------------------------------------------------------------- operations

int32_t PdfStartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  ES_EdgeSinkPDF* p = P(f);
  p->pages = 0;
  p->total = 0;
  return 0;
}

int32_t PdfEndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t) {
  ES_EdgeSinkPDF* p = P(f);
  // A job without pages writes nothing at all, not even a header; that comes with the first page,
  // once the output is open.
  if (p->pages < 1) return 0;
  p->failed = 0;
  WriteTrailer(p);
  if (p->output->ops.Flush(p->output) != 0 || p->failed) return 1;
  return 0;
}

int32_t PdfSelectPlaneSet(ES_Formatter* f, int32_t set, intptr_t) {
  ES_EdgeSinkPDF* p = P(f);
  const ES_PlaneSet& chosen = set ? p->config.setA : p->config.setB;
  p->set = set ? 1 : 0;
  p->depth = chosen.depth;
  p->setFormat = &chosen.format;
  // Ink amounts (colour mode 0) are complemented into gray levels.
  p->invert = chosen.format.colorMode == 0 ? 1 : 0;
  return p->chain->ops.SelectPlaneSet(p->chain, set);
}

int32_t PdfReleasePlaneSet(ES_Formatter* f, int32_t) {
  ES_EdgeSinkPDF* p = P(f);
  p->setFormat = nullptr;
  p->depth = ES_NO_SET;
  return p->chain->ops.ReleasePlaneSet(p->chain);
}

int32_t PdfStartPage(ES_Formatter* f, void* area, int32_t size, int32_t width, int32_t height,
                     const ES_PlaneFormat* format, ES_FilePair, ES_FilePair output, const ES_PageGeometry*) {
  ES_EdgeSinkPDF* p = P(f);
  // Without a selected set there is no output format to convert to, so the page is refused before
  // any state changes.
  if (!p->setFormat) {
    ES_Fatal(p->heap, kPdfPath, 534);
    return -1;
  }
  if (!format || width < 1 || height < 1) return -1;
  p->input = *format;
  ++p->pages;
  p->width = width;
  p->height = height;
  int32_t across = 0, down = 0;
  // The device's page width counts only if it could be read and does not exceed the line width;
  // otherwise the page is taken to be as wide as its lines.
  p->ownWidth = SIF_Device_GetPageSize(p->config.device, &across, &down) == 0 && across <= width ? across : width;
  p->lines = 0;
  p->format = *p->setFormat;
  p->lineBytes = width * p->format.bytesPerPixel;
  if (ES_PlaneFormat_Map(&p->input, &p->format, p->map) != 0) return -1;
  int32_t r = p->output->ops.Open(p->output, area, size, ES_WINDOW_WRITE, intptr_t(output.first));
  if (r == 0) r = p->chain->ops.StartPage(p->chain, width, height, &p->format);
  if (r != 0) return r;
  p->failed = 0;
  // The output must be open before any text is written, and the page objects must end with the
  // opened image stream before the first line arrives.
  if (p->pages == 1) WriteFileHeader(p);
  WritePageObjects(p);
  return p->failed ? -1 : 0;
}

ES_RunLine* PdfGetLine(ES_Formatter* f) {
  ES_Stage* chain = P(f)->chain;
  return chain->ops.GetLine(chain);
}

int32_t PdfPutLine(ES_Formatter* f, ES_RunLine* line) {
  ES_EdgeSinkPDF* p = P(f);
  // Converts the line from the input's pixel layout to the packed output one. On failure the chain
  // has not seen the line, so it is returned to the pool here.
  if (ES_RunLine_ConvertPixels(line, p->input.bytesPerPixel, p->format.bytesPerPixel, p->map, p->invert) != 0) {
    ES_LinePool_PutRunLine(p->pool, line);
    return 1;
  }
  if (p->chain->ops.PutLine(p->chain, line) < 0) return 2;
  ++p->lines;
  return 0;
}

int32_t PdfEndPage(ES_Formatter* f) {
  ES_EdgeSinkPDF* p = P(f);
  // A page that is short of lines is refused before its end is written, as the image object has
  // already announced the full height.
  if (p->lines != p->height) return -1;
  // The chain answers the number of bytes in the finished image stream, or a negative value on
  // failure. WritePageEnd needs it for both the length object and the offsets.
  const int32_t length = p->chain->ops.EndPage(p->chain);
  if (length < 0) return -1;
  if (p->output->ops.Flush(p->output) != 0) return -1;
  p->failed = 0;
  WritePageEnd(p, length);
  const int32_t r = p->output->ops.FinishPage(p->output);
  return r != 0 ? r : p->failed ? -1 : 0;
}

int32_t PdfDestroy(ES_Formatter* f) {
  ES_EdgeSinkPDF* p = P(f);
  if (p->chain && p->chain->ops.Destroy(p->chain) != 0) return 1;
  // Clearing the pointer after each successful step lets Destroy be called again when the output
  // refuses: the chain is then not destroyed twice. The chain goes first because it writes to the
  // output.
  p->chain = nullptr;
  if (p->output && p->output->ops.Destroy(p->output) != 0) return 2;
  p->output = nullptr;
  SIF_Memory_Free(p->heap, p->offsets);
  SIF_Memory_Free(p->heap, p);
  return 0;
}

// The layout written into the document has no padding byte, so colour modes 2 and 3 take three
// bytes a pixel even when the input has four.
ES_PlaneFormat Packed(const ES_PlaneFormat& f) {
  const int32_t bytes = f.colorMode == 0 ? 1 : f.colorMode == 4 ? 4 : 3;
  return ES_PlaneFormat{f.colorMode, bytes, 0, 0};
}

// Reports the specific check and then the general 212. It answers true so that it can stand inside
// the condition in Create, where the first failing check ends the evaluation.
bool Refuse(ES_Heap* heap, int check) {
  ES_Fatal(heap, kPdfPath, check);
  ES_Fatal(heap, kPdfPath, 212);
  return true;
}

}  // namespace

// Sets the function tables of the formatter, its chain and its output without touching page or job
// state. Create calls it last, since chain and output must already exist.
void ES_EdgeSinkPDF_Rebind(ES_Formatter* f) {
  ES_EdgeSinkPDF* p = P(f);
  f->ops = ES_FormatterOps{
      .StartJob = PdfStartJob,
      .EndJob = PdfEndJob,
      .SelectPlaneSet = PdfSelectPlaneSet,
      .ReleasePlaneSet = PdfReleasePlaneSet,
      .StartPage = PdfStartPage,
      .EndPage = PdfEndPage,
      .GetLine = PdfGetLine,
      .PutLine = PdfPutLine,
      .Destroy = PdfDestroy,
  };
  ES_Filter_RebindChain(p->chain, &p->config);
  ES_Buffer_Rebind(p->output, ES_BUFFER_DIRECT);
}

ES_Formatter* ES_EdgeSinkPDF_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t, RQ_WriteCallback write,
                                    int32_t resolutionX, int32_t resolutionY, ES_Heap* heap) {
  const ES_PlaneSet& a = config->setA;
  const ES_PlaneSet& b = config->setB;
  auto modeOk = [](int32_t m) { return m == 0 || m == 2 || m == 3 || m == 4; };
  // These checks run before anything is allocated, so a refusal needs no cleanup.
  if ((config->encoderType != ES_ENCODER_NULL && Refuse(heap, 349)) || (a.depth != b.depth && Refuse(heap, 354)) ||
      (a.depth != 1 && a.depth != 8 && Refuse(heap, 360)) || ((a.extra != 0 || b.extra != 0) && Refuse(heap, 365)) ||
      (!modeOk(a.format.colorMode) && Refuse(heap, 373)) || (!modeOk(b.format.colorMode) && Refuse(heap, 380)))
    return nullptr;
  if (!pool || resolutionX <= 0 || resolutionY <= 0) return nullptr;
  auto* p = ES_New<ES_EdgeSinkPDF>(heap);
  if (!p) return nullptr;
  p->config = *config;
  p->config.setA.format = Packed(a.format);
  p->config.setB.format = Packed(b.format);
  p->heap = heap;
  p->pool = pool;
  p->resolutionX = resolutionX;
  p->resolutionY = resolutionY;
  const int32_t capacity = ES_Config_GetEncoderParam(config) * pool->capacity * pool->bytesPerPixel;
  p->output = ES_Buffer_Create(ES_BUFFER_DIRECT, capacity, pool->bytesPerPixel, write, heap);
  if (!p->output) {
    ES_Fatal(heap, kPdfPath, 229);
    SIF_Memory_Free(heap, p);
    return nullptr;
  }
  const int32_t values2[ES_FILTER_SLOTS] = {1, 4};
  const ES_PlaneFormat& fa = p->config.setA.format;
  const ES_PlaneFormat& fb = p->config.setB.format;
  if (a.depth == 1) {
    // One-bit output needs exactly these two filters in the first two slots; any other choice is
    // refused with its own message.
    if (p->config.filterTypes[0] != ES_FILTER_SCREEN || p->config.filterTypes[1] != ES_FILTER_SEP2CONTONE) {
      p->output->ops.Destroy(p->output);
      ES_Fatal(heap, kPdfPath, 248);
      ES_FormatMessage(heap, "Set screen filter!!\n");
      SIF_Memory_Free(heap, p);
      return nullptr;
    }
    p->chain = ES_Encoder_CreateChain(p->config.filterTypes, p->config.filterValues, values2, ES_ENCODER_NULL,
                                      config->encoderParam, ES_INPUT_INTERLEAVED, a.depth, 0, &fa, b.depth, 0, &fb,
                                      pool, p->output, nullptr, heap);
  } else {
    // Eight-bit pages go to the encoder without filters, so whatever filter types the caller
    // configured are cleared in the private copy.
    for (int32_t& t : p->config.filterTypes) t = 0;
    p->chain = ES_Encoder_CreateChain(p->config.filterTypes, p->config.filterValues, values2, ES_ENCODER_NULL,
                                      config->encoderParam, ES_INPUT_RUNLINES, a.depth, 0, &fa, b.depth, 0, &fb,
                                      pool, p->output, nullptr, heap);
  }
  if (!p->chain) {
    p->output->ops.Destroy(p->output);
    SIF_Memory_Free(heap, p);
    return nullptr;
  }
  p->offsets = ES_New<int32_t>(heap, sizeof(int32_t) * kFirstOffsets);
  if (!p->offsets) {
    ES_LinePool_AddRef(pool);  // the encoder drops the reference its creator keeps
    p->chain->ops.Destroy(p->chain);
    p->output->ops.Destroy(p->output);
    SIF_Memory_Free(heap, p);
    return nullptr;
  }
  p->offsetCapacity = kFirstOffsets;
  p->set = ES_NO_SET;
  p->depth = ES_NO_SET;
  ES_EdgeSinkPDF_Rebind(reinterpret_cast<ES_Formatter*>(p));
  return reinterpret_cast<ES_Formatter*>(p);
}
