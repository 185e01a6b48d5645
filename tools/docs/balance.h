// Force and moment balance of the bundled examples.  Every force on the
// wall is recomputed from what the run wrote, independently of the
// engine's own net reaction: the earth-pressure loads from the pressure
// table, the soil resistance from the p-y curves at the final deflections,
// the tieback forces from the report.  A wall in equilibrium has them sum
// to zero, as horizontal forces and as moments about the toe.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace ramvex::docs {

// The forces on one analysed wall (one problem of a run), in the run's
// units (lb and lb-in, or kN and kN-m).
struct TWallBalance {
  QString Problem;
  bool Si = false;
  double EarthForce = 0, SoilForce = 0, TiebackForce = 0;
  double EarthMoment = 0, SoilMoment = 0, TiebackMoment = 0;  // about the toe
  double ForceResidual() const { return EarthForce + SoilForce + TiebackForce; }
  double MomentResidual() const { return EarthMoment + SoilMoment + TiebackMoment; }
};

// The balance of every problem of a run from its report (.rv5o) and plot
// data (.rv5p); false with *error set when they cannot be read or hold a
// case the balance does not cover.
bool ComputeBalance(const QString& report, const QString& plot, std::vector<TWallBalance>* walls, QString* error);

// Analyses each example with the runner and writes the balance table;
// returns the number of walls out of balance, or -1 when an example cannot
// be analysed or read.
int WriteBalance(const QString& runner, const QString& work, const QStringList& examples, QTextStream& s);

}  // namespace ramvex::docs
