// Grid tables previewed as a chart in their editor: the second table family,
// with its own registry and identifiers, whose definition carries the
// columns the chart draws.
#pragma once

#include <memory>

#include "ColumnTypesChart.h"
#include "Table.h"

namespace ramvex {

class TGridTableChart : public TGridTable, public TChartColumns {
 public:
  TGridTableChart() : TGridTable(TTableFamily::Chart) {}

  // The editor offers reading values from a text file and pasting them.
  bool GetDataFromFile = false;
  bool OKCancelButtons = false;
  bool InvertedXAxis = false;
  bool InvertedYAxis = false;

  std::unique_ptr<TGridTable> NewFromTemplate(TGridTable* owner, int number) const override;

 protected:
  void WriteExtraDefinition(TDefinitionWriter& writer) const override { WriteChartColumns(writer); }
  void ReadExtraDefinition(TDefinitionReader& reader) override { ReadChartColumns(reader); }
};

}  // namespace ramvex
