#include "mesh_table.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "docs_text.h"

namespace ramvex::docs {

bool MeshCheck(const QString& design, const QString& example, const QString& work, QTextStream& s) {
  const QString name = QFileInfo(example).completeBaseName();
  const QString csv = QDir(work).filePath(name + "-mesh.csv");
  if (RunTool(design, {"mesh", "-j", "1", "--csv", csv, example}, 120000, true) < 0) return false;
  bool ok = true;
  const QStringList lines = ReadText(csv, &ok).split('\n', Qt::SkipEmptyParts);
  if (!ok || lines.size() < 4) return false;
  const QStringList units = lines[0].split(',');
  const QStringList header = lines[1].split(',');
  const QStringList coarse = lines[2].split(',');
  const QStringList fine = lines[3].split(',');
  s << "### " << name << "\n\n"
    << "| result | unit | h | h/2 | change | increments |\n|---|---|---|---|---|---|\n";
  if (units.size() < 7 || coarse.size() != header.size() || fine.size() != header.size()) return false;
  const struct {
    const char* Column;
    int Unit;
  } results[] = {{"Top deflection", 3}, {"Max moment", 4}, {"Max shear", 5}};
  double largest = 0;
  for (const auto& r : results) {
    const int c = header.indexOf(r.Column);
    if (c < 0) return false;
    const double a = coarse[c].toDouble(), b = fine[c].toDouble();
    const double change = b != 0 ? 100 * std::fabs(a - b) / std::fabs(b) : 0;
    s << "| " << r.Column << " | " << units[r.Unit] << " | " << coarse[c] << " | " << fine[c] << " | "
      << QString::number(change, 'f', 2) << " % | " << coarse[1] << " / " << fine[1] << " |\n";
    largest = std::max(largest, change);
  }
  s << "\n"
    << (largest < 2 ? QString("Every result changes by less than 2 %: the mesh of %1 increments is adequate.")
                          .arg(coarse[1])
                    : QString("A result changes by %1 %: the check advises the finer mesh of %2 increments.")
                          .arg(QString::number(largest, 'f', 2), fine[1]))
    << "\n\n";
  return true;
}

}  // namespace ramvex::docs
