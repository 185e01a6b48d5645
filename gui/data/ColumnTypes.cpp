#include "ColumnTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "AssignError.h"
#include "Expression.h"
#include "NumberText.h"
#include "Table.h"
#include "Units.h"

namespace ramvex {

namespace {

int TextWidthWithBlanks(const std::function<int(std::string_view)>& textWidth, const std::string& text) {
  return textWidth(text + "  ");
}

int InchesToPixels(long double inches, double pixelsPerInch) {
  long double px = std::round(inches * static_cast<long double>(pixelsPerInch));
  if (!(px > -2147483648.0L && px < 2147483647.0L)) return 0;
  return static_cast<int>(px);
}

}  // namespace

// ---------------------------------------------------------------- TData

int TData::Row() const { return column_->RowOf(this); }
TGridTable* TData::GetTable() const { return column_->GetTable(Row()); }
long double TData::GetFloat() const { return column_->GetFloat(Row()); }
int TData::GetInt() const { return column_->GetInt(Row()); }
std::string TData::GetText() const { return column_->GetText(Row()); }
void TData::SetFloat(long double value) const { column_->SetFloat(Row(), value); }
void TData::SetInt(int value) const { column_->SetInt(Row(), value); }

// ---------------------------------------------------------------- TColumn

void TColumn::InsertRows(int at, int count) {
  at = std::clamp(at, 0, CellCount());
  for (int i = 0; i < count; ++i) {
    cells_.insert(cells_.begin() + at + i, std::make_unique<TData>(this));
  }
}

void TColumn::DeleteRow(int row) {
  CheckRow(row);
  cells_.erase(cells_.begin() + row);
}

std::string TColumn::HeaderLine(int i) const {
  if (i < 0 || i >= HeaderLineCount()) return {};
  return headers_[static_cast<size_t>(i)];
}

std::string TColumn::Title() const {
  std::string title;
  for (const std::string& line : headers_) {
    std::string part = line;
    while (!part.empty() && (part.back() == ' ' || part.back() == ',')) part.pop_back();
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    if (part.empty()) continue;
    title += (title.empty() ? "" : " ") + part;
  }
  return title;
}

namespace {

// A nested table is named through the row that holds it: "Soil Layers,
// row 2, Sand".
std::string TablePlace(const TGridTable& t) {
  if (!t.Owner()) return t.Caption();
  return TablePlace(*t.Owner()) + ", row " + std::to_string(t.Number()) + ", " + t.Caption();
}

}  // namespace

std::string TColumn::CellPlace(int row) const {
  const std::string table = table_ ? TablePlace(*table_) : std::string();
  const std::string place = "ow " + std::to_string(row + 1) + ", column \"" + Title() + "\"";
  return table.empty() ? "R" + place : table + ", r" + place;
}

TGridTable* TColumn::GetTable(int) const { throw EInvalidCast(); }
long double TColumn::GetFloat(int) const { throw EInvalidCast(); }
void TColumn::SetFloat(int, long double) { throw EInvalidCast(); }
int TColumn::GetInt(int) const { throw EInvalidCast(); }
void TColumn::SetInt(int, int) { throw EInvalidCast(); }
std::string TColumn::GetText(int) const { return {}; }
void TColumn::SetText(int, std::string_view) {}

int TColumn::GroupSize() const { return table_ ? table_->RowGroup() : 1; }

int TColumn::MinWidth(const std::function<int(std::string_view)>& textWidth, double pixelsPerInch) const {
  int w = InchesToPixels(MinWidthInches(), pixelsPerInch);
  for (int i = 0; i < HeaderLineCount(); ++i) w = std::max(w, TextWidthWithBlanks(textWidth, HeaderLine(i)));
  return w;
}

void TColumn::SetUnits(int, int) {}

TData* TColumn::Cell(int row) const {
  CheckRow(row);
  return cells_[static_cast<size_t>(row)].get();
}

int TColumn::RowOf(const TData* cell) const {
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].get() == cell) return static_cast<int>(i);
  }
  return -1;
}

int TColumn::Index() const { return table_ ? table_->IndexOf(this) : -1; }

std::pair<int, int> TColumn::WriteRange(int row) const {
  if (!groupWide_) return {row, row + 1};
  int g = GroupSize();
  int first = g * (row / g);
  return {first, std::min(first + g, CellCount())};
}

void TColumn::CheckRow(int row) const {
  if (row < 0 || row >= CellCount()) throw ETableError("Index out of bounds");
}

void TColumn::NotifyCell(int row) const {
  if (table_) table_->NotifyCellChanged(Index(), row);
}

void TColumn::CopyCommonTo(TColumn& other) const {
  other.headers_ = headers_;
  other.visible_ = visible_;
  other.groupWide_ = groupWide_;
}

void TColumn::WriteDefinition(TDefinitionWriter& w) const {
  w.Int(TypeId());
  w.BeginList();
  for (const std::string& h : headers_) w.String(h);
  w.EndList();
  w.Bool(visible_);
  w.Bool(groupWide_);
}

void TColumn::ReadCommon(TDefinitionReader& r) {
  headers_.clear();
  r.BeginList();
  while (!r.EndOfList()) headers_.push_back(r.String());
  visible_ = r.Bool();
  groupWide_ = r.Bool();
}

// ---------------------------------------------------------------- TValueColumn

namespace {

// How a kind shows its value in the editor.
std::string CellText(int value) { return std::to_string(value); }
std::string CellText(long double value) { return FormatGeneral(value, 8); }
std::string CellText(const std::string& value) { return value; }

}  // namespace

template <class T>
const T& TValueColumn<T>::Value(int row) const {
  CheckRow(row);
  return values_[static_cast<size_t>(row)];
}

template <class T>
T TValueColumn<T>::NewValue(int) const {
  return default_;
}

template <class T>
void TValueColumn<T>::InsertRows(int at, int count) {
  at = std::clamp(at, 0, CellCount());
  for (int i = 0; i < count; ++i) values_.insert(values_.begin() + at + i, NewValue(at + i));
  TColumn::InsertRows(at, count);
}

template <class T>
void TValueColumn<T>::DeleteRow(int row) {
  CheckRow(row);
  values_.erase(values_.begin() + row);
  TColumn::DeleteRow(row);
}

template <class T>
void TValueColumn<T>::Store(int row, const T& value) {
  values_[static_cast<size_t>(row)] = value;
  NotifyCell(row);
}

template <class T>
void TValueColumn<T>::SetValue(int row, const T& value) {
  auto [first, last] = WriteRange(row);
  for (int r = first; r < last; ++r) Store(r, value);
}

template <class T>
int TValueColumn<T>::GetInt(int row) const {
  if constexpr (std::is_same_v<T, int>) {
    return Value(row);
  } else {
    return TColumn::GetInt(row);
  }
}

template <class T>
void TValueColumn<T>::SetInt(int row, int value) {
  if constexpr (std::is_same_v<T, int>) {
    CheckRow(row);
    SetValue(row, value);
  } else {
    TColumn::SetInt(row, value);
  }
}

template <class T>
long double TValueColumn<T>::GetFloat(int row) const {
  if constexpr (std::is_same_v<T, long double>) {
    return Value(row);
  } else {
    return TColumn::GetFloat(row);
  }
}

template <class T>
void TValueColumn<T>::SetFloat(int row, long double value) {
  if constexpr (std::is_same_v<T, long double>) {
    CheckRow(row);
    SetValue(row, value);
  } else {
    TColumn::SetFloat(row, value);
  }
}

template <class T>
std::string TValueColumn<T>::GetText(int row) const {
  return CellText(Value(row));
}

template <class T>
void TValueColumn<T>::RestoreCells(const TColumnContent& content) {
  const auto* values = std::get_if<std::vector<T>>(&content);
  if (!values || values->size() != values_.size()) throw EInvalidCast();
  values_ = *values;
}

template class TValueColumn<int>;
template class TValueColumn<long double>;
template class TValueColumn<std::string>;

// ---------------------------------------------------------------- TEnumColumn

TEnumColumn::TEnumColumn(TGridTable* table, std::vector<std::string> choices)
    : TValueColumn(table, 1), choices_(std::move(choices)) {}

TEnumColumn::TEnumColumn(TGridTable* table, TDefinitionReader& r) : TValueColumn(table, 1) {
  ReadCommon(r);
  r.BeginList();
  while (!r.EndOfList()) choices_.push_back(r.String());
}

void TEnumColumn::SetChoices(std::vector<std::string> choices) {
  choices_ = std::move(choices);
  if (Table()) Table()->SyncTemplateCounts();
}

void TEnumColumn::SetValue(int row, const int& value) {
  auto [first, last] = WriteRange(row);
  bool changed = false;
  for (int r = first; r < last; ++r) {
    if (Value(r) == value) continue;
    Store(r, value);
    changed = true;
  }
  if (changed && Table()) {
    for (int r = first; r < last; ++r) Table()->ChoiceChanged(this, r);
  }
}

void TEnumColumn::WriteDefinition(TDefinitionWriter& w) const {
  TColumn::WriteDefinition(w);
  w.BeginList();
  for (const std::string& c : choices_) w.String(c);
  w.EndList();
}

std::unique_ptr<TColumn> TEnumColumn::CloneFor(TGridTable* table) const {
  return CloneAs<TEnumColumn>(table, choices_);
}

// ---------------------------------------------------------------- TIntColumn

TIntColumn::TIntColumn(TGridTable* table, int def, int min, int max)
    : TValueColumn(table, def), min_(min), max_(max) {}

TIntColumn::TIntColumn(TGridTable* table, TDefinitionReader& r) : TValueColumn(table, 0) {
  ReadCommon(r);
  default_ = r.Int();
  min_ = r.Int();
  max_ = r.Int();
}

TValueRange TIntColumn::Range() const { return {static_cast<long double>(min_), static_cast<long double>(max_), false, false, true}; }

void TIntColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  long double v = Evaluate(text);
  // Arithmetic leaves noise in the last digits of a whole number (3*4+1e-12);
  // anything more is no whole number.
  if (std::fabs(v - RoundHalfEven(v)) <= 1e-10L) v = RoundHalfEven(v);
  // Typed, pasted or imported alike: a value that is no whole number in
  // range is refused, never rounded or clipped.
  if (auto message = RangeMessage(Range(), v, CellPlace(row) + ":", {})) throw EAssignError(*message);
  SetValue(row, static_cast<int>(v));
}

void TIntColumn::WriteDefinition(TDefinitionWriter& w) const {
  TColumn::WriteDefinition(w);
  w.Int(default_);
  w.Int(min_);
  w.Int(max_);
}

std::unique_ptr<TColumn> TIntColumn::CloneFor(TGridTable* table) const {
  return CloneAs<TIntColumn>(table, default_, min_, max_);
}

// ---------------------------------------------------------------- TFloatColumn

TFloatColumn::TFloatColumn(TGridTable* table, std::string unitString, long double def, bool topDepth)
    : TValueColumn(table, def), topDepth_(topDepth), unitString_(std::move(unitString)) {}

TFloatColumn::TFloatColumn(TGridTable* table, TDefinitionReader& r) : TValueColumn(table, 0) {
  ReadCommon(r);
  topDepth_ = r.Bool();
  std::string marker = r.String();
  if (marker == kMarker) {
    unitString_ = r.String();
    default_ = r.Real();
  } else {
    // Older layout: the unit string alone.
    unitString_ = marker;
  }
}

TFloatColumn* TFloatColumn::NeighbourFloat(int offset) const {
  if (!Table()) return nullptr;
  int i = Index() + offset;
  if (i < 0 || i >= Table()->ColumnCount()) return nullptr;
  return dynamic_cast<TFloatColumn*>(Table()->Column(i));
}

void TFloatColumn::InsertRows(int at, int count) {
  if (topDepth_ && !NeighbourFloat(1)) throw ETableError("If column if a topdepth then the next column must be a float column");
  TValueColumn::InsertRows(at, count);
}

long double TFloatColumn::NewValue(int d) const {
  if (topDepth_) {
    // Top of the new row: bottom of the row above.
    const TFloatColumn* next = NeighbourFloat(1);
    if (d >= 1 && d <= next->CellCount() - 1) return next->Value(d - 1);
  } else if (const TFloatColumn* prev = NeighbourFloat(-1); prev && prev->topDepth_) {
    // Bottom of the new row: top of the row below.
    if (d + 1 < prev->CellCount()) return prev->Value(d + 1);
  }
  return default_;
}

void TFloatColumn::DeleteRow(int row) {
  CheckRow(row);
  if (topDepth_ && row > 0 && row < CellCount() - 1) {
    TFloatColumn* next = NeighbourFloat(1);
    if (next && row - 1 < next->CellCount()) Slot(row + 1) = next->Value(row - 1);
  }
  TValueColumn::DeleteRow(row);
}

std::string TFloatColumn::HeaderLine(int i) const {
  std::string line = TColumn::HeaderLine(i);
  if (i == HeaderLineCount() - 1 && !unitString_.empty()) {
    int system = Table() ? Table()->UnitSystem() : 1;
    line += " (" + RenderUnits(unitString_, system) + ")  ";
  }
  return line;
}

void TFloatColumn::SetValue(int row, const long double& value) {
  // No infinity or NaN ever enters a table: it would be written as text no
  // reader takes.
  if (!std::isfinite(value)) throw EAssignError(entry_messages::kTooLarge);
  if (GroupWide()) {
    TValueColumn::SetValue(row, value);
    return;
  }
  Store(row, value);
  if (topDepth_) {
    TFloatColumn* next = NeighbourFloat(1);
    if (next && row >= 1 && row - 1 < next->CellCount()) next->Store(row - 1, value);
  } else if (TFloatColumn* prev = NeighbourFloat(-1); prev && prev->topDepth_) {
    if (row + 1 < prev->CellCount()) prev->Store(row + 1, value);
  }
}

std::string TFloatColumn::UnitText() const {
  // A unit that depends on the row ("SEE NOTES") is told in the comments.
  if (unitString_.empty() || unitString_.find(' ') != std::string::npos) return {};
  return RenderUnits(unitString_, Table() ? Table()->UnitSystem() : 1);
}

void TFloatColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  const long double v = Evaluate(text);
  if (auto message = RangeMessage(range_, v, CellPlace(row) + ":", UnitText())) throw EAssignError(*message);
  SetValue(row, v);
}

void TFloatColumn::SetUnits(int from, int to) {
  const long double f = UnitFactor(unitString_, from, to);
  for (int r = 0; r < CellCount(); ++r) Store(r, Value(r) * f);
}

void TFloatColumn::WriteDefinition(TDefinitionWriter& w) const {
  TColumn::WriteDefinition(w);
  w.Bool(topDepth_);
  w.String(kMarker);
  w.String(unitString_);
  w.Real(default_);
}

std::unique_ptr<TColumn> TFloatColumn::CloneFor(TGridTable* table) const {
  auto c = CloneAs<TFloatColumn>(table, unitString_, default_, topDepth_);
  static_cast<TFloatColumn&>(*c).range_ = range_;
  return c;
}

// ---------------------------------------------------------------- TTableColumn

TTableColumn::TTableColumn(TGridTable* table, TGridTableList templates)
    : TColumn(table), templates_(std::move(templates)) {}

TTableColumn::TTableColumn(TGridTable* table, TDefinitionReader& r) : TColumn(table) {
  ReadCommon(r);
  if (r.NextIsString()) {
    std::string marker = r.String();
    if (marker != kMarker) throw ETableError("Unknown nested-table column layout");
  }
  r.BeginList();
  while (!r.EndOfList()) templates_.push_back({r.Int(), true});
}

TTableColumn::~TTableColumn() = default;

void TTableColumn::SetTemplateCount(int count) {
  templates_.resize(static_cast<size_t>(std::max(count, 0)), TIntWrapper{-1, true});
}

TGridTable* TTableColumn::TemplateFor(int row) const {
  int k = 1;
  if (Table() && Table()->ColumnCount() > 0 && Table()->Column(0) != this) {
    if (auto* choice = dynamic_cast<TEnumColumn*>(Table()->Column(0)); choice && row < choice->CellCount()) {
      k = choice->GetInt(row);
    }
  }
  if (k < 1 || k > static_cast<int>(templates_.size())) return nullptr;
  const TIntWrapper& e = templates_[static_cast<size_t>(k - 1)];
  TTableFamily family = Table() ? Table()->Family() : TTableFamily::Plain;
  const TTableScope* scope = Table() ? Table()->Scope().get() : nullptr;
  if (e.IsIdentifier) return scope ? scope->Find(family, e.Value) : TGridTable::Find(family, e.Value);
  const std::vector<TGridTable*> reg = scope ? scope->Tables(family) : TGridTable::Registry(family);
  if (e.Value < 0 || e.Value >= static_cast<int>(reg.size())) return nullptr;
  return reg[static_cast<size_t>(e.Value)];
}

std::unique_ptr<TGridTable> TTableColumn::NewNested(int row) const {
  TGridTable* t = TemplateFor(row);
  if (!t) return nullptr;
  return t->NewFromTemplate(Table(), row + 1);
}

void TTableColumn::Renumber(int from) {
  for (size_t r = static_cast<size_t>(std::max(from, 0)); r < values_.size(); ++r) {
    if (values_[r]) values_[r]->SetNumber(static_cast<int>(r) + 1);
  }
}

void TTableColumn::InsertRows(int at, int count) {
  at = std::clamp(at, 0, CellCount());
  for (int i = 0; i < count; ++i) values_.insert(values_.begin() + at + i, nullptr);
  TColumn::InsertRows(at, count);
  for (int i = 0; i < count; ++i) values_[static_cast<size_t>(at + i)] = NewNested(at + i);
  Renumber(at);
}

void TTableColumn::DeleteRow(int row) {
  CheckRow(row);
  values_.erase(values_.begin() + row);
  TColumn::DeleteRow(row);
  Renumber(row);
}

TGridTable* TTableColumn::GetTable(int row) const {
  CheckRow(row);
  return values_[static_cast<size_t>(row)].get();
}

void TTableColumn::ReplaceTable(int row) {
  CheckRow(row);
  values_[static_cast<size_t>(row)].reset();
  values_[static_cast<size_t>(row)] = NewNested(row);
  NotifyCell(row);
}

bool TTableColumn::IsChanged() const {
  return std::any_of(values_.begin(), values_.end(), [](const auto& t) { return t && t->IsChanged(); });
}

void TTableColumn::HideEditors() {
  for (auto& t : values_) {
    if (t) t->HideEditor();
  }
}

void TTableColumn::ResetChanged() {
  for (auto& t : values_) {
    if (t) t->ResetChanged();
  }
}

void TTableColumn::SetUnits(int, int to) {
  for (auto& t : values_) {
    if (t) t->SetUnits(to);
  }
}

void TTableColumn::WriteDefinition(TDefinitionWriter& w) const {
  TColumn::WriteDefinition(w);
  w.String(kMarker);
  w.BeginList();
  for (const TIntWrapper& e : templates_) w.Int(e.IsIdentifier ? e.Value : -1);
  w.EndList();
}

std::unique_ptr<TColumn> TTableColumn::CloneFor(TGridTable* table) const {
  return CloneAs<TTableColumn>(table, templates_);
}

TColumnContent TTableColumn::SaveCells() const {
  std::vector<TTableContent> tables;
  tables.reserve(values_.size());
  for (const auto& t : values_) {
    TTableContent none;
    none.HasTable = false;
    tables.push_back(t ? t->SaveContent() : none);
  }
  return tables;
}

namespace {

// Whether a nested table has the columns a saved content was taken from.
bool SameColumns(const TGridTable& t, const TTableContent& content) {
  if (t.ColumnCount() != static_cast<int>(content.Columns.size())) return false;
  for (int c = 0; c < t.ColumnCount(); ++c) {
    if (t.Column(c)->SaveCells().index() != content.Columns[static_cast<size_t>(c)].index()) return false;
  }
  return true;
}

}  // namespace

void TTableColumn::RestoreCells(const TColumnContent& content) {
  const auto* tables = std::get_if<std::vector<TTableContent>>(&content);
  if (!tables || tables->size() != values_.size()) throw EInvalidCast();
  for (size_t r = 0; r < values_.size(); ++r) {
    const TTableContent& saved = (*tables)[r];
    if (!values_[r] || !saved.HasTable || !SameColumns(*values_[r], saved)) {
      if (values_[r]) values_[r]->HideEditor();
      values_[r] = saved.HasTable ? NewNested(static_cast<int>(r)) : nullptr;
    }
    if (values_[r] && saved.HasTable) values_[r]->RestoreContent(saved);
  }
}

std::string TTableColumn::ButtonCaption(int row) const {
  TGridTable* t = GetTable(row);
  return std::to_string(row + 1) + ": " + (t ? t->Caption() : std::string());
}

// ---------------------------------------------------------------- TStringColumn

TStringColumn::TStringColumn(TGridTable* table, std::string def, long double widthInches)
    : TValueColumn(table, std::move(def)), width_(widthInches) {}

TStringColumn::TStringColumn(TGridTable* table, TDefinitionReader& r) : TValueColumn(table, {}) {
  ReadCommon(r);
  default_ = r.String();
  width_ = r.Real();
}

void TStringColumn::SetText(int row, std::string_view text) {
  CheckRow(row);
  SetValue(row, std::string(text));
}

void TStringColumn::WriteDefinition(TDefinitionWriter& w) const {
  TColumn::WriteDefinition(w);
  w.String(default_);
  w.Real(width_);
}

std::unique_ptr<TColumn> TStringColumn::CloneFor(TGridTable* table) const {
  return CloneAs<TStringColumn>(table, default_, width_);
}

// ---------------------------------------------------------------- TColumnTypeStorage

TColumnTypeStorage& TColumnTypeStorage::Instance() {
  static TColumnTypeStorage storage;
  return storage;
}

namespace {
template <class C>
std::unique_ptr<TColumn> ReadColumn(TGridTable* table, TDefinitionReader& reader) {
  return std::make_unique<C>(table, reader);
}
}  // namespace

TColumnTypeStorage::TColumnTypeStorage() {
  factories_.emplace_back(TEnumColumn::kTypeId, ReadColumn<TEnumColumn>);
  factories_.emplace_back(TIntColumn::kTypeId, ReadColumn<TIntColumn>);
  factories_.emplace_back(TFloatColumn::kTypeId, ReadColumn<TFloatColumn>);
  factories_.emplace_back(TTableColumn::kTypeId, ReadColumn<TTableColumn>);
  factories_.emplace_back(TStringColumn::kTypeId, ReadColumn<TStringColumn>);
}

const TColumnTypeStorage::Factory* TColumnTypeStorage::Find(int typeId) const {
  for (const auto& [id, f] : factories_) {
    if (id == typeId) return &f;
  }
  return nullptr;
}

}  // namespace ramvex
