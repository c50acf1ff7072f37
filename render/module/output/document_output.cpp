// Release of a document's output records.
#include "module/output/document_output.h"

#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"

void OutputStateRelease::operator()(OutputState* state) const { delete state; }
void PageComposerRelease::operator()(PageComposer* composer) const { delete composer; }
