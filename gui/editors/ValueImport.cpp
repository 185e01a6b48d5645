/*
 * Reads rows of numbers from clipboard or file text and writes them into the visible columns of a
 * grid table. ClipboardLines or FileLines split the text into lines, and NumbersOfLine cuts each
 * line into numbers. FillTableFromLines writes only the lines whose number count equals the
 * visible column count, adds rows through the caller's callback, and then counts the rows left out
 * past the table's row limit. ImportSummary turns those counts into a message for the user.
 */
#include "ValueImport.h"

#include <cmath>
#include <variant>

#include "AssignError.h"
#include "NumberText.h"
#include "Table.h"

namespace ramvex {

namespace {

bool IsNumberEnd(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// A number written with the user's decimal separator.
bool ConvertNumber(std::string_view token, char decimalPoint, double& value) {
  std::string text(token);
  // With a separator other than '.', a token holding '.' is rejected, so "1.5" fails when the
  // separator is ','; the user's separator is then replaced by '.' for ParseReal.
  if (decimalPoint != '.') {
    if (text.find('.') != std::string::npos) return false;
    for (char& c : text) {
      if (c == decimalPoint) c = '.';
    }
  }
  if (!text.empty() && text.front() == '+') text.erase(0, 1);
  long double v = 0;
  if (ParseReal(text, v) != RealParse::Ok) return false;
  value = static_cast<double>(v);
  // Results that are infinite or not a number are rejected, so such a token ends the line's
  // numbers like any unreadable one.
  return std::isfinite(value);
}

// Stored value of a cell, to put back when a row cannot be filled.
using TCellValue = std::variant<std::monostate, long double, int, std::string>;

// A column of any other type gives std::monostate, which RestoreCell passes over, so that cell is
// left as the failed write left it.
TCellValue SaveCell(const TColumn& c, int row) {
  switch (c.TypeId()) {
    case TFloatColumn::kTypeId: return c.GetFloat(row);
    case TIntColumn::kTypeId: return c.GetInt(row);
    case TStringColumn::kTypeId: return c.GetText(row);
    default: return {};
  }
}

void RestoreCell(TColumn& c, int row, const TCellValue& v) {
  if (auto* f = std::get_if<long double>(&v)) c.SetFloat(row, *f);
  if (auto* i = std::get_if<int>(&v)) c.SetInt(row, *i);
  if (auto* s = std::get_if<std::string>(&v)) c.SetText(row, *s);
}

bool IsBlank(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t' && c != '\r') return false;
  }
  return true;
}

}  // namespace

// Each number is followed by exactly one separator, with blanks before it skipped. For example,
// "1, 2" reads 1, steps past the comma, skips the space, then reads 2. Reading stops at the first
// token that does not convert, or at kMaxNumbersPerLine numbers.
std::vector<double> NumbersOfLine(std::string_view line, char decimalPoint) {
  std::vector<double> numbers;
  size_t pos = 0;
  while (static_cast<int>(numbers.size()) < kMaxNumbersPerLine) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    size_t end = pos;
    while (end < line.size() && !IsNumberEnd(line[end])) ++end;
    double v = 0;
    if (!ConvertNumber(line.substr(pos, end - pos), decimalPoint, v)) break;
    numbers.push_back(v);
    if (end >= line.size()) break;
    pos = end + 1;
  }
  return numbers;
}

std::vector<std::string> ClipboardLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    if (c == '\r' && i + 1 == text.size()) break;
    lines.emplace_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

std::vector<std::string> FileLines(std::string_view content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  // A file of fewer than two lines gives no lines at all.
  if (lines.size() < 2) lines.clear();
  return lines;
}

TImportResult FillTableFromLines(TGridTable& table, const std::vector<std::string>& lines,
                                 const std::function<void()>& addRow, char decimalPoint) {
  TImportResult result;
  const int columns = table.VisibleColumnCount();
  if (columns == 0) return result;
  bool complete = true;
  // Index of the line at which the table took no further row.
  size_t limitAt = lines.size();
  int limit = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    // A MaxRows of 0 means no cap on the row count.
    if (table.MaxRows() > 0 && result.RowsFilled >= table.MaxRows()) {
      limitAt = n;
      limit = table.MaxRows();
      break;
    }
    std::vector<double> numbers = NumbersOfLine(line, decimalPoint);
    if (static_cast<int>(numbers.size()) != columns) {
      // Blank lines are not counted as skipped, and because the increment comes after the test,
      // only the first skip records its 1-based line number.
      if (!IsBlank(line) && result.LinesSkipped++ == 0) result.FirstSkippedLine = static_cast<int>(n) + 1;
      continue;
    }
    const int row = result.RowsFilled;
    // A row at or past the current count must first be added. If the count did not grow, the table
    // refused the row, and that is handled as the row limit.
    const bool added = row >= table.RowCount();
    if (added) addRow();
    if (row >= table.RowCount()) {  // the table refused a further row
      limitAt = n;
      limit = table.RowCount();
      break;
    }
    // The old cell values are saved first, so that a write failing partway through the row can be
    // undone.
    std::vector<TCellValue> saved;
    for (int k = 0; k < columns; ++k) saved.push_back(SaveCell(*table.VisibleColumn(k), row));
    try {
      for (int k = 0; k < columns; ++k) table.VisibleColumn(k)->SetText(row, FormatGeneral(numbers[static_cast<size_t>(k)], 15));
    } catch (const EAssignError& e) {
      result.Error = e.what();
      if (added && table.CanDeleteRows()) {
        table.DeleteRows(row);
      } else {
        for (int k = 0; k < columns; ++k) RestoreCell(*table.VisibleColumn(k), row, saved[static_cast<size_t>(k)]);
      }
      // complete stays true only when earlier rows were filled, so the row trimming at the end
      // still runs in that case.
      complete = result.RowsFilled > 0;
      break;
    }
    ++result.RowsFilled;
  }
  // The lines after the limit are looked at only to tell the user what was
  // left out; unreadable ones before the first row left out count as skipped,
  // as they would have been had the table been larger.
  for (size_t n = limitAt; n < lines.size(); ++n) {
    if (static_cast<int>(NumbersOfLine(lines[n], decimalPoint).size()) == columns) {
      if (result.RowsNotRead++ == 0) result.StoppedAtLine = static_cast<int>(n) + 1;
    } else if (result.RowsNotRead == 0 && !IsBlank(lines[n]) && result.LinesSkipped++ == 0) {
      result.FirstSkippedLine = static_cast<int>(n) + 1;
    }
  }
  if (result.RowsNotRead > 0) result.RowLimit = limit;
  // Rows past those filled are removed while the table allows it, so a table of 10 rows filled
  // with 4 ends with 4 rows.
  if (complete && result.RowsFilled > 0) {
    while (table.RowCount() > result.RowsFilled && table.CanDeleteRows()) table.DeleteRows(table.RowCount() - 1);
  }
  return result;
}

std::string ImportSummary(const TImportResult& r) {
  // The lambda picks the singular wording only for exactly 1, so 1 gives "1 row was read." and 3
  // gives "3 rows were read."
  auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  std::string text =
      r.RowsFilled == 0 ? std::string("No rows were read.") : count(r.RowsFilled, "row was read.", "rows were read.");
  if (r.LinesSkipped == 1) {
    text += "\n1 line was skipped as unreadable: line " + std::to_string(r.FirstSkippedLine) + ".";
  } else if (r.LinesSkipped > 1) {
    text += "\n" + std::to_string(r.LinesSkipped) + " lines were skipped as unreadable, the first at line " +
            std::to_string(r.FirstSkippedLine) + ".";
  }
  // The row limit message appears only when the limit held back readable rows, not when the lines
  // simply ran out.
  if (r.RowsNotRead > 0) {
    text += "\nThe table holds at most " + count(r.RowLimit, "row", "rows") + ": the reading stopped at line " +
            std::to_string(r.StoppedAtLine) + ", and " + count(r.RowsNotRead, "more row was", "more rows were") +
            " not read.";
  }
  return text;
}

}  // namespace ramvex
