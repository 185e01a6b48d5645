/*
 * Provides the shared plumbing of the document builder: whole-file text reading and writing,
 * number and percentage text for the tables, parsing a run's results CSV into nodes, comparison
 * rows, and running the command-line runner on a data file. RunCase ties several of these
 * together. It writes the data through WriteText into the work folder, then launches the runner
 * through RunTool with its output going to the folder CaseFolder names, where callers later look
 * for the CSV that ReadResultsCsv parses.
 */
#include "docs_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ramvex::docs {

QString ReadText(const QString& path, bool* ok) {
  QFile f(path);
  // *ok is only ever set to false, so the caller must start it true, as ReadResultsCsv does.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *ok = false;
    return {};
  }
  // With the Text flag, CRLF line ends are read as LF, so the lines split cleanly on '\n'.
  return QString::fromUtf8(f.readAll());
}

bool WriteText(const QString& path, const QString& text) {
  QFile f(path);
  // Opened without the Text flag, so line ends are written as given; RunCase converts them itself.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(text.toUtf8()) >= 0;
}

QString Num(double v, int digits) {
  // Large values are written out in full (1870800, not 1.8708e+06), as an
  // engineer reads a force or a moment; the digits beyond `digits` are
  // rounded to zeros.
  const double magnitude = std::fabs(v);
  // For 1870823 with 5 digits: floor(log10) = 6, unit = 10^(6 - 5 + 1) = 100, and round(18708.23)
  // * 100 prints as 1870800. Values below 1e5 or from 1e12 up, and infinities or NaN, use the 'g'
  // format.
  if (std::isfinite(v) && magnitude >= 1e5 && magnitude < 1e12) {
    const double unit = std::pow(10.0, std::floor(std::log10(magnitude)) - digits + 1);
    return QString::number(std::round(v / unit) * unit, 'f', 0);
  }
  return QString::number(v, 'g', digits);
}

QString Percent(double fraction) {
  // No "-0.00 %": a residual that rounds to zero has no sign.
  const QString text = QString::number(100 * fraction, 'f', 2);
  return text == "-0.00" ? QString("0.00") : text;
}

bool ReadResultsCsv(const QString& path, std::vector<TNodeResult>* rows) {
  bool ok = true;
  // Blank lines, such as a trailing one, are dropped. A header and at least one node row are
  // required.
  const QStringList lines = ReadText(path, &ok).split('\n', Qt::SkipEmptyParts);
  if (!ok || lines.size() < 2) return false;
  const QStringList header = lines.front().split(',');
  if (header.size() < 7) return false;
  // Only the last six header cells name the numeric columns. Each one's unit fixes a scale applied
  // to every row: 12 for a name holding "(ft)", 1000 for one holding "kips", otherwise 1.
  const qsizetype first = header.size() - 6;
  double scale[6];
  for (int k = 0; k < 6; ++k) {
    const QString& name = header[first + k];
    scale[k] = name.contains("(ft)") ? 12.0 : name.contains("kips") ? 1000.0 : 1.0;
  }
  QString firstProblem;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList f = lines[i].split(',');
    if (f.size() < header.size()) return false;
    const qsizetype at = f.size() - 6;
    // The problem key is every field before the last six, rejoined with commas so that a title
    // holding commas compares whole. Reading stops at the first row of another problem.
    const QString problem = f.mid(0, at).join(',');
    if (i == 1) firstProblem = problem;
    if (problem != firstProblem) break;
    TNodeResult r;
    double* dest[6] = {&r.Depth, &r.Deflection, &r.Slope, &r.Moment, &r.Shear, &r.Reaction};
    for (int k = 0; k < 6; ++k) {
      bool good = false;
      *dest[k] = f[at + k].trimmed().toDouble(&good) * scale[k];
      if (!good) return false;
    }
    rows->push_back(r);
  }
  // Rows are appended to *rows, so the result is true whenever the vector ends up holding any
  // node.
  return !rows->empty();
}

const TNodeResult& Largest(const std::vector<TNodeResult>& rows, double TNodeResult::*value) {
  // max_element with a strict less-than keeps the first of equal magnitudes. The returned iterator
  // is dereferenced, so rows must not be empty.
  return *std::max_element(rows.begin(), rows.end(), [value](const TNodeResult& a, const TNodeResult& b) {
    return std::fabs(a.*value) < std::fabs(b.*value);
  });
}

void WriteComparisonHeader(QTextStream& s) {
  s << "| quantity | reference formula | reference | program | difference | tolerance |\n"
    << "|---|---|---|---|---|---|\n";
}

bool WriteComparisonRow(QTextStream& s, const QString& quantity, const QString& formula, double reference,
                        double program, double tolerance) {
  // Relative to the reference: a program value of 2.93 against 2.9145 gives 0.0053, printed as
  // 0.53 %, which is beyond a 0.005 tolerance.
  const double diff = (program - reference) / reference;
  const bool ok = std::fabs(diff) <= tolerance;
  s << "| " << quantity << " | " << formula << " | " << Num(reference) << " | " << Num(program) << " | "
    << Percent(diff) << " % | " << QString::number(100 * tolerance, 'f', 1) << " % |\n";
  if (!ok)
    std::fprintf(stderr, "%s: program %g, reference %g, beyond %g %%\n", qPrintable(quantity), program, reference,
                 100 * tolerance);
  return ok;
}

QString CaseFolder(const QString& work, const QString& name) { return QDir(work).filePath(name); }

int RunTool(const QString& program, const QStringList& arguments, int timeoutMs, bool quiet) {
  QProcess run;
  if (quiet)
    run.setStandardErrorFile(QProcess::nullDevice());
  else
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  run.setStandardOutputFile(QProcess::nullDevice());
  run.start(program, arguments);
  // A process that fails to start, runs past timeoutMs or does not exit normally gives -1.
  // Otherwise the result is its own exit code.
  if (!run.waitForFinished(timeoutMs) || run.exitStatus() != QProcess::NormalExit) return -1;
  return run.exitCode();
}

int RunCase(const QString& runner, const QString& work, const QString& name, const QString& dataFile,
            const QStringList& options, bool quiet) {
  const QString data = QDir(work).filePath(name + ".rv5d");
  const QString outDir = CaseFolder(work, name);
  if (!QDir().mkpath(outDir)) return -1;
  // The copy is needed because replace works in place and dataFile is const.
  if (!WriteText(data, QString(dataFile).replace("\n", "\r\n"))) return -1;
  // The options come first, then -o with the case folder, then the data file; the run gets 60 s.
  return RunTool(runner, QStringList(options) << "-o" << outDir << data, 60000, quiet);
}

}  // namespace ramvex::docs
