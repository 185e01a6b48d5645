// Where a child window stands: whole inside the visible area, as large as
// its contents want when they fit, never smaller than usable.  A table of
// cases worked by hand.
#include <gtest/gtest.h>

#include "ChildPlacement.h"

namespace ramvex {
namespace {

struct TCase {
  const char* Name;
  int AreaWidth, AreaHeight;
  TBox Current;
  TChildSizes Sizes;
  TBox Expected;
};

const TCase kCases[] = {
    {"fits as it is", 1000, 700, {10, 20, 300, 200}, {200, 100, 100, 80}, {10, 20, 300, 200}},
    {"grows to what its columns want", 1000, 700, {10, 20, 300, 200}, {640, 260, 100, 80}, {10, 20, 640, 260}},
    {"moves left to stay whole", 1000, 700, {800, 20, 300, 200}, {0, 0, 0, 0}, {700, 20, 300, 200}},
    {"moves up to stay whole", 1000, 700, {10, 650, 300, 200}, {0, 0, 0, 0}, {10, 500, 300, 200}},
    {"wider than the area takes its width", 1000, 700, {50, 0, 300, 200}, {1400, 150, 0, 0}, {0, 0, 1000, 200}},
    {"taller than the area takes its height", 1000, 700, {0, 300, 300, 900}, {0, 0, 0, 0}, {0, 0, 300, 700}},
    {"never smaller than usable", 1000, 700, {5, 5, 40, 30}, {0, 0, 360, 240}, {5, 5, 360, 240}},
    {"left of the area comes in", 1000, 700, {-120, -40, 300, 200}, {0, 0, 0, 0}, {0, 0, 300, 200}},
    {"an area smaller than the minimum wins", 300, 200, {0, 0, 100, 100}, {0, 0, 360, 240}, {0, 0, 300, 200}},
};

TEST(ChildPlacement, ChildrenStayWholeInsideTheArea) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    const TBox b = FitChild(c.AreaWidth, c.AreaHeight, c.Current, c.Sizes);
    EXPECT_EQ(b, c.Expected) << b.X << "," << b.Y << " " << b.Width << "x" << b.Height;
    EXPECT_GE(b.X, 0);
    EXPECT_GE(b.Y, 0);
    EXPECT_LE(b.X + b.Width, c.AreaWidth);
    EXPECT_LE(b.Y + b.Height, c.AreaHeight);
  }
}

TEST(ChildPlacement, EveryPlacementLiesInsideForAnyStart) {
  // A sweep of starting boxes, inside and outside the area.
  for (int x = -500; x <= 1500; x += 125) {
    for (int w = 1; w <= 1600; w += 199) {
      const TBox b = FitChild(1000, 700, {x, x / 2, w, w / 2}, {w / 3, w / 4, 100, 80});
      EXPECT_GE(b.X, 0);
      EXPECT_GE(b.Y, 0);
      EXPECT_LE(b.X + b.Width, 1000);
      EXPECT_LE(b.Y + b.Height, 700);
      EXPECT_GE(b.Width, std::min(std::max(w, 100), 1000));
    }
  }
}

}  // namespace
}  // namespace ramvex
