#include "mesh_table.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "DesignCheck.h"
#include "ResultsCsv.h"

#include "docs_text.h"

namespace ramvex::docs {

bool MeshCheck(const QString& design, const QString& example, const QString& work, QTextStream& s) {
  const QString name = QFileInfo(example).completeBaseName();
  const QString csv = QDir(work).filePath(name + "-mesh.csv");
  if (RunTool(design, {"mesh", "-j", "1", "--csv", csv, example}, 120000, true) < 0) return false;
  // The study's own reader: a field may hold commas in quotes.
  std::vector<TCaseResult> cases;
  int units = 0;
  try {
    std::ifstream in(csv.toStdString(), std::ios::binary);
    cases = ReadCasesCsv(in, units);
  } catch (const EDesignError&) {
    return false;
  }
  if (cases.size() != 2 || !cases[0].HasResults || !cases[1].HasResults) return false;
  const TSummaryUnits labels = SummaryUnits(units);
  s << "### " << name << "\n\n"
    << "| result | unit | h | h/2 | change | increments |\n|---|---|---|---|---|---|\n";
  const TCaseResult& coarse = cases[0];
  const TCaseResult& fine = cases[1];
  const struct {
    const char* Column;
    const std::string& Unit;
    double Coarse, Fine;
  } results[] = {{"Top deflection", labels.Deflection, coarse.TopDeflection, fine.TopDeflection},
                 {"Max moment", labels.Moment, coarse.Moment.Value, fine.Moment.Value},
                 {"Max shear", labels.Shear, coarse.Shear.Value, fine.Shear.Value}};
  double largest = 0;
  auto number = [](double v) { return QString::fromStdString(CsvNumber(v)); };
  for (const auto& r : results) {
    const double a = r.Coarse, b = r.Fine;
    const double change = b != 0 ? 100 * std::fabs(a - b) / std::fabs(b) : 0;
    s << "| " << r.Column << " | " << QString::fromStdString(r.Unit) << " | " << number(a) << " | " << number(b)
      << " | " << QString::number(change, 'f', 2) << " % | " << coarse.Increments << " / " << fine.Increments
      << " |\n";
    largest = std::max(largest, change);
  }
  s << "\n"
    << (largest < 2 ? QString("Every result changes by less than 2 %: the mesh of %1 increments is adequate.")
                          .arg(coarse.Increments)
                    : QString("A result changes by %1 %: the check advises the finer mesh of %2 increments.")
                          .arg(QString::number(largest, 'f', 2)).arg(fine.Increments))
    << "\n\n";
  return true;
}

}  // namespace ramvex::docs
