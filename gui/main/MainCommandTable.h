// The main window's menus and commands as tables: one row per menu and one
// row per command, read by the code that builds the actions, the menu bar
// and the tool bar.  Enabled, checked and visible states are not here; they
// come from the command rules (MainCommands) alone.
#pragma once

#include "MainCommands.h"

class QMenu;

namespace ramvex {

class TMainForm;

// The menus, in the order of the menu bar; a submenu follows its parent.
enum class TMenu {
  None,
  File, Edit, Data, SoilLayerData, DistributedPressure, Options, Units, EarthPressure, Stage, Computation, Graphics,
  Window, Show3D, Help,
  Count
};
constexpr int kMenuCount = static_cast<int>(TMenu::Count);

struct TMenuRow {
  TMenu Menu = TMenu::None;
  // With "&" before the access key.
  const char* Title = "";
  // None: the menu sits in the menu bar.  A submenu takes its place in its
  // parent where the first of its commands would stand.
  TMenu Parent = TMenu::None;
  bool SeparatorBefore = false;
  // The command whose state the menu's own entry follows; Count for none.
  TCommand Command = TCommand::Count;
  // What the window does when the menu opens; null for nothing.
  void (*Opening)(TMainForm& form, QMenu& menu) = nullptr;
};

struct TCommandRow {
  TCommand Command = TCommand::Count;
  // Object name of the action.
  const char* Name = "";
  // None: a tool button without a menu item.
  TMenu Menu = TMenu::None;
  // A separator stands before the item in its menu.
  bool SeparatorBefore = false;
  // With "&" before the access key.
  const char* Text = "";
  const char* Shortcut = "";
  // Tool tip and status text of a tool button.
  const char* Hint = "";
  // Position on the tool bar: 0 none; buttons of one group stand together
  // in the order of the rows, groups in ascending order with a separator
  // between them.
  int ToolGroup = 0;
  bool Checkable = false;
  // Actions sharing a number other than 0 are exclusive: checking one
  // unchecks the others.
  int Group = 0;
  void (*Run)(TMainForm& form) = nullptr;
  // The active child window takes over an entry still being edited before
  // the command runs, and the command states are brought up to date after.
  bool CommitFirst = true;
};

}  // namespace ramvex
