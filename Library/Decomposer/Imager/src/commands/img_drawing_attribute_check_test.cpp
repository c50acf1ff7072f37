/*
 * Checks the verdict of IMG_DrawingAttribute_IsValid on one complete drawing state and on variants
 * of it. Fixture builds the complete state, a Case changes it through a function pointer, and the
 * loop compares the verdict with the expected one. A null state is tested after the loop.
 */
#include <gtest/gtest.h>

#include "Imager/RopReduction/commands/drawing_attribute.h"

namespace {

struct Fixture {
  IMG_Context job{};
  IMG_Command commands[5]{};
  IMG_DrawingAttribute state{};
  Fixture() {
    // These pointers lead into the Fixture itself, so a copied Fixture would still refer to the
    // job and commands of the first one.
    state.job = &job;
    state.fillRule = &commands[0];
    state.drawMode = &commands[1];
    state.color[0] = &commands[2];
    state.color[1] = &commands[3];
    // The fifth command stays out of the state; the cases borrow it as the current drawing or as a
    // non-null clip address.
    commands[4].kind = IMG_KIND_DRAW;
  }
};

TEST(DrawingAttributeCheck, TestsInOrder) {
  struct Case {
    const char* what;
    void (*change)(Fixture& f);
    bool valid;
  };
  const Case cases[] = {
      {"complete, no current drawing", [](Fixture&) {}, true},
      {"no imager context", [](Fixture& f) { f.state.job = nullptr; }, false},
      {"drawing command", [](Fixture& f) { f.state.drawing = &f.commands[4]; }, true},
      {"image command", [](Fixture& f) { f.commands[4].kind = IMG_KIND_IMAGE, f.state.drawing = &f.commands[4]; }, true},
      {"colour command as drawing",
       [](Fixture& f) { f.commands[4].kind = IMG_KIND_COLOR, f.state.drawing = &f.commands[4]; }, false},
      {"flag without clip storage", [](Fixture& f) { f.state.cloneFlag = 1; }, false},
      {"clip storage without flag",
       [](Fixture& f) { f.state.clip = reinterpret_cast<IMG_CurrentClipStorage*>(&f.commands[4]); }, false},
      {"clone with its clip storage",
       [](Fixture& f) { f.state.cloneFlag = 1, f.state.clip = reinterpret_cast<IMG_CurrentClipStorage*>(&f.commands[4]); },
       true},
      {"clip path code", [](Fixture& f) { f.state.clipCode = 0x4143; }, true},
      {"unknown clip code", [](Fixture& f) { f.state.clipCode = 0x4141; }, false},
      {"no second attribute", [](Fixture& f) { f.state.drawMode = nullptr; }, false},
      {"no fourth attribute", [](Fixture& f) { f.state.color[1] = nullptr; }, false},
      {"no first attribute", [](Fixture& f) { f.state.fillRule = nullptr; }, false},
  };
  for (const Case& c : cases) {
    // A new Fixture per case keeps a pointer cleared by one case from failing the next.
    Fixture f;
    c.change(f);
    EXPECT_EQ(IMG_DrawingAttribute_IsValid(&f.state), c.valid) << c.what;
  }
  EXPECT_FALSE(IMG_DrawingAttribute_IsValid(nullptr));
}

}  // namespace
