// Undo and redo for every change to a project.
//
// After each committed change the history records the project's state as a
// whole: its settings, the contents of every table (nested tables
// included) and, for a staged project, the text of every other stage's
// file.  Undo and Redo put a recorded state back exactly, so that a project
// undone to where it was opened writes the same bytes.  The label of each
// step is worked out from what differs between two states ("Soil Layers:
// Depth, row 2"), so no command has to describe its own change.
//
// The history also knows which state was last saved: the project is
// modified when the state shown is another one, however it got there.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProgramData.h"

namespace ramvex {

struct TProjectSnapshot {
  // The settings; file names and the links to the program are not part of
  // a state and are never put back.
  TProgramData Values;
  // Every table of the project, in TProjectTables::All() order.
  std::vector<TTableContent> Tables;
  // A staged project's other stages: stage number to its file's text.
  std::map<int, std::string> StageTexts;
  // The text of the project's data kept outside the data file (see
  // TProjectAttachment); empty without one.
  std::string Attachment;
};

// Project data that the program keeps beside the data file in a file of its
// own (the design criteria and the wall's section).  Its text is part of
// every state, so that one step can change a table and that data together
// and undo puts both back.  The text must hold the data exactly.
struct TProjectAttachment {
  std::function<std::string()> Save;
  std::function<void(const std::string&)> Restore;
  // The words of a step that changed it, from the texts before and after.
  std::function<std::string(const std::string& before, const std::string& after)> Describe;
};

// The project's state as it is now.
TProjectSnapshot TakeSnapshot(const TProgramData& project, const TProjectAttachment* attachment = nullptr);
// Puts a state back: settings, tables, the other stages' files and the
// attachment.
void RestoreSnapshot(TProgramData& project, const TProjectSnapshot& snapshot,
                     const TProjectAttachment* attachment = nullptr);
// Whether two states hold the same project.
bool SameProject(const TProgramData& project, const TProjectSnapshot& a, const TProjectSnapshot& b);
// What changed from one state to the next, in words: the first setting,
// attachment or table that differs ("Wall properties: increment length",
// "Soil Layers: Depth, row 2", "Tiebacks: rows added").
std::string DescribeChange(const TProgramData& project, const TProjectSnapshot& before,
                           const TProjectSnapshot& after, const TProjectAttachment* attachment = nullptr);

class TProjectHistory {
 public:
  explicit TProjectHistory(TProgramData& project, size_t limit = 500);

  // Makes the attachment part of every state; the history starts anew.
  void SetAttachment(TProjectAttachment attachment);

  // A new start: the project as it is now, saved (New, Open).
  void Reset();
  // After a committed change: records the project as it is now.  Returns
  // false, recording nothing, when the project did not change.
  bool Record();
  // After an operation that changes how the project is held but not the
  // project (a stage switch): the current state is taken anew.
  void Refresh();
  // After a save: the state shown is the saved one.
  void MarkSaved();

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < states_.size(); }
  // "Undo Soil Layers: Depth, row 2"; "Undo" when there is nothing to undo.
  std::string UndoText() const;
  std::string RedoText() const;
  void Undo();
  void Redo();

  // The state shown is not the saved one.
  bool Modified() const { return !saved_ || *saved_ != current_; }
  size_t Size() const { return states_.size(); }

 private:
  struct TStep {
    TProjectSnapshot State;
    // What changed from the state before to this one.
    std::string Label;
  };
  TProgramData& project_;
  std::optional<TProjectAttachment> attachment_;
  size_t limit_;
  std::vector<TStep> states_;
  size_t current_ = 0;
  std::optional<size_t> saved_;

  const TProjectAttachment* Attachment() const { return attachment_ ? &*attachment_ : nullptr; }
};

}  // namespace ramvex
