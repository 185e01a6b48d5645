#include "limit_equilibrium.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ReportOutcome.h"
#include "docs_text.h"

namespace ramvex::docs {
namespace {

// ---------------------------------------------------------------------------
// The walls, in US units (in, lb), per b = 12 in (one foot) of wall.

constexpr double kGamma = 110.0 / 1728.0;  // dry sand, 110 pcf, in lb/in^3
constexpr double kPhi = 30.0;              // friction angle, degrees
constexpr double kKa = 1.0 / 3.0;          // Rankine: (1 - sin phi) / (1 + sin phi)
constexpr double kKp = 3.0;                // its inverse
constexpr double kWidth = 12.0;            // b, the width loaded and resisting (WA)
constexpr double kFreeHeight = 120.0;      // H, the excavation depth
constexpr double kEI = 5.336e9;            // steel sheet pile, I = 184 in^4 per foot
// One-inch increments keep both walls within the 300 increments of a run
// and resolve the embedment to 1 % of the cantilever's and 2 % of the
// anchored wall's.
constexpr double kIncrement = 1.0;
constexpr int kMaxIncrements = 300;
// The p-y curves are rigid-plastic but for a small elastic range y1, which
// the iteration needs to find a pivot; the last points lie so far out that
// no deflection leaves a curve before the run stops at the allowable
// deflection, which is large so that a wall just above collapse, deflecting
// far, is still reported as standing.
constexpr double kElasticRange = 0.01;
constexpr double kFarDeflection = 1000.0;
constexpr double kMaxDeflection = 20.0;
constexpr double kClosure = 1e-4;
// The anchor: a short, thick horizontal rod, one per foot, unstressed, so
// stiff that the wall turns about it as about a fixed support (free earth
// support).  Lengths of a tieback row are in feet.
constexpr double kAnchorDepthFt = 2.0;
constexpr double kRodArea = 10.0;  // in^2
constexpr double kRodModulus = 29e6;
constexpr double kUnbondedFt = 1.0;
constexpr double kSpacingFt = 1.0;

// Lateral pressures times b, per inch of depth: line loads grow as rate * depth.
constexpr double kActive = kKa * kGamma * kWidth;
constexpr double kPassive = kKp * kGamma * kWidth;

double AnchorDepth() { return 12.0 * kAnchorDepthFt; }
double AnchorStiffness() { return kRodModulus * kRodArea / (12.0 * kUnbondedFt) * kWidth / (12.0 * kSpacingFt); }
int ExcavationStation() { return static_cast<int>(std::lround(kFreeHeight / kIncrement)); }

// ---------------------------------------------------------------------------
// Limit equilibrium.  Pressures are line loads, positive toward the
// excavation; depths z are from the top of the wall.

struct TResultant {
  double Force = 0;
  double Moment = 0;  // about the top of the wall, force times depth
};

TResultant operator+(const TResultant& a, const TResultant& b) { return {a.Force + b.Force, a.Moment + b.Moment}; }

// The resultant of the line load c0 + c1 z over z1 <= z <= z2.
TResultant Linear(double c0, double c1, double z1, double z2) {
  return {c0 * (z2 - z1) + c1 * (z2 * z2 - z1 * z1) / 2,
          c0 * (z2 * z2 - z1 * z1) / 2 + c1 * (z2 * z2 * z2 - z1 * z1 * z1) / 3};
}

// The discrete wall of the program takes the earth-pressure load of its toe
// station over a whole increment, while its soil resistance there acts over
// half a one: an extra point load of h/2 times the toe pressure.  With
// `toeIncrement` = h the equations count it, with 0 they are the textbook's.
TResultant ToeLoad(double length, double toeIncrement) {
  const double p = 0.5 * toeIncrement * kActive * length;
  return {p, p * length};
}

// A root of f between lo and hi by bisection; *ok is set false when f does
// not change sign there.
template <class F>
double Bisect(F f, double lo, double hi, bool* ok) {
  const bool lowNegative = f(lo) < 0;
  if (lowNegative == (f(hi) < 0)) {
    *ok = false;
    return lo;
  }
  for (int i = 0; i < 200 && hi - lo > 1e-13 * std::fabs(hi); ++i) {
    const double mid = 0.5 * (lo + hi);
    if ((f(mid) < 0) == lowNegative)
      lo = mid;
    else
      hi = mid;
  }
  return 0.5 * (lo + hi);
}

// Cantilever, Blum's method with the full net pressures: the wall turns
// about a pivot at depth z0 below the excavation.  Above the pivot the
// backfill is active over H + z0 and the front passive over z0; below it
// the backfill is passive and the front active, down to the toe at D.
TResultant CantileverPressures(double d, double z0, double toeIncrement) {
  const double h = kFreeHeight, pivot = h + z0, toe = h + d;
  return Linear(0, kActive, 0, pivot) + Linear(kPassive * h, -kPassive, h, pivot) + Linear(0, kPassive, pivot, toe) +
         Linear(kActive * h, -kActive, pivot, toe) + ToeLoad(toe, toeIncrement);
}

struct TCantilever {
  double Embedment = 0, Pivot = 0, MomentDepth = 0, Moment = 0;
};

bool SolveCantilever(double toeIncrement, TCantilever* c) {
  bool ok = true;
  // For an embedment D the sum of forces fixes the pivot: it falls as z0
  // grows, since the pressure jumps from passive on the front to passive on
  // the back there.
  const auto pivot = [&](double d) {
    return Bisect([&](double z0) { return CantileverPressures(d, z0, toeIncrement).Force; }, 0, d, &ok);
  };
  // The sum of moments then fixes D.  A pivot exists once the front passive
  // over the whole embedment outweighs the active, from
  // D = H sqrt(Ka) / (sqrt(Kp) - sqrt(Ka)) on; a little deeper, to clear
  // the toe load.
  const double first = 1.05 * kFreeHeight * std::sqrt(kKa) / (std::sqrt(kKp) - std::sqrt(kKa));
  c->Embedment = Bisect([&](double d) { return CantileverPressures(d, pivot(d), toeIncrement).Moment; }, first,
                        10 * kFreeHeight, &ok);
  c->Pivot = pivot(c->Embedment);
  // Largest moment where the shear vanishes between the excavation and the
  // pivot: Ka z^2 = Kp (z - H)^2.
  const double z = kFreeHeight / (1 - std::sqrt(kKa / kKp));
  c->MomentDepth = z;
  c->Moment = kActive * z * z * z / 6 - kPassive * std::pow(z - kFreeHeight, 3) / 6;
  return ok && z > kFreeHeight && z < kFreeHeight + c->Pivot;
}

// Anchored wall, free earth support: it turns about the anchor; the
// backfill is active over H + D, the front passive over D.
TResultant AnchoredPressures(double d, double toeIncrement) {
  const double toe = kFreeHeight + d;
  return Linear(0, kActive, 0, toe) + Linear(kPassive * kFreeHeight, -kPassive, kFreeHeight, toe) +
         ToeLoad(toe, toeIncrement);
}

struct TAnchored {
  double Embedment = 0, AnchorForce = 0, MomentDepth = 0, Moment = 0;
};

bool SolveAnchored(double toeIncrement, TAnchored* a) {
  bool ok = true;
  const double anchor = AnchorDepth();
  const auto aboutAnchor = [&](double d) {
    const TResultant r = AnchoredPressures(d, toeIncrement);
    return r.Moment - anchor * r.Force;
  };
  a->Embedment = Bisect(aboutAnchor, 1e-6, 10 * kFreeHeight, &ok);
  // The anchor carries the rest of the active thrust: T = Pa - Pp.
  a->AnchorForce = AnchoredPressures(a->Embedment, toeIncrement).Force;
  // Zero shear below the anchor and above the excavation: T = Ka gamma b z^2 / 2.
  const double z = std::sqrt(2 * a->AnchorForce / kActive);
  a->MomentDepth = z;
  a->Moment = a->AnchorForce * (z - anchor) - kActive * z * z * z / 6;
  return ok && a->AnchorForce > 0 && z > anchor && z < kFreeHeight;
}

// ---------------------------------------------------------------------------
// The program's walls.

// Number text of a data file; -0 is written as 0.
QString Value(double v) { return Num(v + 0.0, 10); }

// One p-y curve at station j below the excavation, depth s = j h - H there.
// Toward the excavation (y > 0) the front passive resists; toward the
// backfill (y < 0) the backfill's passive, less the active it already puts
// on the wall through the load table, less the front's active.
QString Curve(int station) {
  const double s = station * kIncrement - kFreeHeight;
  const double front = -kPassive * s;
  const double back = (kPassive - kActive) * (kFreeHeight + s) - kActive * s;
  const double y[] = {-kFarDeflection, -kElasticRange, 0, kElasticRange, kFarDeflection};
  const double p[] = {back, back, 0, front, front};
  QString text = QString("%1\t5\t1\t1\n").arg(station);
  for (int k = 0; k < 5; ++k) text += Value(y[k]) + "\t" + Value(p[k]) + "\n";
  return text;
}

// The data file of a wall of n increments.  Curves at the excavation
// station and at the toe suffice: every curve has the same deflections and
// ultimate values linear in depth, so the program's linear interpolation
// between them gives each station its own curve.  `curveStep` > 0 adds a
// curve at every curveStep-th station, to show that.
QString WallData(const QString& title, int n, bool anchored, int curveStep) {
  std::vector<int> stations;
  for (int j = ExcavationStation(); j<n; j += curveStep> 0 ? curveStep : n) stations.push_back(j);
  stations.push_back(n);
  const double length = n * kIncrement;
  QString text = title + "\n";
  text += QString("1\t0\t1\t0\t1\t1\t%1\t0\t0\t%2\n").arg(stations.size()).arg(anchored ? 1 : 0);
  text += QString("%1\t%2\t%3\t%4\t%5\t%6\n")
              .arg(n)
              .arg(Value(kIncrement), Value(kMaxDeflection), Value(kClosure), Value(kFreeHeight), Value(kWidth));
  text += QString("0\t%1\t1\t%2\n").arg(n).arg(Value(kEI));
  text += "0\n0\n";
  if (anchored)
    text += QString("%1\t%2\t%3\t%4\t0\t%5\t0\n")
                .arg(Value(kAnchorDepthFt), Value(kRodArea), Value(kRodModulus), Value(kUnbondedFt), Value(kSpacingFt));
  // The active pressure from the top to the toe; it is zero at the top,
  // where station 0 takes no load.
  text += QString("2\n0\t0\n%1\t%2\n").arg(Value(length), Value(kActive * length));
  for (int j : stations) text += Curve(j);
  text += "0\n";
  return text;
}

struct TRun {
  bool Read = false;  // ran and was read; false for a failed run or an error stop
  bool Closed = false;
  TReportProblem Problem;
  std::vector<TNodeResult> Nodes;
};

TRun Analyse(const QString& runner, const QString& work, const QString& name, const QString& data) {
  TRun run;
  const int status = RunCase(runner, work, name, data, {"--csv"}, true);
  if (status != 0 && status != 1) return run;
  const QDir folder(CaseFolder(work, name));
  const TReportOutcome report = ReadReport(folder.filePath(name + ".rv5o").toStdString());
  if (!report.Read || report.Problems.size() != 1) return run;
  const TOutcome outcome = report.Problems.front().Outcome();
  // An error stop is a fault of the data, not a wall that fell.
  if (outcome == TOutcome::ErrorStop) return run;
  run.Closed = outcome == TOutcome::Closed && report.AllClosed();
  if (run.Closed != (status == 0)) return run;
  if (run.Closed && !ReadResultsCsv(folder.filePath(name + "-results.csv"), &run.Nodes)) return run;
  run.Problem = report.Problems.front();
  run.Read = true;
  return run;
}

// The shortest wall that stands: bisection on the number of increments
// between one increment of embedment (a wall that falls) and the longest
// wall a run takes (one that stands).  The soil is perfectly plastic, so a
// wall stands from the collapse embedment on and falls below it.
struct TShortest {
  int Increments = 0;
  int Runs = 0;
  TRun Stands, Falls;  // at Increments and at Increments - 1
};

bool FindShortest(const QString& runner, const QString& work, const QString& base, const QString& title, bool anchored,
                  TShortest* out) {
  const auto analyse = [&](int n) {
    ++out->Runs;
    return Analyse(runner, work, QString("%1_%2").arg(base).arg(n), WallData(title, n, anchored, 0));
  };
  int low = ExcavationStation() + 1, high = kMaxIncrements;
  out->Falls = analyse(low);
  out->Stands = analyse(high);
  if (!out->Falls.Read || out->Falls.Closed || !out->Stands.Read || !out->Stands.Closed) return false;
  while (high - low > 1) {
    const int mid = (low + high) / 2;
    TRun r = analyse(mid);
    if (!r.Read) return false;
    if (r.Closed) {
      high = mid;
      out->Stands = std::move(r);
    } else {
      low = mid;
      out->Falls = std::move(r);
    }
  }
  out->Increments = high;
  return true;
}

double LargestMoment(const std::vector<TNodeResult>& nodes) {
  return std::fabs(Largest(nodes, &TNodeResult::Moment).Moment);
}

double LargestMomentDepth(const std::vector<TNodeResult>& nodes) { return Largest(nodes, &TNodeResult::Moment).Depth; }

double LargestDeflection(const std::vector<TNodeResult>& nodes) {
  return std::fabs(Largest(nodes, &TNodeResult::Deflection).Deflection);
}

// Depth below the excavation where the deflection first turns from toward
// the excavation to toward the backfill; -1 when it does not.
double ZeroDeflectionDepth(const std::vector<TNodeResult>& nodes) {
  for (size_t k = 0; k + 1 < nodes.size(); ++k) {
    const TNodeResult &a = nodes[k], &b = nodes[k + 1];
    if (a.Depth < kFreeHeight || a.Deflection <= 0 || b.Deflection > 0) continue;
    return a.Depth + (b.Depth - a.Depth) * a.Deflection / (a.Deflection - b.Deflection) - kFreeHeight;
  }
  return -1;
}

bool DeflectionAt(const std::vector<TNodeResult>& nodes, double depth, double* y) {
  for (const TNodeResult& n : nodes)
    if (std::fabs(n.Depth - depth) < 1e-3 * kIncrement) {
      *y = n.Deflection;
      return true;
    }
  return false;
}

// The same wall with a curve at every fifth station: the change of its
// largest moment, and of its deflections as a share of the largest.
bool CurveCheck(const QString& runner, const QString& work, const QString& name, const QString& title, bool anchored,
                const TShortest& wall, int* curves, double* momentChange, double* deflectionChange) {
  const int step = 5;
  const QString data = WallData(title, wall.Increments, anchored, step);
  const TRun r = Analyse(runner, work, name, data);
  if (!r.Read || !r.Closed || r.Nodes.size() != wall.Stands.Nodes.size()) return false;
  *curves = 0;
  for (int j = ExcavationStation(); j < wall.Increments; j += step) ++*curves;
  ++*curves;
  const double m = LargestMoment(wall.Stands.Nodes);
  *momentChange = std::fabs(LargestMoment(r.Nodes) - m) / m;
  double dy = 0;
  for (size_t k = 0; k < r.Nodes.size(); ++k)
    dy = std::max(dy, std::fabs(r.Nodes[k].Deflection - wall.Stands.Nodes[k].Deflection));
  *deflectionChange = dy / LargestDeflection(wall.Stands.Nodes);
  return true;
}

// The first embedment of a whole number of increments at or below depth d.
double NextIncrement(double d) { return std::ceil((kFreeHeight + d) / kIncrement - 1e-9) * kIncrement - kFreeHeight; }

struct TRow {
  QString Quantity, Formula;
  double Reference = 0, Program = 0, Tolerance = 0;
};

}  // namespace

int WriteLimitEquilibrium(const QString& runner, const QString& work, QTextStream& s) {
  TCantilever cantilever, cantileverToe;
  TAnchored anchored, anchoredToe;
  if (!SolveCantilever(0, &cantilever) || !SolveCantilever(kIncrement, &cantileverToe) ||
      !SolveAnchored(0, &anchored) || !SolveAnchored(kIncrement, &anchoredToe)) {
    std::fprintf(stderr, "limit equilibrium: the equilibrium equations have no solution\n");
    return -1;
  }

  const QString cantileverTitle = "Cantilever sheet-pile wall in sand at limit equilibrium";
  const QString anchoredTitle = "Anchored sheet-pile wall in sand at limit equilibrium";
  TShortest cantileverWall, anchoredWall;
  if (!FindShortest(runner, work, "limit_cantilever", cantileverTitle, false, &cantileverWall) ||
      !FindShortest(runner, work, "limit_anchored", anchoredTitle, true, &anchoredWall)) {
    std::fprintf(stderr, "limit equilibrium: an analysis of the walls cannot be run or read\n");
    return -1;
  }
  int cantileverCurves = 0, anchoredCurves = 0;
  double cantileverMomentChange = 0, cantileverDeflectionChange = 0, anchoredMomentChange = 0,
         anchoredDeflectionChange = 0, anchorMove = 0;
  const double pivot = ZeroDeflectionDepth(cantileverWall.Stands.Nodes);
  if (anchoredWall.Stands.Problem.Tiebacks.size() != 1 || pivot < 0 ||
      !DeflectionAt(anchoredWall.Stands.Nodes, AnchorDepth(), &anchorMove) ||
      !CurveCheck(runner, work, "limit_cantilever_curves", cantileverTitle, false, cantileverWall, &cantileverCurves,
                  &cantileverMomentChange, &cantileverDeflectionChange) ||
      !CurveCheck(runner, work, "limit_anchored_curves", anchoredTitle, true, anchoredWall, &anchoredCurves,
                  &anchoredMomentChange, &anchoredDeflectionChange)) {
    std::fprintf(stderr, "limit equilibrium: the results of the walls cannot be read\n");
    return -1;
  }
  const double cantileverEmbedment = cantileverWall.Increments * kIncrement - kFreeHeight;
  const double anchoredEmbedment = anchoredWall.Increments * kIncrement - kFreeHeight;
  const double anchorForce = std::fabs(anchoredWall.Stands.Problem.Tiebacks.front().HorizontalForce);

  // The embedment is resolved to one increment; the pivot also moves with
  // the extra embedment and the elastic range around it.
  const std::vector<TRow> rows = {
      {"cantilever: embedment D at collapse (in)", "sums of forces and of moments zero", cantilever.Embedment,
       cantileverEmbedment, 0.015},
      {"cantilever: pivot depth z0 below the excavation (in)", "the same two sums", cantilever.Pivot, pivot, 0.015},
      {"cantilever: largest moment (lb-in)", "Ka gamma b z^3/6 - Kp gamma b (z - H)^3/6, z = H / (1 - sqrt(Ka/Kp))",
       cantilever.Moment, LargestMoment(cantileverWall.Stands.Nodes), 0.01},
      {"anchored: embedment D at collapse (in)", "moments about the anchor zero", anchored.Embedment, anchoredEmbedment,
       0.03},
      {"anchored: anchor force T (lb)", "Pa - Pp", anchored.AnchorForce, anchorForce, 0.01},
      {"anchored: largest moment (lb-in)", "T (z - a) - Ka gamma b z^3/6, z = sqrt(2 T / (Ka gamma b))",
       anchored.Moment, LargestMoment(anchoredWall.Stands.Nodes), 0.01},
  };

  s << "## Sheet-pile walls in sand against limit equilibrium\n\n";
  s << "Two textbook sheet-pile walls retain dry sand over a free height H = " << Num(kFreeHeight)
    << " in (10 ft): unit weight gamma = 110 pcf = " << Num(kGamma) << " lb/in^3, friction angle " << Num(kPhi)
    << " deg with the Rankine coefficients Ka = 1/3 and Kp = " << Num(kKp) << ", per b = WA = " << Num(kWidth)
    << " in (one foot) of wall of EI = " << Num(kEI) << " lb-in^2, in increments of h = " << Num(kIncrement)
    << " in. The program is given the soil of limit equilibrium. The active pressure Ka gamma z b, " << Num(kActive)
    << " lb/in per inch of depth, is the earth-pressure table from the top to the toe. Two p-y curves, "
    << "at the excavation station and at the toe, are rigid-plastic but for an elastic range of y1 = "
    << Num(kElasticRange) << " in, with their last points at +-" << Num(kFarDeflection)
    << " in: at depth s below the excavation, p = -Kp gamma s b toward the excavation (y > 0), the front's "
       "passive resistance, and p = [(Kp - Ka) gamma (H + s) - Ka gamma s] b toward the backfill (y < 0), the "
       "backfill's passive pressure less the active one already in the table, less the front's active pressure. "
       "All curves share their deflections and their values are linear in depth, so the program's linear "
       "interpolation between the two gives every station its own curve. Maximum allowable deflection "
    << Num(kMaxDeflection) << " in, deflection closure tolerance " << Num(kClosure) << " in.\n\n";
  s << "The cantilever is solved by Blum's method with the full net pressures: the wall turns about a pivot at "
       "depth z0 below the excavation; above it the backfill is active and the front passive, below it the "
       "backfill passive and the front active; the sums of forces and of moments fix D and z0. The anchored "
       "wall is solved by free earth support: it turns about an anchor at a = "
    << Num(AnchorDepth()) << " in (" << Num(kAnchorDepthFt) << " ft), the backfill active over H + D and the "
    << "front passive over D; the moments about the anchor fix D, and the anchor carries T = Pa - Pp. In the "
       "program the anchor is a tieback row at "
    << Num(kAnchorDepthFt) << " ft: rod area " << Num(kRodArea) << " in^2, modulus " << Num(kRodModulus, 8)
    << " psi, unbonded length " << Num(kUnbondedFt) << " ft, horizontal, spacing " << Num(kSpacingFt)
    << " ft, no prestress, a spring of " << Num(AnchorStiffness()) << " lb/in that holds the wall almost "
    << "rigidly. The references are the embedments at collapse, without a factor of safety; a design adds one, "
       "on the passive resistance or on the embedment. The program's embedment is the shortest whole number of "
       "increments at which the analysis closes, found by bisection on the number of increments between "
    << ExcavationStation() + 1 << " and " << kMaxIncrements
    << "; its moments and anchor force are those of that wall, the moments from the results file and the "
       "anchor force (per foot) from the report.\n\n";
  WriteComparisonHeader(s);
  int failures = 0;
  for (const TRow& r : rows)
    if (!WriteComparisonRow(s, r.Quantity, r.Formula, r.Reference, r.Program, r.Tolerance)) ++failures;
  s << "\n";

  s << "The cantilever stands from " << cantileverWall.Increments << " increments on and the anchored wall from "
    << anchoredWall.Increments << " (" << cantileverWall.Runs << " and " << anchoredWall.Runs
    << " runs). At these lengths the iteration closes in " << cantileverWall.Stands.Problem.Iterations << " and "
    << anchoredWall.Stands.Problem.Iterations << " iterations, with a largest deflection of "
    << Num(LargestDeflection(cantileverWall.Stands.Nodes), 4) << " in and "
    << Num(LargestDeflection(anchoredWall.Stands.Nodes), 4) << " in; the anchor moves " << Num(std::fabs(anchorMove), 4)
    << " in. The largest moments lie at " << Num(LargestMomentDepth(cantileverWall.Stands.Nodes)) << " in and "
    << Num(LargestMomentDepth(anchoredWall.Stands.Nodes)) << " in below the top, those of limit equilibrium at "
    << Num(cantilever.MomentDepth) << " in and " << Num(anchored.MomentDepth)
    << " in. One increment shorter, "
    << (cantileverWall.Falls.Problem.Outcome() == anchoredWall.Falls.Problem.Outcome()
            ? QString("both runs end with \"%1\"").arg(OutcomeText(cantileverWall.Falls.Problem.Outcome()))
            : QString("the runs end with \"%1\" (cantilever) and \"%2\" (anchored wall)")
                  .arg(OutcomeText(cantileverWall.Falls.Problem.Outcome()),
                       OutcomeText(anchoredWall.Falls.Problem.Outcome())))
    << (cantileverWall.Falls.Problem.Outcome() == TOutcome::DeflectionExceeded &&
                anchoredWall.Falls.Problem.Outcome() == TOutcome::DeflectionExceeded
            ? ": the deflection grows without bound, as a perfectly plastic soil lets a wall below its collapse "
              "embedment do. The iteration thus finds the collapse to within one increment; it does not stop "
              "short of it."
            : ".")
    << "\n\n";
  s << "Where the differences come from. The program's embedment is a whole number of increments, so it lies up to "
       "one increment above the collapse: "
    << Percent(kIncrement / cantilever.Embedment) << " % of the cantilever's embedment and "
    << Percent(kIncrement / anchored.Embedment)
    << " % of the anchored wall's, which with the toe load below sets the tolerances. The earth-pressure table "
       "is applied at stations 1 to N over a whole increment each, the toe station included, while the soil "
       "resistance of the toe station acts over half an increment; the discrete wall thus carries an extra h/2 Ka "
       "gamma b (H + D) at its toe. "
       "Counted as a point load at the toe, limit equilibrium gives D = "
    << Num(cantileverToe.Embedment) << " in for the cantilever and D = " << Num(anchoredToe.Embedment)
    << " in for the anchored wall"
    << (NextIncrement(cantileverToe.Embedment) == cantileverEmbedment &&
                NextIncrement(anchoredToe.Embedment) == anchoredEmbedment
            ? ", against which the program's embedments are the next whole increment."
            : ".")
    << " The elasticity of the wall does not change the collapse: a wall that does not yield can only fall as a "
       "rigid body, turning about its pivot or its anchor, and so at the same embedment whatever its EI; EI "
       "and the elastic range y1 set only the deflections before that. Around the pivot the soil is within its "
       "elastic range, and the program's wall is slightly longer than the one at collapse, which moves its pivot "
       "a little; the moments and the anchor force are those of the slightly longer wall, to the four digits "
       "of the results file and the report. Analysed again at the same lengths with a p-y curve at every fifth "
       "station of the embedment ("
    << cantileverCurves << " and " << anchoredCurves << " curves), the walls' largest moments change by "
    << Percent(cantileverMomentChange) << " % and " << Percent(anchoredMomentChange)
    << " % and their deflections by at most " << Percent(cantileverDeflectionChange) << " % and "
    << Percent(anchoredDeflectionChange) << " % of the largest deflection"
    << (std::max({cantileverMomentChange, anchoredMomentChange, cantileverDeflectionChange, anchoredDeflectionChange}) <
                1e-4
            ? ": the two curves describe the soil exactly."
            : ".")
    << "\n\n";
  return failures;
}

}  // namespace ramvex::docs
