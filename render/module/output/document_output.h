#pragma once
// The device context's records of an open document's output: the output
// state and the page composer, created at document start and freed at its
// end (freeing the output state ends its graphics session).
#include <cstdint>
#include <memory>

struct DEVDATA;
struct OutputState;
struct PageComposer;
struct PageMatrix;

// What the page store's orders (held pages, poster tiles) ask of the
// render module that writes the pages: playing one stored page with the
// playback flags, the page's colour code and paper source byte (0xFFFF:
// the page's own), the composer's page start, and a blank sheet from a
// tray (a booklet side without pages). The RQTM module has none: its
// composer does all three.
struct StoredPagePlayer {
  int (*play)(DEVDATA* devdata, uint32_t page, uint32_t flags, const PageMatrix* matrix, int colourCode,
              uint16_t paperSourceByte);
  int (*startPage)(DEVDATA* devdata, int flag);
  int (*blankPage)(DEVDATA* devdata, uint16_t paperSource);
};

struct OutputStateRelease {
  void operator()(OutputState* state) const;
};
struct PageComposerRelease {
  void operator()(PageComposer* composer) const;
};

struct DocumentOutput {
  std::unique_ptr<OutputState, OutputStateRelease> state;
  std::unique_ptr<PageComposer, PageComposerRelease> composer;
  const StoredPagePlayer* player = nullptr;
  // The module's output of the page's held-back images; null: the composer's.
  int (*queuedImages)(DEVDATA* devdata) = nullptr;
};
