/*
 * Builds three verification cases whose exact answers are known in closed form, runs each one
 * through the command-line runner and prints a markdown section comparing the program's numbers
 * with the formulas. Each case function computes its constants once and uses them for the printed
 * description, the data file handed to the runner and the reference values of its checks, so the
 * three agree. WriteClosedFormCases runs the cases in order, reads each case's CSV results into
 * nodes and passes them to every check's extractor, counting the checks beyond tolerance.
 */
#include "closed_form_cases.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

#include "docs_text.h"

namespace ramvex::docs {
namespace {

// Each case writes its own data file, so the numbers of the problem are
// stated once, here, and printed in the chapter.

struct TCheck {
  QString Quantity;
  QString Formula;
  double Reference = 0;
  // Pulls the program's value out of the case's nodes as read from the results file. Each lambda
  // takes the magnitude, so only size, not sign, is compared with the reference.
  std::function<double(const std::vector<TNodeResult>&)> Program;
  // A fraction of the reference: 0.01 passes a program value within 1 % of it.
  double Tolerance = 0.01;  // relative
};

struct TCase {
  QString Name;
  QString Title;
  QString Description;
  QString DataFile;
  std::vector<TCheck> Checks;
};

// Cantilever fixed at its toe (deflection and slope imposed at station N),
// loaded at its top by a lateral force P. US customary units.
TCase CantileverTipLoad() {
  // 60 increments of 6 in give L = 360 in.
  const int n = 60;
  const double h = 6, ei = 5.336e9, p = 1000;
  const double l = n * h;
  TCase c;
  c.Name = "cantilever_tip_load";
  c.Title = "Cantilever under a lateral load at its top";
  c.Description = QString("Wall of length L = %1 in (%2 increments of %3 in), EI = %4 lb-in^2, fixed at the toe "
                          "(deflection and slope imposed zero), lateral load P = %5 lb at the top; no soil.")
                      .arg(Num(l)).arg(n).arg(Num(h)).arg(Num(ei)).arg(Num(p));
  // Every number goes into the file through Num with 10 significant digits, so the runner analyses
  // essentially the same values the references are computed from.
  c.DataFile = QString(
                   "Cantilever under a lateral load at its top\n"
                   "1\t1\t1\t0\t0\t0\t0\t0\t0\t0\n"
                   "%1\t%2\t100\t1E-6\t%3\t12\n"
                   "3\t%1\t0\t0\n"
                   "0\t%1\t1\t%4\n"
                   "1\n"
                   "1\t0\t0\t%5\t0\t0\n"
                   "0\n"
                   "0\n")
                   .arg(n).arg(Num(h, 10)).arg(Num(l, 10)).arg(Num(ei, 10)).arg(Num(p, 10));
  // With P = 1000 lb, L = 360 in and EI = 5.336e9 lb-in^2: 1000 * 360^3 / (3 * 5.336e9) = 2.9145
  // in. The front node is taken as the top, and this check's tolerance is half the default.
  c.Checks.push_back({"top deflection (in)", "P L^3 / (3 EI)", p * l * l * l / (3 * ei),
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r.front().Deflection); }, 0.005});
  c.Checks.push_back({"top slope (rad)", "P L^2 / (2 EI)", p * l * l / (2 * ei),
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r.front().Slope); }, 0.01});
  // r[r.size() / 2] is the middle node; with 61 nodes for stations 0 to 60 that is index 30, 180
  // in below the top, where P L / 2 = 180000 lb-in.
  c.Checks.push_back({"moment at mid-height (lb-in)", "P L / 2", p * l / 2,
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r[r.size() / 2].Moment); }, 0.01});
  c.Checks.push_back({"shear at mid-height (lb)", "P", p,
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r[r.size() / 2].Shear); }, 0.01});
  return c;
}

// The same cantilever loaded at its top by a moment M.
TCase CantileverTipMoment() {
  const int n = 60;
  const double h = 6, ei = 5.336e9, m = 1e5;
  const double l = n * h;
  TCase c;
  c.Name = "cantilever_tip_moment";
  c.Title = "Cantilever under a moment at its top";
  c.Description = QString("The same wall (L = %1 in, EI = %2 lb-in^2, fixed at the toe) under a moment "
                          "M = %3 lb-in at its top.")
                      .arg(Num(l)).arg(Num(ei)).arg(Num(m));
  c.DataFile = QString(
                   "Cantilever under a moment at its top\n"
                   "1\t1\t1\t0\t0\t0\t0\t0\t0\t0\n"
                   "%1\t%2\t100\t1E-6\t%3\t12\n"
                   "3\t%1\t0\t0\n"
                   "0\t%1\t1\t%4\n"
                   "1\n"
                   "1\t0\t0\t0\t%5\t0\n"
                   "0\n"
                   "0\n")
                   .arg(n).arg(Num(h, 10)).arg(Num(l, 10)).arg(Num(ei, 10)).arg(Num(m, 10));
  // 1e5 * 360^2 / (2 * 5.336e9) = 1.2144 in; the slope M L / EI below comes to 0.0067466 rad.
  c.Checks.push_back({"top deflection (in)", "M L^2 / (2 EI)", m * l * l / (2 * ei),
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r.front().Deflection); }, 0.01});
  c.Checks.push_back({"top slope (rad)", "M L / EI", m * l / ei,
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r.front().Slope); }, 0.01});
  // A moment at the free end gives the same moment all along the wall, so the mid-height node
  // checks M itself.
  c.Checks.push_back({"moment at mid-height (lb-in)", "M", m,
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r[r.size() / 2].Moment); }, 0.01});
  return c;
}

// A long free wall on uniform linear springs (a beam on an elastic
// foundation of modulus k) loaded at its top by P.
TCase ElasticFoundation() {
  // 120 increments give L = 720 in, twice the cantilevers' length.
  const int n = 120;
  const double h = 6, ei = 5.336e9, p = 1000, k = 1000;
  const double l = n * h;
  // beta = (1000 / 2.1344e10)^(1/4), about 0.01471 1/in, so beta L is about 10.59.
  const double beta = std::pow(k / (4 * ei), 0.25);
  TCase c;
  c.Name = "elastic_foundation";
  c.Title = "Beam on an elastic foundation, load at its end";
  c.Description = QString("Free wall of length L = %1 in, EI = %2 lb-in^2, on linear springs of modulus "
                          "k = %3 lb/in per inch of wall (a spring of k h = %4 lb/in at every station), lateral "
                          "load P = %5 lb at the top. beta = (k / 4EI)^(1/4) = %6 1/in; beta L = %7, so the wall "
                          "acts as a semi-infinite beam.")
                      .arg(Num(l)).arg(Num(ei)).arg(Num(k)).arg(Num(k * h)).arg(Num(p)).arg(Num(beta, 4))
                      .arg(Num(beta * l, 3));
  // The springs enter per station as k h = 1000 * 6 = 6000 lb/in, the modulus times the increment.
  c.DataFile = QString(
                   "Beam on an elastic foundation, load at its end\n"
                   "1\t0\t1\t0\t0\t0\t0\t0\t0\t0\n"
                   "%1\t%2\t100\t1E-6\t0\t12\n"
                   "0\t%1\t1\t%3\n"
                   "1\n"
                   "1\t0\t0\t%4\t0\t0\n"
                   "1\n"
                   "0\t%1\t1\t%5\t0\n"
                   "0\n")
                   .arg(n).arg(Num(h, 10)).arg(Num(ei, 10)).arg(Num(p, 10)).arg(Num(k * h, 10));
  // 2 * 1000 * 0.01471 / 1000, about 0.02942 in.
  c.Checks.push_back({"top deflection (in)", "2 P beta / k", 2 * p * beta / k,
                      [](const std::vector<TNodeResult>& r) { return std::fabs(r.front().Deflection); }, 0.01});
  // The moment peaks where beta x = pi/4 below the loaded end: 67970 * exp(-pi/4) * sin(pi/4),
  // about 21910 lb-in. Largest finds that node by magnitude wherever it falls along the wall.
  c.Checks.push_back({"largest moment (lb-in)", "(P / beta) exp(-pi/4) sin(pi/4)",
                      p / beta * std::exp(-std::numbers::pi / 4) * std::sin(std::numbers::pi / 4),
                      [](const std::vector<TNodeResult>& r) { return std::fabs(Largest(r, &TNodeResult::Moment).Moment); },
                      0.01});
  return c;
}

}  // namespace

int WriteClosedFormCases(const QString& runner, const QString& work, QTextStream& s) {
  const std::vector<TCase> cases = {CantileverTipLoad(), CantileverTipMoment(), ElasticFoundation()};
  int failures = 0;
  for (const TCase& c : cases) {
    if (RunCase(runner, work, c.Name, c.DataFile, {"--csv"}) != 0) {
      std::fprintf(stderr, "%s: the analysis of %s failed\n", qPrintable(runner), qPrintable(c.Name));
      // Returns at the first case that cannot be run or read. Sections of earlier cases have
      // already been written to s.
      return -1;
    }
    std::vector<TNodeResult> rows;
    if (!ReadResultsCsv(QDir(CaseFolder(work, c.Name)).filePath(c.Name + "-results.csv"), &rows)) {
      std::fprintf(stderr, "cannot read the results of %s\n", qPrintable(c.Name));
      return -1;
    }
    s << "## " << c.Title << "\n\n" << c.Description << "\n\n";
    WriteComparisonHeader(s);
    for (const TCheck& k : c.Checks)
      if (!WriteComparisonRow(s, k.Quantity, k.Formula, k.Reference, k.Program(rows), k.Tolerance)) ++failures;
    s << "\n";
  }
  s << "The differences come from the finite-difference form of the beam-column equation, whose error "
       "shrinks with the square of the increment length, and from the rounding of the results file.\n\n";
  // failures counts rows, not cases: 0 means every check of every case passed.
  return failures;
}

}  // namespace ramvex::docs
