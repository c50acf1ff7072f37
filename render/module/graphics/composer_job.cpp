// The job and page records of the page flow, and the glyph record.
#include <cstring>

#include "module/graphics/composer_record.h"

using namespace composer;

namespace {

// Sends the start and end of jobs and pages, and single glyph blocks, to the library, the command
// records or both, as the current Route says. Operations without operands in their record share
// one helper, which takes a small function so that each can pass the library its own arguments.
// Starting a page also needs the blocks held by the session.
int SendBare(PageComposer* composer, uint16_t opcode, int (*call)(const Route&)) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  return Send(
      route, [&] { return call(route); }, [&] { return Record(route.state, opcode).Result(); });
}

}  // namespace

int ComposerStartJob(PageComposer* composer, uint8_t colourDeviceKind, uint16_t smoothing) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  // The bits of 0x90 are set in every case, so the library's argument, the top two bits, is 2 or
  // 3: a kind of 0x01 becomes 0x91 and gives 2.
  const uint8_t kind = static_cast<uint8_t>(colourDeviceKind | 0x90);
  return Send(
      route,
      [&] {
        if (route.Rq().StartJob(route.Handle(), static_cast<uint16_t>(kind >> 6)) != 0) return -1;
        return route.Rq().SetRasterSmoothingMode(route.Handle(), static_cast<int16_t>(smoothing), 0);
      },
      [&] { return Record(route.state, Op('E', 'A')).Byte(kind).Word(smoothing).Word(0).Result(); });
}

int WriteStartPage(PageComposer* composer) {
  const Route route = RouteOf(composer);
  if (!route.state) return -1;
  if (route.Idle()) return 0;
  GraphicsSessionBlock* session = route.session;
  // Checked for both ways, because a route that only records is valid without a session, yet the
  // record copies the session's blocks.
  if (session == nullptr || session->output == nullptr) return -1;
  return Send(
      route,
      [&] {
        // Only the library call uses the colour block, so a missing one does not stop a mode that
        // only records.
        if (session->colour == nullptr) return -1;
        if (route.Rq().StartPage(route.Handle(), &session->pageSize, session->output.get(), &session->pageParam) != 0)
          return -1;
        return route.Rq().SetColorParameter(route.Handle(), session->colour.get());
      },
      [&] {
        // The three blocks as they stand in memory.
        Record record(route.state, Op('E', 'c'));
        // The order is part of the record and differs from the argument order of the StartPage
        // call.
        record.Bytes(sizeof session->pageParam, &session->pageParam);
        record.Bytes(sizeof(RQ_OutputParam), session->output.get());
        record.Bytes(sizeof session->pageSize, &session->pageSize);
        return record.Result();
      });
}

int ComposerShowPage(PageComposer* composer) {
  return SendBare(composer, Op('F', 'B'), [](const Route& r) { return r.Rq().ShowPage(r.Handle()); });
}

int ComposerEndPage(PageComposer* composer) {
  return SendBare(composer, Op('E', 'D'), [](const Route& r) { return r.Rq().EndPage(r.Handle(), 0); });
}

int ComposerEndJob(PageComposer* composer) {
  return SendBare(composer, Op('E', 'B'), [](const Route& r) { return r.Rq().EndJob(r.Handle()); });
}

int ComposerDrawDataFont(PageComposer* composer, float x, float y, int32_t value, const uint8_t* glyph) {
  const Route route = RouteOf(composer);
  if (!route.state || glyph == nullptr) return -1;
  if (route.Idle()) return 0;
  uint32_t length = 0;
  // Copied bytewise, since the glyph pointer need not be aligned for a 32-bit read. The caller
  // must provide at least eight readable bytes.
  std::memcpy(&length, glyph + 4, 4);  // little-endian, as the block stands in memory
  // The length counts from the start of the block, so it includes the eight bytes up to the end of
  // the length field.
  if (length < 8 || length > 0x7FFFFFFFu) return -1;
  return Send(
      route, [&] { return route.Rq().DrawDataFont(route.Handle(), x, y, value, glyph); },
      [&] { return Record(route.state, Op('D', 'E')).Real(x).Real(y).Long(value).Bytes(length, glyph).Result(); });
}
