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
//
// Parts of a project that the program keeps beside the project object (the
// design criteria) join the state as texts through TProjectPart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProgramData.h"

namespace ramvex {

// A part of the project held outside the project object: its state as a
// short text, taken after every change and put back by undo and redo.
struct TProjectPart {
  // The words of an undo step that changed only this part.
  std::string Name;
  std::function<std::string()> Take;
  std::function<void(const std::string&)> Put;
  // Optional: finer words for a change from one text to another.
  std::function<std::string(const std::string& before, const std::string& after)> Describe;
};

struct TProjectSnapshot {
  // The settings; file names and the links to the program are not part of
  // a state and are never put back.
  TProgramData Values;
  // Every table of the project, in TProjectTables::All() order.
  std::vector<TTableContent> Tables;
  // A staged project's other stages: stage number to its file's text.
  std::map<int, std::string> StageTexts;
  // The texts of the parts beside the project object, in their order.
  std::vector<std::string> Parts;
};

// The project's state as it is now.
TProjectSnapshot TakeSnapshot(const TProgramData& project, const std::vector<TProjectPart>& parts = {});
// Puts a state back: settings, tables, the other stages' files and each
// part whose text differs from its text now.
void RestoreSnapshot(TProgramData& project, const TProjectSnapshot& snapshot,
                     const std::vector<TProjectPart>& parts = {});
// Whether two states hold the same project, its parts included.
bool SameProject(const TProgramData& project, const TProjectSnapshot& a, const TProjectSnapshot& b);
// Whether they hold the same project object: the settings, the tables and
// the stages, whatever the parts beside it.
bool SameProjectObject(const TProjectSnapshot& a, const TProjectSnapshot& b);
// What changed from one state to the next, in words: the first setting or
// table that differs ("Wall properties: increment length", "Soil Layers:
// Depth, row 2", "Tiebacks: rows added"), else the first part.
std::string DescribeChange(const TProgramData& project, const TProjectSnapshot& before,
                           const TProjectSnapshot& after, const std::vector<TProjectPart>& parts = {});

class TProjectHistory {
 public:
  explicit TProjectHistory(TProgramData& project, size_t limit = 500, std::vector<TProjectPart> parts = {});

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

  // Names the project object's state shown: it stays while only the parts
  // change, and comes back when undo or redo returns to a state, so that
  // what was worked out of the project (a run's results) can tell whether
  // it still belongs to it.
  std::uint64_t ProjectId() const { return states_[current_].Id; }
  // The last Record, Undo or Redo changed only the parts: the project
  // object, and so its analysis, is as it was.
  bool OnlyPartsChanged() const { return onlyParts_; }

 private:
  struct TStep {
    TProjectSnapshot State;
    // What changed from the state before to this one.
    std::string Label;
    std::uint64_t Id = 0;
  };
  // Moves to the state at index, telling whether only the parts differ.
  void MoveTo(size_t index);

  TProgramData& project_;
  size_t limit_;
  std::vector<TProjectPart> parts_;
  std::uint64_t lastId_ = 0;
  bool onlyParts_ = false;
  std::vector<TStep> states_;
  size_t current_ = 0;
  std::optional<size_t> saved_;
};

}  // namespace ramvex
