// Typed input tables.
//
// A grid table is a list of typed columns of equal length (ColumnTypes).
// Cells are reached through TData handles, which stay valid while rows are
// inserted and deleted around them.  A nested-table column holds one whole
// table per row, built from a template table found by its identifier in the
// family's registry.  Tables convert their float cells when the unit system
// changes and tell an attached editor about every change through
// TTableListener.  Chart-previewing tables (TableChart) are the second
// family.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ColumnTypes.h"
#include "TableDefinition.h"

namespace ramvex {

// Receiver of a table's notifications: the open editor of the table.
class TTableListener {
 public:
  virtual ~TTableListener() = default;
  virtual void CellChanged(int column, int row) = 0;
  // Rows added or removed, units switched.
  virtual void StructureChanged() = 0;
  // The table drops its editor: it is hidden or the table is being
  // destroyed.  The editor must not reach the table afterwards.
  virtual void EditorHidden() {}
};

// Plain tables and chart-previewing tables keep separate registries and
// identifier counters.
enum class TTableFamily { Plain = 0, Chart = 1 };

// A set of tables built together, such as one project's tables.  The
// nested-table columns of its members look their templates up among the
// members only, and an identifier is unique within the set, so a second set
// can never take the templates of the first.
class TTableScope {
 public:
  // First member of the family holding the identifier, in the order the
  // members joined; null when none.
  TGridTable* Find(TTableFamily family, int identifier) const;
  const std::vector<TGridTable*>& Tables(TTableFamily family) const;
  // Told of every committed change an editor makes to a member (SetChanged):
  // the main window records it for undo and redraws what shows it.
  std::function<void(const TGridTable&)> Changed;

 private:
  friend class TGridTable;
  std::vector<TGridTable*> tables_[2];
};

class TGridTable {
 public:
  TGridTable() : TGridTable(TTableFamily::Plain) {}
  virtual ~TGridTable();
  TGridTable(const TGridTable&) = delete;
  TGridTable& operator=(const TGridTable&) = delete;

  TTableFamily Family() const { return family_; }
  // First table of the family holding the identifier, in registry order.
  // Every table of the program is in the registry, also those of projects
  // read on another thread: tables without a scope belong to one thread.
  static TGridTable* Find(TTableFamily family, int identifier);
  // The tables of the family now, in the order they were made.
  static std::vector<TGridTable*> Registry(TTableFamily family);

  int Identifier() const { return identifier_; }
  // Takes the identifier; a table that held it gets this table's old one.
  // Within a scope only the scope's members are considered.
  void SetIdentifier(int value);
  // Joins a set of tables (see TTableScope); set it before the identifier.
  // Tables built from this one as a template share its scope.
  void SetScope(std::shared_ptr<TTableScope> scope);
  const std::shared_ptr<TTableScope>& Scope() const { return scope_; }
  // Where a switch to `system` would carry a cell of this table or of a
  // nested one past the largest number: the editor title, row and column.
  // Empty when every cell converts.
  std::string UnitOverflow(int system) const;
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string v) { caption_ = std::move(v); }
  const std::string& Comments() const { return comments_; }
  void SetComments(std::string v) { comments_ = std::move(v); }
  const std::string& TopLeft() const { return topLeft_; }
  void SetTopLeft(std::string v) { topLeft_ = std::move(v); }
  const std::string& HelpPicture() const { return helpPicture_; }
  void SetHelpPicture(std::string v) { helpPicture_ = std::move(v); }
  int MinRows() const { return minRows_; }
  void SetMinRows(int value);
  int MaxRows() const { return maxRows_; }
  void SetMaxRows(int value) { maxRows_ = value; }
  int RowGroup() const { return rowGroup_; }
  void SetRowGroup(int value) { rowGroup_ = value < 1 ? 1 : value; }

  int RowCount() const { return rowCount_; }
  void SetRowCount(int count);
  // Whether the editor may add or insert a group; whether it may delete
  // one.
  bool CanAddRows() const { return rowCount_ != maxRows_; }
  bool CanDeleteRows() const { return rowCount_ - rowGroup_ >= minRows_ && rowCount_ > 0; }
  void AddRows();
  // Inserts a group before the group holding row.
  void InsertRows(int row);
  // Deletes the group holding row.
  void DeleteRows(int row);

  int UnitSystem() const { return units_; }
  // Converts every float cell; a switch that would overflow a cell is
  // refused with EAssignError naming it, and nothing is converted.
  void SetUnits(int system);

  TGridTable* Owner() const { return owner_; }
  int Number() const { return number_; }
  void SetNumber(int number);
  std::string Path() const;
  std::string EditorTitle() const { return caption_ + " " + Path(); }

  // The contents as they are, and putting them back exactly (undo and
  // redo): rows, cells, nested tables and the unit system, without the
  // rules typed values pass through.  The editor is told once.
  TTableContent SaveContent() const;
  void RestoreContent(const TTableContent& content);

  bool IsChanged() const;
  void ResetChanged();
  // An editor committed a change to the table.
  void SetChanged();

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TColumn* Column(int i) const;
  int VisibleColumnCount() const;
  TColumn* VisibleColumn(int i) const;
  TData* Cell(int column, int row) const { return Column(column)->Cell(row); }
  int IndexOf(const TColumn* column) const;
  // Appends a column; it receives the table's current rows.
  TColumn* AddColumn(std::unique_ptr<TColumn> column);
  void ClearColumns();
  template <class C, class... A>
  C* Add(std::vector<std::string> headers, A&&... args) {
    auto c = std::make_unique<C>(this, std::forward<A>(args)...);
    c->SetHeaders(std::move(headers));
    return static_cast<C*>(AddColumn(std::move(c)));
  }

  // Shortcuts to a cell.
  long double Float(int column, int row) const { return Column(column)->GetFloat(row); }
  int Int(int column, int row) const { return Column(column)->GetInt(row); }
  TGridTable* Nested(int column, int row) const { return Column(column)->GetTable(row); }

  // Editor link.  The editor attaches itself when it opens; a table with a
  // listener counts as having an open editor.
  void SetListener(TTableListener* listener) { listener_ = listener; }
  TTableListener* Listener() const { return listener_; }
  bool EditorOpen() const { return listener_ != nullptr; }
  void HideEditor();
  void NotifyCellChanged(int column, int row) const;
  void NotifyStructureChanged() const;

  // Called by a choice column when the value of row changed.
  void ChoiceChanged(const TColumn* column, int row);
  // Brings every nested-table column's template list to the length of the
  // first column's choice list.
  void SyncTemplateCounts();

  // Column definitions (the Col property).
  std::string WriteDefinition() const;
  void ReadDefinition(std::string_view text);
  bool ReadingDefinition() const { return readingDefinition_; }

  // Empty table of the same family and class, owned by owner, with the
  // properties and cloned columns of this one as template.
  virtual std::unique_ptr<TGridTable> NewFromTemplate(TGridTable* owner, int number) const;

 protected:
  virtual void WriteExtraDefinition(TDefinitionWriter&) const {}
  virtual void ReadExtraDefinition(TDefinitionReader&) {}
  explicit TGridTable(TTableFamily family);
  // Makes t, new and empty, a table built from this template: its
  // properties, clones of the columns, the owner's units and MinRows rows.
  void FillFromTemplate(TGridTable& t, TGridTable* owner, int number) const;

 private:
  void CopyPropertiesTo(TGridTable& table) const;

  int identifier_ = 0;
  std::string caption_;
  std::string comments_;
  std::string topLeft_;
  std::string helpPicture_;
  int minRows_ = 1;
  int maxRows_ = 0;
  int rowGroup_ = 1;
  int rowCount_ = 0;
  int units_ = 1;
  int number_ = 0;
  bool changed_ = false;
  bool readingDefinition_ = false;
  TTableFamily family_;
  TGridTable* owner_ = nullptr;
  TTableListener* listener_ = nullptr;
  std::shared_ptr<TTableScope> scope_;
  std::vector<std::unique_ptr<TColumn>> columns_;

  friend class TTableColumn;
};

}  // namespace ramvex

// Every user of the tables sees both families.
#include "TableChart.h"
