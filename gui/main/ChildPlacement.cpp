#include "ChildPlacement.h"

#include <algorithm>

namespace ramvex {

namespace {

int Fit(int current, int wanted, int minimum, int area) {
  const int size = std::max({current, wanted, minimum});
  return std::max(1, std::min(size, area));
}

}  // namespace

TBox FitChild(int areaWidth, int areaHeight, const TBox& current, const TChildSizes& sizes) {
  TBox b;
  b.Width = Fit(current.Width, sizes.WantedWidth, sizes.MinimumWidth, std::max(areaWidth, 1));
  b.Height = Fit(current.Height, sizes.WantedHeight, sizes.MinimumHeight, std::max(areaHeight, 1));
  b.X = std::clamp(current.X, 0, std::max(areaWidth - b.Width, 0));
  b.Y = std::clamp(current.Y, 0, std::max(areaHeight - b.Height, 0));
  return b;
}

}  // namespace ramvex
