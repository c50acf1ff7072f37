// Release of a document's output records.
#include "output/document_output.h"

#include "graphics/page_composer.h"
#include "output/output_state.h"

void OutputStateRelease::operator()(OutputState* state) const { delete state; }
void PageComposerRelease::operator()(PageComposer* composer) const { delete composer; }
