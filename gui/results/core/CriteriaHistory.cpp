#include "CriteriaHistory.h"

#include <memory>
#include <string>

namespace ramvex {

TProjectPart DesignCriteriaPart(TDesignCriteria& criteria) {
  struct TTaken {
    TDesignCriteria Criteria;
    std::string Text;
  };
  auto taken = std::make_shared<TTaken>(TTaken{criteria, DesignCriteriaText(criteria)});
  TProjectPart part;
  part.Name = "Design criteria";
  part.Take = [&criteria, taken] {
    if (!(taken->Criteria == criteria)) *taken = {criteria, DesignCriteriaText(criteria)};
    return taken->Text;
  };
  // The history put back only texts it took: they read.
  part.Put = [&criteria](const std::string& text) { criteria = ParseDesignCriteria(text); };
  part.Describe = DescribeCriteriaChange;
  return part;
}

}  // namespace ramvex
