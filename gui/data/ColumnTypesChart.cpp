#include "ColumnTypesChart.h"

namespace ramvex {

void TChartColumns::WriteChartColumns(TDefinitionWriter& w) const {
  w.Bool(ChartShown);
  w.Bool(SegmentDrawing);
  w.Int(XColumn);
  w.Int(YColumn);
  w.Int(X2Column);
  w.Int(Y2Column);
  w.NewLine();
}

void TChartColumns::ReadChartColumns(TDefinitionReader& r) {
  try {
    TChartColumns read;
    read.ChartShown = r.Bool();
    read.SegmentDrawing = r.Bool();
    read.XColumn = r.Int();
    read.YColumn = r.Int();
    read.X2Column = r.Int();
    read.Y2Column = r.Int();
    *this = read;
  } catch (const ETableError&) {
    throw ETableError("Error reading graphic parameters");
  }
}

}  // namespace ramvex
