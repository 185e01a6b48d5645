#include "ProjectHistory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <variant>

#include "DefinedTables.h"

namespace ramvex {

namespace fs = std::filesystem;

namespace {

// The settings a user changes, with the words that name them in an undo
// step.  Settings the program derives from these (the data file's option
// codes and counts) follow them and are not compared.
using TMember = std::variant<int TProgramData::*, long double TProgramData::*, bool TProgramData::*,
                             std::string TProgramData::*>;
struct TSetting {
  const char* Name;
  TMember Member;
};

const TSetting kSettings[] = {
    {"Title", &TProgramData::Title},
    {"Units", &TProgramData::UnitSystem},
    {"Number of stages", &TProgramData::StageCount},
    {"Current stage", &TProgramData::CurrentStage},
    {"Wall properties: number of increments", &TProgramData::IncrementCount},
    {"Wall properties: increment length", &TProgramData::IncrementLength},
    {"Wall properties: maximum allowable deflection", &TProgramData::MaxDeflection},
    {"Wall properties: closure tolerance", &TProgramData::ClosureTolerance},
    {"Wall properties: free height", &TProgramData::FreeHeight},
    {"Wall properties: width for active pressure", &TProgramData::ActiveWidth},
    {"Wall properties: width for p-y curves", &TProgramData::PYWidth},
    {"Water table behind the wall", &TProgramData::WaterDepthBackfill},
    {"Water table in the excavation", &TProgramData::WaterDepthExcavation},
    {"Active pressure factor", &TProgramData::ActivePressureFactor},
    {"Site option", &TProgramData::SiteOptionCode},
    {"Backfill slope", &TProgramData::BackfillSlope},
    {"Uniform surcharge", &TProgramData::SurfacePressure},
    {"Earth-pressure option", &TProgramData::EarthPressureMode},
    {"Option: user earth pressure", &TProgramData::UserEarthPressure},
    {"Option: generated earth pressure", &TProgramData::GeneratedEarthPressure},
    {"Option: generated p-y curves", &TProgramData::GeneratePYCurves},
    {"Option: user p-y curves", &TProgramData::ApplyExternalPYCurves},
    {"Option: moment-EI curves", &TProgramData::ApplyEICurves},
    {"Option: p-y modification factors", &TProgramData::ApplyPYModification},
    {"Option: concentrated loads", &TProgramData::ApplyConcentratedLoads},
    {"Option: springs", &TProgramData::ApplySprings},
    {"Option: tiebacks", &TProgramData::ApplyTiebacks},
    {"Option: surcharges", &TProgramData::ApplySurcharge},
    {"Option: restraints", &TProgramData::ApplyRestraints},
    {"Option: long-term analysis", &TProgramData::LongTermAnalysis},
};

const char* const kLegacySurchargeNames[] = {"Surcharge: horizontal distance", "Surcharge: point load",
                                             "Surcharge: line load", "Surcharge: strip load",
                                             "Surcharge: strip width"};

// The first setting that differs, or null.
const char* ChangedSetting(const TProgramData& a, const TProgramData& b) {
  for (const TSetting& s : kSettings) {
    const bool differs = std::visit([&](auto member) { return a.*member != b.*member; }, s.Member);
    if (differs) return s.Name;
  }
  for (size_t k = 0; k < a.LegacySurcharge.size(); ++k) {
    if (a.LegacySurcharge[k] != b.LegacySurcharge[k]) return kLegacySurchargeNames[k];
  }
  return nullptr;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first header line of a column, for an undo step's words.
std::string ColumnName(const TGridTable& t, size_t column) {
  if (column >= static_cast<size_t>(t.ColumnCount())) return "a value";
  const TColumn* c = t.Column(static_cast<int>(column));
  for (const std::string& h : c->Headers()) {
    if (!h.empty()) return h;
  }
  return "column " + std::to_string(column + 1);
}

// Where two contents of one table first differ, in words; empty when they
// do not.  `t` is the live table, for its caption and headers, or null when
// it is a nested table that no longer exists.
std::string DescribeTable(const TGridTable* t, const std::string& name, const TTableContent& a,
                          const TTableContent& b) {
  if (a == b) return {};
  if (a.Rows < b.Rows) return name + ": rows added";
  if (a.Rows > b.Rows) return name + ": rows deleted";
  if (a.Units != b.Units) return name + ": units";
  const size_t columns = std::min(a.Columns.size(), b.Columns.size());
  for (size_t c = 0; c < columns; ++c) {
    if (a.Columns[c] == b.Columns[c]) continue;
    if (const auto* ta = std::get_if<std::vector<TTableContent>>(&a.Columns[c])) {
      const auto& tb = std::get<std::vector<TTableContent>>(b.Columns[c]);
      for (size_t r = 0; r < std::min(ta->size(), tb.size()); ++r) {
        if ((*ta)[r] == tb[r]) continue;
        const TGridTable* nested = t && r < static_cast<size_t>(t->RowCount()) ? t->Nested(int(c), int(r)) : nullptr;
        const std::string where =
            name + ", row " + std::to_string(r + 1) + " " + (t ? ColumnName(*t, c) : std::string("table"));
        if (!(*ta)[r].HasTable || !tb[r].HasTable) return where;
        return DescribeTable(nested, where, (*ta)[r], tb[r]);
      }
      continue;
    }
    // The first row whose value differs.
    const size_t row = std::visit(
        [&](const auto& va) -> size_t {
          using V = std::decay_t<decltype(va)>;
          const auto& vb = std::get<V>(b.Columns[c]);
          size_t r = 0;
          while (r < va.size() && r < vb.size() && va[r] == vb[r]) ++r;
          return r;
        },
        a.Columns[c]);
    return name + ": " + (t ? ColumnName(*t, c) : std::string("a value")) + ", row " + std::to_string(row + 1);
  }
  return name;
}

}  // namespace

TProjectSnapshot TakeSnapshot(const TProgramData& project, const std::vector<TProjectPart>& parts) {
  TProjectSnapshot s{project, {}, {}, {}};
  for (const TProjectPart& p : parts) s.Parts.push_back(p.Take ? p.Take() : std::string());
  for (const TGridTable* t : project.Tables().All()) s.Tables.push_back(t->SaveContent());
  if (project.StageCount > 1) {
    for (int k = 1; k <= project.StageCount; ++k) {
      if (k == project.CurrentStage) continue;
      const fs::path p = project.StageFilePath(k);
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) s.StageTexts[k] = ReadFile(p);
    }
  }
  return s;
}

void RestoreSnapshot(TProgramData& project, const TProjectSnapshot& snapshot, const std::vector<TProjectPart>& parts) {
  for (size_t k = 0; k < parts.size() && k < snapshot.Parts.size(); ++k) {
    const TProjectPart& p = parts[k];
    if (p.Put && (!p.Take || p.Take() != snapshot.Parts[k])) p.Put(snapshot.Parts[k]);
  }
  project.AssignValues(snapshot.Values);
  const std::vector<TGridTable*> tables = project.Tables().All();
  for (size_t k = 0; k < tables.size() && k < snapshot.Tables.size(); ++k) tables[k]->RestoreContent(snapshot.Tables[k]);
  for (const auto& [stage, text] : snapshot.StageTexts) {
    const fs::path p = project.StageFilePath(stage);
    std::error_code ec;
    if (fs::is_regular_file(p, ec) && ReadFile(p) == text) continue;
    SaveTextFile(p, text);
  }
}

bool SameProjectObject(const TProjectSnapshot& a, const TProjectSnapshot& b) {
  return ChangedSetting(a.Values, b.Values) == nullptr && a.Tables == b.Tables && a.StageTexts == b.StageTexts;
}

bool SameProject(const TProgramData&, const TProjectSnapshot& a, const TProjectSnapshot& b) {
  // The parts first: a few lines of text against every table.
  return a.Parts == b.Parts && SameProjectObject(a, b);
}

std::string DescribeChange(const TProgramData& project, const TProjectSnapshot& before,
                           const TProjectSnapshot& after, const std::vector<TProjectPart>& parts) {
  // Settings come first: a switch of units or stages changes every table
  // too, and is named by its setting.
  if (const char* name = ChangedSetting(before.Values, after.Values)) return name;
  // A part before the tables: a step that changes both (a section chosen,
  // which writes its stiffness into the table) is named by what the user
  // chose.
  for (size_t k = 0; k < parts.size() && k < before.Parts.size() && k < after.Parts.size(); ++k) {
    if (before.Parts[k] == after.Parts[k]) continue;
    if (parts[k].Describe) return parts[k].Describe(before.Parts[k], after.Parts[k]);
    return parts[k].Name;
  }
  const std::vector<TGridTable*> tables = project.Tables().All();
  for (size_t k = 0; k < tables.size() && k < before.Tables.size() && k < after.Tables.size(); ++k) {
    const std::string words = DescribeTable(tables[k], tables[k]->Caption(), before.Tables[k], after.Tables[k]);
    if (!words.empty()) return words;
  }
  for (const auto& [stage, text] : after.StageTexts) {
    const auto it = before.StageTexts.find(stage);
    if (it == before.StageTexts.end() || it->second != text) return "Stage " + std::to_string(stage);
  }
  return "Change";
}

TProjectHistory::TProjectHistory(TProgramData& project, size_t limit, std::vector<TProjectPart> parts)
    : project_(project), limit_(std::max<size_t>(limit, 2)), parts_(std::move(parts)) {
  Reset();
}

void TProjectHistory::Reset() {
  states_.clear();
  states_.push_back({TakeSnapshot(project_, parts_), {}, ++lastId_});
  current_ = 0;
  saved_ = 0;
  onlyParts_ = false;
}

bool TProjectHistory::Record() {
  TProjectSnapshot now = TakeSnapshot(project_, parts_);
  TProjectSnapshot& shown = states_[current_].State;
  // A change of the parts alone keeps the project object's name; the
  // tables are compared once either way.
  const bool sameObject = SameProjectObject(shown, now);
  if (sameObject && shown.Parts == now.Parts) {
    // Held differently (a derived code, another stage in the tables), the
    // same project: the state shown is taken anew.
    shown = std::move(now);
    return false;
  }
  std::string label = DescribeChange(project_, shown, now, parts_);
  const std::uint64_t id = sameObject ? states_[current_].Id : ++lastId_;
  onlyParts_ = sameObject;
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  if (saved_ && *saved_ > current_) saved_.reset();
  states_.push_back({std::move(now), std::move(label), id});
  current_ = states_.size() - 1;
  if (states_.size() > limit_) {
    states_.erase(states_.begin());
    --current_;
    if (saved_) saved_ = *saved_ == 0 ? std::optional<size_t>() : std::optional<size_t>(*saved_ - 1);
  }
  return true;
}

void TProjectHistory::Refresh() { states_[current_].State = TakeSnapshot(project_, parts_); }

void TProjectHistory::MarkSaved() {
  Refresh();
  saved_ = current_;
}

std::string TProjectHistory::UndoText() const {
  return CanUndo() ? "Undo " + states_[current_].Label : std::string("Undo");
}

std::string TProjectHistory::RedoText() const {
  return CanRedo() ? "Redo " + states_[current_ + 1].Label : std::string("Redo");
}

void TProjectHistory::MoveTo(size_t index) {
  onlyParts_ = states_[index].Id == states_[current_].Id;
  current_ = index;
  RestoreSnapshot(project_, states_[current_].State, parts_);
}

void TProjectHistory::Undo() {
  if (CanUndo()) MoveTo(current_ - 1);
}

void TProjectHistory::Redo() {
  if (CanRedo()) MoveTo(current_ + 1);
}

}  // namespace ramvex
