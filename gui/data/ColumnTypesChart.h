// The columns a chart-previewing table draws.
//
// Both table families hold the same column kinds (ColumnTypes); what the
// chart family adds is the choice of the columns its editor plots, which its
// definition carries after the columns as six graphic parameters.
#pragma once

#include "TableDefinition.h"

namespace ramvex {

struct TChartColumns {
  bool ChartShown = false;
  // Each row drawn as a segment from (XColumn, YColumn) to (X2Column,
  // Y2Column) in place of the chart.
  bool SegmentDrawing = false;
  int XColumn = 0;
  int YColumn = 1;
  int X2Column = 0;
  int Y2Column = 0;

  void WriteChartColumns(TDefinitionWriter& writer) const;
  // All six or none: a definition that breaks off leaves the choice as it
  // was and fails with "Error reading graphic parameters".
  void ReadChartColumns(TDefinitionReader& reader);
};

}  // namespace ramvex
