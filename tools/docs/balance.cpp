#include "balance.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ReportOutcome.h"
#include "docs_text.h"

namespace ramvex::docs {
namespace {

// What the report's control block says of one problem.
struct TControl {
  int EarthPressureGenerated = 0;
  int CurvesGenerated = 0;
  int UserCurves = 0;
  int Increments = 0;
  double Increment = 0;
  double FreeHeight = 0;
  bool Si = false;
};

// The value after "=" on the line that starts with `label` in `block`.
bool ControlValue(const QString& block, const QString& label, double* value) {
  const QRegularExpression line("^\\s*" + QRegularExpression::escape(label) + "\\s*=\\s*(\\S+)",
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = line.match(block);
  if (!m.hasMatch()) return false;
  bool ok = false;
  *value = m.captured(1).toDouble(&ok);
  return ok;
}

// One control block per problem, in the order of the problems.
bool ReadControls(const QString& report, std::vector<TControl>* controls) {
  const QStringList blocks = report.split("PROGRAM CONTROL PARAMETERS");
  for (qsizetype i = 1; i < blocks.size(); ++i) {
    TControl c;
    double ep = 0, py = 0, user = 0, n = 0;
    if (!ControlValue(blocks[i], "GENERATE EARTH PRESSURE INTERNALLY", &ep) ||
        !ControlValue(blocks[i], "GENERATE SOIL RESISTANCE (P-Y) CURVES INTERNALLY", &py) ||
        !ControlValue(blocks[i], "NO OF USER-SPECIFIED SOIL RESISTANCE (P-Y) CURVES", &user) ||
        !ControlValue(blocks[i], "NUMBER OF INCREMENTS", &n) ||
        !ControlValue(blocks[i], "INCREMENT LENGTH", &c.Increment) ||
        !ControlValue(blocks[i], "FREE HEIGHT OF WALL", &c.FreeHeight))
      return false;
    static const QRegularExpression metres("INCREMENT LENGTH\\s*=\\s*\\S+\\s+M\\b");
    c.Si = metres.match(blocks[i]).hasMatch();
    c.EarthPressureGenerated = static_cast<int>(ep);
    c.CurvesGenerated = static_cast<int>(py);
    c.UserCurves = static_cast<int>(user);
    c.Increments = static_cast<int>(n);
    controls->push_back(c);
  }
  return !controls->empty();
}

struct TCurve {
  double Label = 0;
  std::vector<double> Y, P;  // P per unit length of wall, as plotted
};

struct TPlotBlock {
  std::vector<double> PressureDepth, PressureTotal;  // line load per unit length
  std::vector<TCurve> Curves;
  std::vector<double> Depth, Deflection;
};

// The plot data file as one stream of tokens: a block per problem.
bool ReadPlot(const QString& text, std::vector<TPlotBlock>* blocks) {
  const QStringList tokens = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  qsizetype at = 0;
  bool ok = true;
  const auto next = [&]() -> double {
    if (at >= tokens.size()) {
      ok = false;
      return 0;
    }
    bool good = false;
    const double v = tokens[at++].toDouble(&good);
    if (!good || !std::isfinite(v)) ok = false;
    return v;
  };
  const auto count = [&](int limit) {
    const double v = next();
    if (v < 0 || v > limit || v != std::floor(v)) ok = false;
    return ok ? static_cast<int>(v) : 0;
  };
  while (ok && at < tokens.size()) {
    TPlotBlock b;
    const int nep = count(100000);
    for (int i = 0; ok && i < nep; ++i) {
      b.PressureDepth.push_back(next());
      b.PressureTotal.push_back(next());
      next();
      next();
    }
    next();  // unit system
    const int npy = count(63);
    for (int i = 0; ok && i < npy; ++i) {
      TCurve c;
      c.Label = next();
      const int n = count(1000);
      for (int k = 0; ok && k < n; ++k) {
        c.Y.push_back(next());
        c.P.push_back(next());
      }
      b.Curves.push_back(c);
    }
    next();  // number of result blocks
    const int nodes = count(10000);
    next();  // unit system again
    for (int i = 0; ok && i < nodes; ++i) {
      b.Depth.push_back(next());
      b.Deflection.push_back(next());
      next();
      next();
      next();
    }
    if (ok) blocks->push_back(std::move(b));
  }
  return ok && !blocks->empty();
}

// The curve's value at deflection w, on the segment the iteration uses: the
// first point at or beyond w ends it, and the end segments extend beyond
// the curve.  A segment of zero length carries no force.
double CurveForce(const TCurve& c, double w) {
  const size_t n = c.Y.size();
  if (n < 2) return 0;
  size_t k = n - 1;
  if (n >= 3)
    for (size_t j = 1; j < n; ++j)
      if (w <= c.Y[j]) {
        k = j;
        break;
      }
  if (c.Y[k] == c.Y[k - 1]) return 0;
  return c.P[k - 1] + (c.P[k] - c.P[k - 1]) * (w - c.Y[k - 1]) / (c.Y[k] - c.Y[k - 1]);
}

int RoundHalfAway(double v) { return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// The soil force at every station: each curve acts at its station, and
// curves in a chain are interpolated linearly between their stations with
// half weight at the chain's ends, the way the analysis assigns them.
bool SoilForces(const TControl& c, const TPlotBlock& b, std::vector<double>* force, QString* error) {
  const int n = c.Increments;
  const double h = c.Increment;
  const std::vector<double>& w = b.Deflection;
  struct TPlaced {
    int Station;
    bool Chain;
    const TCurve* Curve;
  };
  std::vector<TPlaced> placed;
  for (const TCurve& curve : b.Curves) {
    if (c.CurvesGenerated == 0) {
      // User curves, labelled by node: those at or below the excavation
      // level form a chain, those above act at their own node.
      const int station = RoundHalfAway(curve.Label);
      placed.push_back({station, station * h >= c.FreeHeight - 1e-9 * h, &curve});
    } else if (c.UserCurves == 0) {
      placed.push_back({RoundHalfAway(curve.Label / h), true, &curve});
    } else {
      *error = "user curves mixed with generated ones";
      return false;
    }
  }
  force->assign(n + 1, 0.0);
  const TPlaced* start = nullptr;
  for (const TPlaced& p : placed) {
    if (start == nullptr) {
      if (!p.Chain) {
        if (p.Station >= 0 && p.Station <= n) (*force)[p.Station] += h * CurveForce(*p.Curve, w[p.Station]);
      } else {
        start = &p;
      }
      continue;
    }
    const int a = start->Station, bEnd = p.Station;
    if (bEnd < a) {
      *error = "curves out of station order";
      return false;
    }
    if (bEnd == a) continue;
    for (int k = std::max(a, 0); a < n && k <= std::min(bEnd, n); ++k) {
      const double f = static_cast<double>(k - a) / (bEnd - a);
      const double weight = 1 - (k == a ? 0.5 : 0) - (k == bEnd ? 0.5 : 0);
      (*force)[k] += weight * h *
                     ((1 - f) * CurveForce(*start->Curve, w[k]) + f * CurveForce(*p.Curve, w[k]));
    }
    start = p.Chain ? &p : nullptr;
  }
  return true;
}

// The earth-pressure load at every station: the pressure table interpolated
// at stations 1 to n (n from the table's last depth for a table of the
// user's, from the excavation level for a generated one) times h; station 0
// takes none.
std::vector<double> EarthLoads(const TControl& c, const TPlotBlock& b) {
  std::vector<double> load(c.Increments + 1, 0.0);
  const std::vector<double>& d = b.PressureDepth;
  const std::vector<double>& p = b.PressureTotal;
  if (d.empty()) return load;
  const double h = c.Increment;
  const double last = c.EarthPressureGenerated == 0 ? d.back() : c.FreeHeight;
  const int stations = std::min(RoundHalfAway(last / h), c.Increments);
  for (int s = 1; s <= stations; ++s) {
    const double x = s * h;
    size_t i = 0;
    while (i < d.size() && d[i] < x) ++i;
    if (i == d.size()) {
      load[s] = load[s - 1];
      continue;
    }
    const double d0 = i == 0 ? 0 : d[i - 1], p0 = i == 0 ? 0 : p[i - 1];
    const double pressure = d[i] == d0 ? p[i] : p0 + (p[i] - p0) * (x - d0) / (d[i] - d0);
    load[s] = h * pressure;
  }
  return load;
}

}  // namespace

bool ComputeBalance(const QString& reportPath, const QString& plotPath, std::vector<TWallBalance>* walls,
                    QString* error) {
  bool ok = true;
  const QString reportText = ReadText(reportPath, &ok);
  const QString plotText = ReadText(plotPath, &ok);
  if (!ok) {
    *error = "the report or the plot data cannot be read";
    return false;
  }
  std::vector<TControl> controls;
  std::vector<TPlotBlock> blocks;
  const TReportOutcome report = ParseReport(reportText.toStdString());
  if (!ReadControls(reportText, &controls) || !ReadPlot(plotText, &blocks) ||
      controls.size() != blocks.size() || report.Problems.size() != blocks.size()) {
    *error = "the report and the plot data do not describe the same problems";
    return false;
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    const TControl& c = controls[i];
    const TPlotBlock& b = blocks[i];
    if (c.Increments < 1 || c.Increment <= 0 || static_cast<int>(b.Deflection.size()) != c.Increments + 1) {
      *error = "a problem without results";
      return false;
    }
    std::vector<double> soil;
    if (!SoilForces(c, b, &soil, error)) return false;
    const std::vector<double> earth = EarthLoads(c, b);
    const double toe = c.Increments * c.Increment;
    TWallBalance wall;
    wall.Problem = QString::fromStdString(ProblemName(report, i));
    wall.Si = c.Si;
    for (int s = 0; s <= c.Increments; ++s) {
      const double arm = toe - s * c.Increment;
      wall.EarthForce += earth[s];
      wall.EarthMoment += earth[s] * arm;
      wall.SoilForce += soil[s];
      wall.SoilMoment += soil[s] * arm;
    }
    for (const TReportTieback& t : report.Problems[i].Tiebacks) {
      wall.TiebackForce += t.HorizontalForce;
      wall.TiebackMoment += t.HorizontalForce * (toe - t.Station * c.Increment);
    }
    walls->push_back(wall);
  }
  return true;
}

int WriteBalance(const QString& runner, const QString& work, const QStringList& examples, QTextStream& s) {
  s << "## Force and moment balance of the bundled examples\n\n"
    << "Each bundled example is analysed and every force on the wall is recomputed from what the run wrote, "
    << "independently of the net reaction the program reports: the earth-pressure load of each station from "
    << "the pressure table (interpolated at the station, times the increment length h, at stations 1 to n as "
    << "the analysis applies it), the soil resistance of each station from the p-y curves of the plot file "
    << "at the station's final deflection (interpolated between curve stations as the analysis does, times "
    << "h), and the tieback forces from the report. A wall in equilibrium has them sum to zero: the residual "
    << "is their sum as a percentage of the earth-pressure force (or of its moment about the toe). Forces "
    << "toward the excavation are positive. The residual "
    << "comes from the rounding of the plot file (deflections to five significant digits) and from the "
    << "closure tolerance: the last iteration's curves were linearised at the deflections of the one "
    << "before. A residual beyond 0.5 % fails the build.\n\n";
  // Rows of the two tables, written once every example is analysed.
  QString forces, moments;
  QTextStream f(&forces), m(&moments);
  int failures = 0;
  for (const QString& example : examples) {
    const QString name = QFileInfo(example).completeBaseName();
    const QString outDir = QDir(work).filePath("balance/" + name);
    QDir().mkpath(outDir);
    // A problem that ends beyond the allowable deflection still has a
    // solved wall to balance; status 1 says no more than that.
    const int status = RunTool(runner, {"-o", outDir, example}, 60000, true);
    if (status < 0 || status > 1) {
      std::fprintf(stderr, "%s: the analysis of %s failed\n", qPrintable(runner), qPrintable(example));
      return -1;
    }
    std::vector<TWallBalance> walls;
    QString error;
    if (!ComputeBalance(QDir(outDir).filePath(name + ".rv5o"), QDir(outDir).filePath(name + ".rv5p"), &walls,
                        &error)) {
      std::fprintf(stderr, "the balance of %s: %s\n", qPrintable(name), qPrintable(error));
      return -1;
    }
    for (const TWallBalance& w : walls) {
      const QString who = walls.size() > 1 ? name + ", " + w.Problem : name;
      const double rf = w.EarthForce != 0 ? w.ForceResidual() / std::fabs(w.EarthForce) : 0;
      const double rm = w.EarthMoment != 0 ? w.MomentResidual() / std::fabs(w.EarthMoment) : 0;
      f << "| " << who << " | " << (w.Si ? "kN" : "lb") << " | " << Num(w.EarthForce) << " | " << Num(w.SoilForce)
        << " | " << Num(w.TiebackForce) << " | " << Percent(rf) << " % |\n";
      m << "| " << who << " | " << (w.Si ? "kN-m" : "lb-in") << " | " << Num(w.EarthMoment) << " | "
        << Num(w.SoilMoment) << " | " << Num(w.TiebackMoment) << " | " << Percent(rm) << " % |\n";
      if (std::fabs(rf) > 0.005 || std::fabs(rm) > 0.005) {
        ++failures;
        std::fprintf(stderr, "%s: out of balance by %g %% (force) and %g %% (moment)\n", qPrintable(who), 100 * rf,
                     100 * rm);
      }
    }
  }
  f.flush();
  m.flush();
  const char* header =
      "| example, problem | unit | earth pressure | soil resistance | tieback | residual |\n|---|---|---|---|---|---|\n";
  s << "### Horizontal forces\n\n" << header << forces << "\n### Moments about the toe\n\n" << header << moments << "\n";
  return failures;
}

}  // namespace ramvex::docs
