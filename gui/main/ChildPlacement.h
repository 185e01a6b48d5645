// Where a child window of the main window stands: inside the visible area,
// as large as its contents want when they fit, never smaller than it can be
// used at.  Applied when a window first shows, after Cascade and Tile, and
// when a maximised window is restored.  Plain numbers, so that a test
// checks the rule without a display.
#pragma once

namespace ramvex {

struct TBox {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const TBox&) const = default;
};

struct TChildSizes {
  int WantedWidth = 0, WantedHeight = 0;    // what the contents want
  int MinimumWidth = 0, MinimumHeight = 0;  // below this the window is of no use
};

// The child's box in area coordinates (0, 0 at the area's top left): its
// size grown to what it wants and shrunk to the area, its position moved
// just enough to keep it whole inside the area.  A window larger than the
// area takes the whole area.
TBox FitChild(int areaWidth, int areaHeight, const TBox& current, const TChildSizes& sizes);

// The smallest size a restored window is given when it has none it can be
// used at (one that was opened maximised).
inline constexpr int kUsableWidth = 360;
inline constexpr int kUsableHeight = 240;

}  // namespace ramvex
