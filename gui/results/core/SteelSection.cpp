#include "SteelSection.h"

namespace ramvex {

extern const char kShippedSectionText[];
extern const char kShippedGradeText[];

const TSection* TSectionLibrary::Section(std::string_view name) const {
  for (const TSection& s : Sections) {
    if (s.Name == name) return &s;
  }
  return nullptr;
}

const TSteelGrade* TSectionLibrary::Grade(std::string_view name) const {
  for (const TSteelGrade& g : Grades) {
    if (g.Name == name) return &g;
  }
  return nullptr;
}

std::vector<const TSection*> TSectionLibrary::Family(TSectionFamily family) const {
  std::vector<const TSection*> out;
  for (const TSection& s : Sections) {
    if (s.Family == family) out.push_back(&s);
  }
  return out;
}

const TSectionLibrary& ShippedSections() {
  static const TSectionLibrary library;
  return library;
}

const std::vector<std::string>& SectionColumns() {
  static const std::vector<std::string> columns;
  return columns;
}

std::vector<TSection> ParseSections(const std::string&, const std::string&) { return {}; }
std::vector<TSteelGrade> ParseSteelGrades(const std::string&, const std::string&) { return {}; }

TSectionLibrary WithUserSections(const TSectionLibrary& library, const std::string&, const std::string&) {
  return library;
}

const char* FamilyText(TSectionFamily) { return ""; }

double SectionEI(const TSection&, const TSteelGrade*, double, int) { return 0; }

TStructuralRule EffectiveRule(const TStructuralFactors& factors, int) { return factors.Rule; }

TSectionResistance SectionResistance(const TSection&, const TSteelGrade*, double, int, const TStructuralFactors&) {
  return {};
}

}  // namespace ramvex
