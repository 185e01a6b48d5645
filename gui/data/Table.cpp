#include "Table.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "AssignError.h"
#include "Units.h"

namespace ramvex {

namespace {

// Every table of the program, whichever project or thread it belongs to:
// a study's results are read into projects of their own on a thread beside
// the window's, so tables come and go on two threads at once.
struct TRegistry {
  std::mutex Lock;
  std::vector<TGridTable*> Tables;
  int Counter = 0;
};

TRegistry& RegistryOf(TTableFamily family) {
  static TRegistry registries[2];
  return registries[family == TTableFamily::Chart ? 1 : 0];
}

}  // namespace

// ---------------------------------------------------------------- TGridTable

TGridTable::TGridTable(TTableFamily family) : family_(family) {
  TRegistry& reg = RegistryOf(family_);
  const std::lock_guard lock(reg.Lock);
  identifier_ = reg.Counter++;
  reg.Tables.push_back(this);
}

TGridTable::~TGridTable() {
  // An open editor would otherwise keep a dangling table.
  if (TTableListener* l = std::exchange(listener_, nullptr)) l->EditorHidden();
  // Nested tables go with their rows; the columns must not reach a table
  // that is half destroyed, so they are cleared first.
  for (auto& c : columns_) {
    for (int r = c->CellCount() - 1; r >= 0; --r) c->DeleteRow(r);
  }
  columns_.clear();
  {
    TRegistry& reg = RegistryOf(family_);
    const std::lock_guard lock(reg.Lock);
    reg.Tables.erase(std::remove(reg.Tables.begin(), reg.Tables.end(), this), reg.Tables.end());
  }
  if (scope_) {
    auto& members = scope_->tables_[family_ == TTableFamily::Chart ? 1 : 0];
    members.erase(std::remove(members.begin(), members.end(), this), members.end());
  }
}

TGridTable* TTableScope::Find(TTableFamily family, int identifier) const {
  for (TGridTable* t : Tables(family)) {
    if (t->Identifier() == identifier) return t;
  }
  return nullptr;
}

const std::vector<TGridTable*>& TTableScope::Tables(TTableFamily family) const {
  return tables_[family == TTableFamily::Chart ? 1 : 0];
}

void TGridTable::SetScope(std::shared_ptr<TTableScope> scope) {
  const size_t f = family_ == TTableFamily::Chart ? 1 : 0;
  if (scope_) {
    auto& members = scope_->tables_[f];
    members.erase(std::remove(members.begin(), members.end(), this), members.end());
  }
  scope_ = std::move(scope);
  if (scope_) scope_->tables_[f].push_back(this);
}

TGridTable* TGridTable::Find(TTableFamily family, int identifier) {
  TRegistry& reg = RegistryOf(family);
  const std::lock_guard lock(reg.Lock);
  for (TGridTable* t : reg.Tables) {
    if (t->identifier_ == identifier) return t;
  }
  return nullptr;
}

std::vector<TGridTable*> TGridTable::Registry(TTableFamily family) {
  TRegistry& reg = RegistryOf(family);
  const std::lock_guard lock(reg.Lock);
  return reg.Tables;
}

void TGridTable::SetIdentifier(int value) {
  if (value < 0) return;
  for (TGridTable* t : scope_ ? scope_->Tables(family_) : Registry(family_)) {
    if (t != this && t->identifier_ == value) t->identifier_ = identifier_;
  }
  identifier_ = value;
}

void TGridTable::SetMinRows(int value) {
  if (value < 1) {
    if (!readingDefinition_) throw ETableError("Value must be greater than 0");
    value = 1;
  }
  minRows_ = value;
}

void TGridTable::SetRowCount(int count) {
  rowCount_ = std::max(0, count);
  for (auto& c : columns_) {
    while (c->CellCount() > rowCount_) c->DeleteRow(c->CellCount() - 1);
    while (c->CellCount() < rowCount_) c->InsertRows(c->CellCount(), rowGroup_);
  }
  NotifyStructureChanged();
}

void TGridTable::AddRows() {
  for (auto& c : columns_) c->InsertRows(c->CellCount(), rowGroup_);
  rowCount_ += rowGroup_;
  NotifyStructureChanged();
}

void TGridTable::InsertRows(int row) {
  int at = std::clamp(rowGroup_ * (std::max(row, 0) / rowGroup_), 0, rowCount_);
  for (auto& c : columns_) c->InsertRows(at, rowGroup_);
  rowCount_ += rowGroup_;
  NotifyStructureChanged();
}

void TGridTable::DeleteRows(int row) {
  if (row < 0 || row >= rowCount_) throw ETableError("Index out of bounds");
  int first = rowGroup_ * (row / rowGroup_);
  int n = std::min(rowGroup_, rowCount_ - first);
  for (auto& c : columns_) {
    for (int i = 0; i < n; ++i) {
      if (first < c->CellCount()) c->DeleteRow(first);
    }
  }
  rowCount_ -= n;
  NotifyStructureChanged();
}

std::string TGridTable::UnitOverflow(int system) const {
  system = ClampUnitSystem(system);
  if (system == units_) return {};
  for (const auto& c : columns_) {
    if (auto* f = dynamic_cast<const TFloatColumn*>(c.get())) {
      const long double factor = UnitFactor(f->UnitString(), units_, system);
      for (int r = 0; r < f->CellCount(); ++r) {
        if (std::isfinite(f->GetFloat(r) * factor)) continue;
        return f->CellPlace(r);
      }
    } else if (auto* t = dynamic_cast<const TTableColumn*>(c.get())) {
      for (int r = 0; r < t->CellCount(); ++r) {
        const TGridTable* nested = t->GetTable(r);
        if (!nested) continue;
        std::string where = nested->UnitOverflow(system);
        if (!where.empty()) return where;
      }
    }
  }
  return {};
}

void TGridTable::SetUnits(int system) {
  system = ClampUnitSystem(system);
  if (system == units_) return;
  // A cell that would overflow would be saved as "INF" and the file could
  // not be read again: the whole switch is refused instead.
  if (const std::string where = UnitOverflow(system); !where.empty())
    throw EAssignError("The value in " + where + " is too large to convert to the other units.");
  int from = units_;
  for (auto& c : columns_) c->SetUnits(from, system);
  units_ = system;
  NotifyStructureChanged();
}

void TGridTable::SetNumber(int number) {
  if (number == number_) return;
  number_ = number;
  NotifyStructureChanged();
}

std::string TGridTable::Path() const {
  std::string p = owner_ ? owner_->Path() : std::string();
  if (number_ != 0) p += " " + std::to_string(number_);
  return p;
}

TTableContent TGridTable::SaveContent() const {
  TTableContent content;
  content.Units = units_;
  content.Rows = rowCount_;
  content.Columns.reserve(columns_.size());
  for (const auto& c : columns_) content.Columns.push_back(c->SaveCells());
  return content;
}

void TGridTable::RestoreContent(const TTableContent& content) {
  if (content.Columns.size() != columns_.size()) throw ETableError("The saved contents do not fit the table " + caption_);
  rowCount_ = std::max(0, content.Rows);
  for (auto& c : columns_) {
    while (c->CellCount() > rowCount_) c->DeleteRow(c->CellCount() - 1);
    while (c->CellCount() < rowCount_) c->InsertRows(c->CellCount(), 1);
  }
  units_ = content.Units;
  // Plain values first: a nested table's template follows the row's choice.
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (!std::holds_alternative<std::vector<TTableContent>>(content.Columns[c])) columns_[c]->RestoreCells(content.Columns[c]);
  }
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (std::holds_alternative<std::vector<TTableContent>>(content.Columns[c])) columns_[c]->RestoreCells(content.Columns[c]);
  }
  NotifyStructureChanged();
}

void TGridTable::SetChanged() {
  changed_ = true;
  if (scope_ && scope_->Changed) scope_->Changed(*this);
}

bool TGridTable::IsChanged() const {
  return changed_ || std::any_of(columns_.begin(), columns_.end(), [](const auto& c) { return c->IsChanged(); });
}

void TGridTable::ResetChanged() {
  changed_ = false;
  for (auto& c : columns_) c->ResetChanged();
}

TColumn* TGridTable::Column(int i) const {
  if (i < 0 || i >= ColumnCount()) throw ETableError("Index out of bounds");
  return columns_[static_cast<size_t>(i)].get();
}

int TGridTable::VisibleColumnCount() const {
  return static_cast<int>(std::count_if(columns_.begin(), columns_.end(), [](const auto& c) { return c->Visible(); }));
}

TColumn* TGridTable::VisibleColumn(int i) const {
  int n = 0;
  for (auto& c : columns_) {
    if (!c->Visible()) continue;
    if (n++ == i) return c.get();
  }
  throw ETableError("Index out of bounds");
}

int TGridTable::IndexOf(const TColumn* column) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].get() == column) return static_cast<int>(i);
  }
  return -1;
}

TColumn* TGridTable::AddColumn(std::unique_ptr<TColumn> column) {
  TColumn* c = column.get();
  columns_.push_back(std::move(column));
  SyncTemplateCounts();
  if (rowCount_ > 0) c->InsertRows(0, rowCount_);
  return c;
}

void TGridTable::ClearColumns() {
  for (auto& c : columns_) {
    for (int r = c->CellCount() - 1; r >= 0; --r) c->DeleteRow(r);
  }
  columns_.clear();
}

void TGridTable::HideEditor() {
  if (TTableListener* l = std::exchange(listener_, nullptr)) l->EditorHidden();
  for (auto& c : columns_) c->HideEditors();
}

void TGridTable::NotifyCellChanged(int column, int row) const {
  if (listener_) listener_->CellChanged(column, row);
}

void TGridTable::NotifyStructureChanged() const {
  if (listener_) listener_->StructureChanged();
}

void TGridTable::ChoiceChanged(const TColumn* column, int row) {
  if (columns_.empty() || columns_.front().get() != column) return;
  for (auto& c : columns_) {
    if (auto* t = dynamic_cast<TTableColumn*>(c.get())) {
      t->ReplaceTable(row);
      return;
    }
  }
}

void TGridTable::SyncTemplateCounts() {
  int n = 1;
  if (!columns_.empty()) {
    if (auto* e = dynamic_cast<TEnumColumn*>(columns_.front().get())) n = static_cast<int>(e->Choices().size());
  }
  for (auto& c : columns_) {
    if (auto* t = dynamic_cast<TTableColumn*>(c.get())) t->SetTemplateCount(n);
  }
}

std::string TGridTable::WriteDefinition() const {
  TDefinitionWriter w;
  w.Int(ColumnCount());
  w.NewLine();
  for (auto& c : columns_) {
    c->WriteDefinition(w);
    w.NewLine();
  }
  WriteExtraDefinition(w);
  return w.Text();
}

void TGridTable::ReadDefinition(std::string_view text) {
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{readingDefinition_ = true};
  TDefinitionReader r(text);
  int count = 0;
  try {
    count = r.Int();
  } catch (const ETableError&) {
    throw ETableError("Error reading column count");
  }
  ClearColumns();
  for (int i = 0; i < count; ++i) {
    int typeId = 0;
    try {
      typeId = r.Int();
    } catch (const ETableError& e) {
      throw ETableError("Error occured when creating column " + std::to_string(i) + ": " + e.what());
    }
    const TColumnTypeStorage::Factory* factory = TColumnTypeStorage::Instance().Find(typeId);
    if (!factory) throw ETableError("Error Column Class not defined");
    std::unique_ptr<TColumn> column;
    try {
      column = (*factory)(this, r);
    } catch (const std::exception& e) {
      throw ETableError("Error occured when creating column " + std::to_string(i) + ": " + e.what());
    }
    AddColumn(std::move(column));
  }
  ReadExtraDefinition(r);
}

void TGridTable::CopyPropertiesTo(TGridTable& t) const {
  t.caption_ = caption_;
  t.comments_ = comments_;
  t.topLeft_ = topLeft_;
  t.helpPicture_ = helpPicture_;
  t.minRows_ = minRows_;
  t.maxRows_ = maxRows_;
}

std::unique_ptr<TGridTable> TGridTable::NewFromTemplate(TGridTable* owner, int number) const {
  auto t = std::make_unique<TGridTable>();
  FillFromTemplate(*t, owner, number);
  return t;
}

void TGridTable::FillFromTemplate(TGridTable& t, TGridTable* owner, int number) const {
  CopyPropertiesTo(t);
  t.owner_ = owner;
  t.number_ = number;
  // Templates of nested tables come from the same set as this one's.
  t.scope_ = owner ? owner->scope_ : scope_;
  for (auto& c : columns_) t.AddColumn(c->CloneFor(&t));
  if (owner) t.units_ = owner->units_;
  t.SetRowCount(t.minRows_);
}

}  // namespace ramvex
