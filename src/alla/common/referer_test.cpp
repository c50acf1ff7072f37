// The order list both coders keep: moves to the front against a plain list.
#include "alla/common/referer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace alla {
namespace {

class OrderProbe : public Lrle {
 public:
  explicit OrderProbe(const Info& info) : Lrle(info) {
    create_references<Referer>();
    reset();
  }
  Referer* ref(int32_t i) const { return refs_[i]; }
};

TEST(AllaOrderList, MovesToTheFrontAsAList) {
  struct Case {
    int32_t differer;
    std::vector<int32_t> moves;  // order positions
  };
  const Case cases[] = {
      {0, {}},
      {0, {0, 0, 0}},
      {2, {4, 4, 4, 4, 4}},
      {4, {1, 2, 3, 4, 3, 2, 1, 0}},
      {1, {4, 0, 3, 1, 2, 4, 2, 0, 1, 3, 3, 4}},
  };
  for (const Case& c : cases) {
    Info info;
    info.set_image(8, 1, 8);
    info.set_differ(c.differer);
    OrderProbe probe(info);
    std::vector<int32_t> model = {0, 1, 2, 3, 4};  // indices of the references
    for (int32_t index : c.moves) {
      probe.move_to_front(index);
      std::rotate(model.begin(), model.begin() + index, model.begin() + index + 1);
      for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(probe.at_position(k), probe.ref(model[k])) << k;
      EXPECT_EQ(probe.at_position(5), probe.ref(c.differer));  // the predictor stays
    }
  }
}

}  // namespace
}  // namespace alla
