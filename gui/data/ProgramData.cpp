// The project's fields and the options derived from them.
#include "ProgramData.h"

namespace ramvex {

TProgramData::TProgramData(TProjectTables& tables) : tables_(&tables) {}

void TProgramData::NewProject() {
  // Empty tables switch without converting anything, and the old scalar
  // values are dropped, not converted.
  for (TGridTable* t : tables_->All()) t->SetRowCount(0);
  for (TGridTable* t : tables_->All()) t->SetUnits(kEnglishUnits);
  TProgramData defaults(*tables_);
  defaults.StatusMessage = StatusMessage;
  defaults.WarningMessage = WarningMessage;
  *this = defaults;
  for (TGridTable* t : tables_->All()) t->SetRowCount(t->MinRows());
  SwitchUnits(kEnglishUnits);
  Modified = false;
  StageFilesHaveMEICount = true;
  StageFilesHaveTiebackCount = true;
}

void TProgramData::DeriveOptions(bool longTerm) {
  if (!ApplyConcentratedLoads) tables_->BoundCond->SetRowCount(0);
  if (!ApplyRestraints) tables_->SoilLayer->SetRowCount(0);
  if (!ApplyExternalPYCurves) tables_->PYCurves2->SetRowCount(0);
  if (!ApplyPYModification) tables_->PYMod->SetRowCount(0);
  EarthPressureOption = DerivedEarthPressureOption(longTerm);
  if (UserEarthPressure) GeneratedEarthPressure = false;
  PYOption = GeneratePYCurves ? kGeneratedPYCurves : (ApplyExternalPYCurves ? kUserPYCurves : kNoPYCurves);
  MEICurveCount = ApplyEICurves ? tables_->MEICurves2->RowCount() : 0;
  TiebackCount = ApplyTiebacks ? tables_->TiebackTable1->RowCount() : 0;
}

int TProgramData::DerivedEarthPressureOption(bool longTerm) const {
  if (UserEarthPressure) return kUserEarthPressure;
  const int mode = longTerm ? kTriangularEarthPressure : EarthPressureMode;
  return GeneratePYCurves || GeneratedEarthPressure ? mode : kNoEarthPressure;
}

bool TProgramData::SetEarthPressureMode(int mode) {
  const bool user = mode == kUserEarthPressure;
  const bool generated = mode > kUserEarthPressure;
  const bool changed =
      EarthPressureMode != mode || UserEarthPressure != user || GeneratedEarthPressure != generated;
  EarthPressureMode = mode;
  UserEarthPressure = user;
  GeneratedEarthPressure = generated;
  if (changed) Modified = true;
  return changed;
}

}  // namespace ramvex
