// The typed columns of the input tables and their cell handles.
//
// A column holds one cell per row of its table.  The choice, integer, float
// and text kinds store one plain value per cell in a TValueColumn and differ
// only in what a new cell holds, how a value is written and how typed text
// becomes a value; the nested-table kind holds one whole table per row,
// built from a template table found by its identifier.  Both table families
// use these kinds.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "TableDefinition.h"
#include "ValueRanges.h"

namespace ramvex {

class TColumn;
class TGridTable;
struct TTableContent;

// The cells of one column as they are, for undo and redo: plain values by
// their type, or one whole table per row for a nested-table column.
using TColumnContent = std::variant<std::vector<int>, std::vector<long double>, std::vector<std::string>,
                                    std::vector<TTableContent>>;

// A table's contents as they are: its unit system, its rows and each
// column's cells, nested tables included.  HasTable is false for the empty
// slot of a nested-table column whose row has no template.
struct TTableContent {
  bool HasTable = true;
  int Units = 1;
  int Rows = 0;
  std::vector<TColumnContent> Columns;
  bool operator==(const TTableContent&) const = default;
};

// A typed accessor used on a column that does not hold that type.
class EInvalidCast : public std::runtime_error {
 public:
  EInvalidCast() : std::runtime_error("Data of wrong type") {}
};

// Handle of one cell.  Its row is its current position in the column, so it
// stays valid while rows are inserted and deleted around it.
class TData {
 public:
  explicit TData(TColumn* column) : column_(column) {}
  TColumn* Column() const { return column_; }
  int Row() const;
  TGridTable* GetTable() const;
  long double GetFloat() const;
  int GetInt() const;
  std::string GetText() const;
  void SetFloat(long double value) const;
  void SetInt(int value) const;

 private:
  TColumn* column_;
};

// Entry of a template list: an identifier (flag set) or a registry position.
struct TIntWrapper {
  int Value = -1;
  bool IsIdentifier = true;
  bool operator==(const TIntWrapper&) const = default;
};
using TGridTableList = std::vector<TIntWrapper>;

class TColumn {
 public:
  explicit TColumn(TGridTable* table) : table_(table) {}
  virtual ~TColumn() = default;
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  // Key of the column-type registry and first item of a definition.
  virtual int TypeId() const = 0;

  virtual void InsertRows(int at, int count);
  virtual void DeleteRow(int row);
  int HeaderLineCount() const { return static_cast<int>(headers_.size()); }
  virtual std::string HeaderLine(int i) const;
  const std::vector<std::string>& Headers() const { return headers_; }
  void SetHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
  // The header lines as one, without the trailing blanks and commas that
  // lead into the unit.
  std::string Title() const;
  // Where a cell is, for messages: the table's editor title, the row and
  // the column ("Soil Layers, row 2, column "Depth at Bottom of the
  // Layer"").
  std::string CellPlace(int row) const;

  virtual TGridTable* GetTable(int row) const;
  virtual long double GetFloat(int row) const;
  virtual void SetFloat(int row, long double value);
  virtual int GetInt(int row) const;
  virtual void SetInt(int row, int value);
  TGridTable* GetObject(int row) const { return GetTable(row); }
  virtual std::string GetText(int row) const;
  virtual void SetText(int row, std::string_view text);
  virtual bool IsChanged() const { return false; }
  int GroupSize() const;
  virtual void HideEditors() {}
  virtual void ResetChanged() {}
  // Smallest width in pixels: the kind's width, or the widest header line
  // and two blanks when wider; textWidth measures a text in the editor's
  // font.
  virtual int MinWidth(const std::function<int(std::string_view)>& textWidth, double pixelsPerInch) const;
  virtual void SetUnits(int from, int to);
  virtual void WriteDefinition(TDefinitionWriter& writer) const;
  virtual bool UsesControls() const { return false; }
  virtual std::unique_ptr<TColumn> CloneFor(TGridTable* table) const = 0;
  // The cells as they are, and putting them back exactly, for undo and
  // redo: no rule that a typed value passes through applies.  The table has
  // the content's row count when RestoreCells is called.
  virtual TColumnContent SaveCells() const = 0;
  virtual void RestoreCells(const TColumnContent& content) = 0;

  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool GroupWide() const { return groupWide_; }
  void SetGroupWide(bool v) { groupWide_ = v; }
  TGridTable* Table() const { return table_; }
  int CellCount() const { return static_cast<int>(cells_.size()); }
  TData* Cell(int row) const;
  int RowOf(const TData* cell) const;
  // Position of this column in its table, -1 without one.
  int Index() const;

 protected:
  // Width of the kind, in inches.
  virtual long double MinWidthInches() const { return 0; }
  // Rows written by a value set at row: the row's group, or the row alone.
  std::pair<int, int> WriteRange(int row) const;
  void CheckRow(int row) const;
  void NotifyCell(int row) const;
  // A new column of kind K for table with this one's common fields; args
  // are the kind's own definition fields.
  template <class K, class... A>
  std::unique_ptr<TColumn> CloneAs(TGridTable* table, A&&... args) const {
    auto c = std::make_unique<K>(table, std::forward<A>(args)...);
    CopyCommonTo(*c);
    return c;
  }
  void CopyCommonTo(TColumn& other) const;
  // Common fields of a definition, after the type id.
  void ReadCommon(TDefinitionReader& reader);

 private:
  TGridTable* table_;
  std::vector<std::string> headers_;
  bool visible_ = true;
  bool groupWide_ = false;
  std::vector<std::unique_ptr<TData>> cells_;
};

// A column of one plain value per cell: int for the choice and integer
// kinds, long double for the float kind, std::string for the text kind.
// The typed accessors of the value's type work; the others fail with
// EInvalidCast.  A kind that takes typed text overrides SetText.
template <class T>
class TValueColumn : public TColumn {
 public:
  const T& Default() const { return default_; }
  const T& Value(int row) const;
  void InsertRows(int at, int count) override;
  void DeleteRow(int row) override;
  int GetInt(int row) const override;
  void SetInt(int row, int value) override;
  long double GetFloat(int row) const override;
  void SetFloat(int row, long double value) override;
  std::string GetText(int row) const override;
  TColumnContent SaveCells() const override { return values_; }
  void RestoreCells(const TColumnContent& content) override;

 protected:
  TValueColumn(TGridTable* table, T def) : TColumn(table), default_(std::move(def)) {}
  // What a cell inserted at row holds.
  virtual T NewValue(int row) const;
  // Writes a checked row: by default the value goes to every row a write at
  // row reaches.
  virtual void SetValue(int row, const T& value);
  // Stores one cell and tells the editor; no other rule applies.
  void Store(int row, const T& value);
  // The stored value itself, for a rule that moves values without telling
  // the editor.
  T& Slot(int row) { return values_[static_cast<size_t>(row)]; }

  T default_;

 private:
  std::vector<T> values_;
};

extern template class TValueColumn<int>;
extern template class TValueColumn<long double>;
extern template class TValueColumn<std::string>;

class TEnumColumn : public TValueColumn<int> {
 public:
  static constexpr int kTypeId = 0;
  TEnumColumn(TGridTable* table, std::vector<std::string> choices = {});
  TEnumColumn(TGridTable* table, TDefinitionReader& reader);
  int TypeId() const override { return kTypeId; }
  const std::vector<std::string>& Choices() const { return choices_; }
  void SetChoices(std::vector<std::string> choices);
  void WriteDefinition(TDefinitionWriter& writer) const override;
  bool UsesControls() const override { return true; }
  std::unique_ptr<TColumn> CloneFor(TGridTable* table) const override;

 protected:
  long double MinWidthInches() const override { return 1.5L; }
  // Only a change is stored, and it replaces the nested tables of the rows.
  void SetValue(int row, const int& value) override;

 private:
  std::vector<std::string> choices_;
};

class TIntColumn : public TValueColumn<int> {
 public:
  static constexpr int kTypeId = 1;
  TIntColumn(TGridTable* table, int def = 0, int min = -2147483647 - 1, int max = 2147483647);
  TIntColumn(TGridTable* table, TDefinitionReader& reader);
  int TypeId() const override { return kTypeId; }
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  // Whole numbers from Minimum to Maximum.
  TValueRange Range() const;
  void SetText(int row, std::string_view text) override;
  void WriteDefinition(TDefinitionWriter& writer) const override;
  std::unique_ptr<TColumn> CloneFor(TGridTable* table) const override;

 protected:
  long double MinWidthInches() const override { return 0.5L; }

 private:
  int min_;
  int max_;
};

class TFloatColumn : public TValueColumn<long double> {
 public:
  static constexpr int kTypeId = 2;
  static constexpr char kMarker[] = "FLOATCOLUMN2";
  TFloatColumn(TGridTable* table, std::string unitString = {}, long double def = 0, bool topDepth = false);
  TFloatColumn(TGridTable* table, TDefinitionReader& reader);
  int TypeId() const override { return kTypeId; }
  const std::string& UnitString() const { return unitString_; }
  bool TopDepth() const { return topDepth_; }
  // What a user may enter; any finite number that fits the data file by
  // default.  Values the project reads or converts are not held to it: the
  // checks before a run name those.
  const TValueRange& Range() const { return range_; }
  TFloatColumn* SetRange(const TValueRange& range) {
    range_ = range;
    return this;
  }
  // The unit as the column shows it in the table's unit system; empty
  // without one.
  std::string UnitText() const;
  void InsertRows(int at, int count) override;
  void DeleteRow(int row) override;
  std::string HeaderLine(int i) const override;
  void SetText(int row, std::string_view text) override;
  void SetUnits(int from, int to) override;
  void WriteDefinition(TDefinitionWriter& writer) const override;
  std::unique_ptr<TColumn> CloneFor(TGridTable* table) const override;

 protected:
  long double MinWidthInches() const override { return 0.5L; }
  // A top-depth column and the float column after it keep paired depths
  // continuous: a new top is the bottom of the row above, a new bottom the
  // top of the row below.
  long double NewValue(int row) const override;
  void SetValue(int row, const long double& value) override;

 private:
  TFloatColumn* NeighbourFloat(int offset) const;

  bool topDepth_;
  std::string unitString_;
  TValueRange range_;
};

class TTableColumn : public TColumn {
 public:
  static constexpr int kTypeId = 3;
  static constexpr char kMarker[] = "FLEXCOLUMN2";
  TTableColumn(TGridTable* table, TGridTableList templates = {});
  TTableColumn(TGridTable* table, TDefinitionReader& reader);
  ~TTableColumn() override;
  int TypeId() const override { return kTypeId; }
  const TGridTableList& Templates() const { return templates_; }
  void SetTemplateCount(int count);
  // Template of a row, from the table's first column; null when none.
  TGridTable* TemplateFor(int row) const;
  void InsertRows(int at, int count) override;
  void DeleteRow(int row) override;
  TGridTable* GetTable(int row) const override;
  // Discards the nested table of row and builds a new one from the row's
  // template.
  void ReplaceTable(int row);
  bool IsChanged() const override;
  void HideEditors() override;
  void ResetChanged() override;
  void SetUnits(int from, int to) override;
  void WriteDefinition(TDefinitionWriter& writer) const override;
  bool UsesControls() const override { return true; }
  std::unique_ptr<TColumn> CloneFor(TGridTable* table) const override;
  // Text of a row's button.
  std::string ButtonCaption(int row) const;
  TColumnContent SaveCells() const override;
  // A row's nested table is kept, and its open editor with it, when it has
  // the saved table's columns; otherwise it is built anew from the row's
  // template (the row's choice changed) before its cells are put back.
  void RestoreCells(const TColumnContent& content) override;

 protected:
  long double MinWidthInches() const override { return 2.0L; }

 private:
  std::unique_ptr<TGridTable> NewNested(int row) const;
  void Renumber(int from);

  TGridTableList templates_;
  std::vector<std::unique_ptr<TGridTable>> values_;
};

class TStringColumn : public TValueColumn<std::string> {
 public:
  static constexpr int kTypeId = 4;
  TStringColumn(TGridTable* table, std::string def = {}, long double widthInches = 1);
  TStringColumn(TGridTable* table, TDefinitionReader& reader);
  int TypeId() const override { return kTypeId; }
  long double WidthInches() const { return width_; }
  void SetText(int row, std::string_view text) override;
  void WriteDefinition(TDefinitionWriter& writer) const override;
  std::unique_ptr<TColumn> CloneFor(TGridTable* table) const override;

 protected:
  long double MinWidthInches() const override { return width_; }

 private:
  long double width_;
};

// Column-type registry: type id to column factory.
class TColumnTypeStorage {
 public:
  using Factory = std::function<std::unique_ptr<TColumn>(TGridTable*, TDefinitionReader&)>;
  static TColumnTypeStorage& Instance();
  // Null for an unknown id.
  const Factory* Find(int typeId) const;
  int Count() const { return static_cast<int>(factories_.size()); }

 private:
  TColumnTypeStorage();
  std::vector<std::pair<int, Factory>> factories_;
};

}  // namespace ramvex
