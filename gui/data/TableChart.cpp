#include "TableChart.h"

namespace ramvex {

std::unique_ptr<TGridTable> TGridTableChart::NewFromTemplate(TGridTable* owner, int number) const {
  auto t = std::make_unique<TGridTableChart>();
  // The nested curve is previewed like its template.
  static_cast<TChartColumns&>(*t) = *this;
  t->GetDataFromFile = GetDataFromFile;
  t->OKCancelButtons = OKCancelButtons;
  t->InvertedXAxis = InvertedXAxis;
  t->InvertedYAxis = InvertedYAxis;
  FillFromTemplate(*t, owner, number);
  return t;
}

}  // namespace ramvex
