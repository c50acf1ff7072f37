#pragma once
// The device context's records of an open document's output: the output
// state and the page composer, created at document start and freed at its
// end (freeing the output state ends its graphics session).
#include <memory>

struct OutputState;
struct PageComposer;

struct OutputStateRelease {
  void operator()(OutputState* state) const;
};
struct PageComposerRelease {
  void operator()(PageComposer* composer) const;
};

struct DocumentOutput {
  std::unique_ptr<OutputState, OutputStateRelease> state;
  std::unique_ptr<PageComposer, PageComposerRelease> composer;
};
