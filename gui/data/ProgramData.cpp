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
  // The tables of options that are off keep their rows (the writer leaves
  // them out): switching an option off and on again loses nothing.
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

void TProgramData::AssignValues(const TProgramData& values) {
  TProgramData kept = *this;
  *this = values;
  tables_ = kept.tables_;
  unreadable_ = std::move(kept.unreadable_);
  stageFiles_ = std::move(kept.stageFiles_);
  DataFileName = std::move(kept.DataFileName);
  StageFileName = std::move(kept.StageFileName);
  SaveFileName = std::move(kept.SaveFileName);
  PreviousFileName = std::move(kept.PreviousFileName);
  StatusMessage = std::move(kept.StatusMessage);
  WarningMessage = std::move(kept.WarningMessage);
  Modified = kept.Modified;
}

}  // namespace ramvex
