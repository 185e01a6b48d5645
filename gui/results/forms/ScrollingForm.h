// The layout of a window whose contents can be taller than the window: the
// study and design windows, which hold settings, tables and graphs at once.
// A window smaller than its contents shows them at their least sizes and
// scrolls, rather than pressing tables to a row or laying one widget over
// another.
#pragma once

#include <utility>
#include <vector>

class QTableView;
class QVBoxLayout;
class QWidget;

namespace ramvex {

// The layout to fill with the window's contents: a scroll area without a
// frame fills `form`, and what goes into the layout is shown in it.
QVBoxLayout* ScrollingContents(QWidget* form);

// The least height at which `table` shows `rows` rows of its row height
// under its header, without scrolling.
int TableHeightForRows(const QTableView& table, int rows);

// Enables and disables a window's controls as a run starts or ends.  A
// control that loses its focus by being disabled hands it to the next one
// down the window, and the scroll area scrolls there, so the view would
// jump: `keep` (Cancel beside Run while a run goes on, Run when it has
// ended) is enabled first and takes the focus instead.
void SetEnabledKeepingView(const std::vector<std::pair<QWidget*, bool>>& states, QWidget* keep);

}  // namespace ramvex
