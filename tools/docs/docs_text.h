// Small helpers of the document builder: whole-file text, number text and
// one analysis by the command-line runner in a folder of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <vector>

namespace ramvex::docs {

// The whole file as UTF-8 text; *ok is set false when it cannot be read.
QString ReadText(const QString& path, bool* ok);
bool WriteText(const QString& path, const QString& text);

// A number as the verification tables print it: `digits` significant
// digits, no trailing zeros.  The documents' test looks for these exact
// texts in the PDF, so every table prints through here.
QString Num(double v, int digits = 5);
// A fraction as a percentage with two decimals, without the % sign.
QString Percent(double fraction);

// One node of a run's NAME-results.csv, in inches and pounds.
struct TNodeResult {
  double Depth = 0, Deflection = 0, Slope = 0, Moment = 0, Shear = 0, Reaction = 0;
};

// The first problem's nodes of NAME-results.csv.  The numbers are the last
// six columns (the problem's title comes first and may itself hold commas);
// depths in feet become inches and forces in kips pounds.  False when the
// file cannot be read or a number is not one.
bool ReadResultsCsv(const QString& path, std::vector<TNodeResult>* rows);

// The node whose `value` is largest in magnitude; the first of equals.
// `rows` must not be empty.
const TNodeResult& Largest(const std::vector<TNodeResult>& rows, double TNodeResult::*value);

// A table of program numbers beside their references, in the layout the
// documents' test reads: the third to fifth cells are the reference, the
// program's number and the difference.
void WriteComparisonHeader(QTextStream& s);
// One row; returns false (and names the row on standard error) when the
// relative difference exceeds `tolerance`.
bool WriteComparisonRow(QTextStream& s, const QString& quantity, const QString& formula, double reference,
                        double program, double tolerance);

// Runs a tool of the build with `arguments` and returns its exit status, or
// -1 when it does not start or does not end within `timeoutMs`.  Its
// standard output is dropped; its standard error passes through unless
// `quiet`.
int RunTool(const QString& program, const QStringList& arguments, int timeoutMs, bool quiet);

// Writes `dataFile` (LF line ends, written as CRLF like the program's own
// files) to WORK/NAME.rv5d and analyses it with the runner into WORK/NAME/,
// adding `options` before the data file.  Returns the runner's exit status,
// or -1 when the file cannot be written or the runner does not end.  The
// runner's standard error passes through when `quiet` is false.
int RunCase(const QString& runner, const QString& work, const QString& name, const QString& dataFile,
            const QStringList& options, bool quiet = false);

// The output folder RunCase uses for NAME.
QString CaseFolder(const QString& work, const QString& name);

}  // namespace ramvex::docs
