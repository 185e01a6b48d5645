// The readers of the token files, the plot data and the report's outcome
// as they were before they were made faster, kept word for word as the
// reference the faster ones must agree with, value for value and message
// for message.
#include "previous_readers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace ramvex::previous {

namespace {

// Decimal exponent of the leading digit of a numeric text that from_chars
// found out of range, to tell underflow (negative) from overflow.
long long LeadingExponent(std::string_view t) {
  size_t epos = t.find_first_of("eE");
  std::string_view mant = t.substr(0, epos);
  long long exp = 0;
  if (epos != std::string_view::npos) {
    std::string_view e = t.substr(epos + 1);
    bool neg = false;
    if (!e.empty() && (e[0] == '-' || e[0] == '+')) {
      neg = e[0] == '-';
      e.remove_prefix(1);
    }
    for (char c : e) {
      if (exp < 1000000) exp = exp * 10 + (c - '0');
    }
    if (neg) exp = -exp;
  }
  if (!mant.empty() && mant[0] == '-') mant.remove_prefix(1);
  size_t point = mant.find('.');
  if (point == std::string_view::npos) point = mant.size();
  size_t first = mant.find_first_of("123456789");
  if (first == std::string_view::npos) return -1;  // all zeros: underflow side
  long long lead = first < point ? static_cast<long long>(point - first) - 1
                                 : -static_cast<long long>(first - point);
  return lead + exp;
}

const char kIncomplete[] = "This file either invalid or incomplete.";

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> WordsOf(std::string_view line) {
  // Trim drops every control character at the ends, as blanks.
  size_t b = 0;
  size_t e = line.size();
  while (b < e && static_cast<unsigned char>(line[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
  std::vector<std::string> words;
  size_t i = b;
  while (i < e) {
    while (i < e && IsSeparator(line[i])) ++i;
    size_t start = i;
    while (i < e && !IsSeparator(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// Upper bound of the tokens of a text: runs of non-blank characters (the
// token reader splits on fewer characters, so it never finds more).
long long CountTokens(const std::string& text) {
  long long n = 0;
  bool inToken = false;
  for (char c : text) {
    bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!blank && !inToken) ++n;
    inToken = !blank;
  }
  return n;
}

// The token stream with a count of the tokens left, so that a count read
// from a damaged file (2147483647 curves) is refused before anything is
// allocated for it: a count whose records the rest of the file cannot hold
// can only end in the "incomplete" error anyway.
class TPlotTokens {
 public:
  explicit TPlotTokens(const std::string& text)
      : reader_(TWordReader::FromText(text)), total_(CountTokens(text)), left_(total_) {}

  long double Real() {
    Take();
    return reader_.ReadReal();
  }
  int Integer() {
    Take();
    return reader_.ReadInteger();
  }
  // A count of records of `size` tokens each; negative counts read as 0.
  int Count(int n, int size) {
    n = std::max(n, 0);
    Require(static_cast<long long>(n) * size);
    return n;
  }
  void Require(long long tokens) const {
    if (tokens > left_) throw EInOutError(kIncomplete);
  }
  // The graphs pad the curves of a graph to the longest one, so a graph
  // holds curves x points values whatever the file holds.  A real file has
  // at least as many tokens as its longest curve has points for every curve
  // of a graph; a damaged count that would ask for far more is refused.
  void RequireGrid(long long curves, long long points) const {
    if (curves > 0 && points > 0 && curves * points > 4 * total_ + 4096) throw EInOutError(kIncomplete);
  }

 private:
  void Take() {
    if (left_ > 0) --left_;
  }
  TWordReader reader_;
  long long total_;
  long long left_;
};

class TPlotParser {
 public:
  TPlotParser(TPlotFile& file, TPlotTokens& tokens) : f_(file), t_(tokens) {}

  void Read() {
    ReadBlock(1);
    for (int k = 2; k <= f_.BlockCount; ++k) ReadBlock(k);
  }

 private:
  void ReadBlock(int k) {
    TPlotBlock& b = f_.Blocks.emplace_back();
    b.PressureCount = t_.Count(t_.Integer(), 4);
    // The earth-pressure graph has a curve per block read so far.
    t_.RequireGrid(k, b.PressureCount);
    b.Read = TPlotPart::PressureCount;
    b.Pressure.reserve(static_cast<size_t>(b.PressureCount));
    for (int i = 0; i < b.PressureCount; ++i) {
      TPlotPressure p;
      p.Depth = t_.Real();
      p.Total = t_.Real();
      p.Soils = t_.Real();
      p.Surcharge = t_.Real();
      b.Pressure.push_back(p);
    }
    b.Read = TPlotPart::Pressure;
    b.Units = t_.Integer();
    b.Read = TPlotPart::Units;

    b.PYCount = t_.Count(t_.Integer(), 2);
    b.Read = TPlotPart::PYCount;
    for (int c = 0; c < b.PYCount; ++c) {
      const long double label = t_.Real();
      TPYCurve& curve = b.PYCurves.emplace_back();
      curve.Label = label;
      const int n = t_.Count(t_.Integer(), 2);
      t_.RequireGrid(b.PYCount, n);
      curve.PointCount = n;
      curve.Points.reserve(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        curve.CutY = t_.Real();
        const long double p = t_.Real();
        curve.Points.push_back({*curve.CutY, p});
        curve.CutY.reset();
      }
    }
    b.Read = TPlotPart::PYCurves;

    b.Sets = t_.Integer();
    if (k == 1) {
      // Every further block needs at least its six counts.
      const long long further = std::max(b.Sets, 1) - 1LL;
      t_.Require(further * 6);
      f_.BlockCount = static_cast<int>(further + 1);
      curves_ = f_.BlockCount;
    } else if (b.Sets > curves_) {
      // More sets than the first block announced: the graphs get the extra
      // (empty) curves, but only the announced blocks are read.  A count no
      // file could hold is a damaged file.
      t_.Require(static_cast<long long>(b.Sets) - curves_);
      t_.RequireGrid(b.Sets, f_.Blocks.front().NodeCount);
      curves_ = b.Sets;
    }
    b.Read = TPlotPart::Sets;
    b.NodeCount = t_.Count(t_.Integer(), 5);
    t_.RequireGrid(curves_, b.NodeCount);
    b.Read = TPlotPart::NodeCount;
    b.NodeUnits = t_.Integer();
    b.Read = TPlotPart::NodeUnits;
    b.Nodes.reserve(static_cast<size_t>(b.NodeCount));
    for (int i = 0; i < b.NodeCount; ++i) {
      TPlotNode n;
      n.Depth = t_.Real();
      n.Deflection = t_.Real();
      n.Moment = t_.Real();
      n.Shear = t_.Real();
      n.Reaction = t_.Real();
      b.Nodes.push_back(n);
    }
    b.Read = TPlotPart::Nodes;
  }

  TPlotFile& f_;
  TPlotTokens& t_;
  // Curves of a depth graph: the announced blocks, or more when a later
  // block announces more sets.
  long long curves_ = 0;
};

bool Contains(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// A number of the report: whatever from_chars reads whole (the engine may
// write NaN or Infinity), or a real below 1E-99 in Fortran's form without E.
bool ReportNumber(std::string_view f, double& v) {
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
  if (!f.empty() && ec == std::errc() && end == f.data() + f.size()) return true;
  long double wide = 0;
  if (f.empty() || ParseEngineReal(f, wide) != RealParse::Ok) return false;
  v = static_cast<double>(wide);
  return true;
}

bool Blank(std::string_view line) { return Trim(line).empty(); }

// A real in a fixed field; a field of asterisks (a value too wide for its
// field) or anything else that is not a number gives NaN.
double Field(std::string_view line, size_t from, size_t width) {
  if (from >= line.size()) return std::numeric_limits<double>::quiet_NaN();
  const std::string_view f = Trim(line.substr(from, width));
  double v = 0;
  if (!ReportNumber(f, v)) return std::numeric_limits<double>::quiet_NaN();
  return v;
}

bool IntField(std::string_view line, size_t from, size_t width, int& value) {
  if (from >= line.size()) return false;
  const std::string_view f = Trim(line.substr(from, width));
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
  return ec == std::errc() && end == f.data() + f.size() && !f.empty();
}

// Results row: 2X, station I4, 2X, x E10.3, six values E12.3.
bool ParseRow(std::string_view line, TReportRow& row) {
  if (!IntField(line, 0, 6, row.Station)) return false;
  row.X = Field(line, 8, 10);
  double* values[] = {&row.Deflection, &row.Slope, &row.Moment, &row.Shear, &row.Reaction, &row.EI};
  for (size_t k = 0; k < 6; ++k) *values[k] = Field(line, 18 + 12 * k, 12);
  return !std::isnan(row.X);
}

// Tieback row: 1X, number I5, 2X, station I5, 2X, depth E12.3, then three
// times 2X and E15.4.
bool ParseTieback(std::string_view line, TReportTieback& t) {
  if (!IntField(line, 0, 6, t.Number) || !IntField(line, 8, 5, t.Station)) return false;
  t.Depth = Field(line, 15, 12);
  t.HorizontalForce = Field(line, 29, 15);
  t.AnchorForce = Field(line, 46, 15);
  t.TiebackForce = Field(line, 63, 15);
  return true;
}

// A line the engine writes only when it stops on bad input or on a
// soil-model stop code.
bool IsErrorLine(std::string_view line) {
  const std::string_view t = Trim(line);
  if (t.starts_with("ERROR") || Contains(t, "TOO MUCH DATA FOR AVAILABLE STORAGE")) return true;
  if (t.starts_with("STOP ")) {
    int code = 0;
    const size_t end = t.find(' ', 5);
    return IntField(t, 5, end == std::string_view::npos ? t.size() - 5 : end - 5, code);
  }
  return false;
}

// A warning the engine writes without the word: the retained soil pushes on
// nothing, and the wall is analysed without earth pressure.
bool IsPlainWarning(std::string_view line) { return Contains(line, "Net active pressure is negative."); }

// The engine's text without its frame of asterisks and dashes and with
// single blanks: "***** SOLUTION NOT CLOSED ... *****" reads "SOLUTION NOT
// CLOSED ...", "----WARNING----" disappears.
std::string Clean(std::string_view line) {
  std::string out;
  bool blank = false;
  for (char c : line) {
    if (c == '*' || c == ' ' || c == '\t' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  // A leading "WARNING" with its dashes is a frame, not a message.
  const size_t word = out.find_first_not_of('-');
  if (word != std::string::npos && out.compare(word, 7, "WARNING") == 0) {
    size_t k = word + 7;
    while (k < out.size() && (out[k] == '-' || out[k] == ' ')) ++k;
    out.erase(0, k);
  }
  const auto dashes = out.find_first_not_of('-');
  return dashes == std::string::npos ? std::string() : out;
}

bool StartsWithNumber(std::string_view line) {
  const std::string_view t = Trim(line);
  const size_t end = t.find(' ');
  const std::string_view word = t.substr(0, end);
  double v = 0;
  return ReportNumber(word, v);
}

class TParser {
 public:
  explicit TParser(TReportOutcome& out) : out_(out) {}

  void Line(std::string_view line) {
    if (Contains(line, "END OF ANALYSIS")) {
      EndParagraph();
      out_.Closed = true;
      return;
    }
    if (warning_ > 0) {
      // A warning goes on over the following lines of its paragraph; a row
      // of numbers (a curve's table goes on right after some warnings)
      // ends it as well.
      if (!Blank(line) && !StartsWithNumber(line) && !Contains(line, "WARNING")) {
        const std::string c = Clean(line);
        if (!c.empty()) warningText_ += (warningText_.empty() ? "" : " ") + c;
        if (--warning_ == 0) FinishWarning();
      } else {
        FinishWarning();
      }
    }
    if (line.starts_with("     =====")) {
      // The banner opens every problem's header (twice: above and below
      // the program name).  A banner after a problem's results begins the
      // next problem.
      if (!problem_ || phase_ != kInput || problem_->HasResults) Begin();
      return;
    }
    if (Contains(line, "Time and Date of Analysis")) {
      awaitTitle_ = true;
      return;
    }
    if (awaitTitle_) {
      const std::string_view t = Trim(line);
      if (t.empty() || t.find_first_not_of('-') == std::string_view::npos || Contains(t, "Date:")) return;
      awaitTitle_ = false;
      if (problem_) problem_->Heading = std::string(t);
      return;
    }
    if (Contains(line, "RESULTS -- ITERATION")) {
      if (!problem_) Begin();
      EndParagraph();
      phase_ = kResults;
      table_ = false;
      problem_->HasResults = true;
      problem_->Message.clear();
      const auto at = line.find("ITERATION") + 9;
      int n = 0;
      if (IntField(line, at, line.size() - at, n)) problem_->Iterations = n;
      return;
    }
    switch (phase_) {
      case kInput: Input(line); break;
      case kResults: Results(line); break;
      case kDone: Done(line); break;
    }
  }

  void Finish() {
    FinishWarning();
    EndParagraph();
    for (TReportProblem& p : out_.Problems) {
      if (p.HasResults || !p.Message.empty()) continue;
      // A soil-model stop writes its reason without a fixed marker and the
      // run ends at once: its last paragraph is its message.
      p.Message = !lastParagraph_.empty() && &p == &out_.Problems.back() && !out_.Closed
                      ? lastParagraph_
                      : "The analysis ended without results.";
    }
  }

 private:
  enum TPhase { kInput, kResults, kDone };

  void Begin() {
    EndParagraph();
    out_.Problems.emplace_back();
    problem_ = &out_.Problems.back();
    phase_ = kInput;
    table_ = tieback_ = collecting_ = false;
    lastParagraph_.clear();
  }

  void Warning(std::string_view line) {
    if (!problem_) Begin();
    FinishWarning();
    warningText_ = Clean(line);
    warning_ = 4;  // at most this many lines continue a warning
  }

  void FinishWarning() {
    if (warning_ == 0 && warningText_.empty()) return;
    warning_ = 0;
    if (problem_ && !warningText_.empty()) {
      auto& w = problem_->Warnings;
      if (std::find(w.begin(), w.end(), warningText_) == w.end()) w.push_back(warningText_);
    }
    warningText_.clear();
  }

  void EndParagraph() {
    if (!paragraph_.empty()) lastParagraph_ = paragraph_;
    paragraph_.clear();
    collecting_ = false;
  }

  void Input(std::string_view line) {
    if (!problem_) {
      // The engine stopped before it wrote a header: only its message
      // stands in the report.
      if (Blank(line)) return;
      Begin();
    }
    if (Blank(line)) {
      EndParagraph();
      return;
    }
    if (Contains(line, "WARNING") || IsPlainWarning(line)) Warning(line);
    const std::string c = Clean(line);
    if (!c.empty()) paragraph_ += (paragraph_.empty() ? "" : "\n") + c;
    if (IsErrorLine(line) && problem_->Message.empty()) collecting_ = true;
    if (collecting_ && !c.empty()) problem_->Message += (problem_->Message.empty() ? "" : "\n") + c;
  }

  void Results(std::string_view line) {
    if (!table_) {
      if (Contains(line, "DEFLECTION OFF Q - W CURVES")) {
        problem_->OffCurve = true;
        Note(line);
      } else if (Contains(line, "MAX ALLOWABLE DEFLECTION EXCEEDED AT")) {
        const auto at = line.find("AT ***") + 6;
        int n = 0;
        if (at < line.size() && IntField(line, at, 4, n)) problem_->StationsExceeded = n;
        if (problem_->StationsExceeded == 0) problem_->StationsExceeded = 1;
        Note(line);
      } else if (Contains(line, "SOLUTION NOT CLOSED")) {
        problem_->NotClosed = true;
        Note(line);
      } else if (line.starts_with("   ------")) {
        table_ = true;
      }
      return;
    }
    TReportRow row;
    if (ParseRow(line, row)) {
      problem_->Rows.push_back(row);
    } else if (Blank(line) && !problem_->Rows.empty()) {
      phase_ = kDone;
    }
  }

  // An outcome line of the results: the deflection off the curves is a
  // warning; the others tell why the solution is not a closed one.
  void Note(std::string_view line) {
    std::string c = Clean(line);
    if (problem_->OffCurve && Contains(line, "OFF Q - W")) {
      if (std::find(problem_->Warnings.begin(), problem_->Warnings.end(), c) == problem_->Warnings.end())
        problem_->Warnings.push_back(c);
      return;
    }
    // The allowable deflection message is the stronger one and comes
    // first; the closure message follows it.
    if (problem_->Message.empty()) problem_->Message = c;
  }

  void Done(std::string_view line) {
    if (Contains(line, "TIE BACK RESULTS")) {
      tieback_ = true;
      tiebackRows_ = false;
      return;
    }
    if (tieback_) {
      if (line.starts_with("   -----")) {
        tiebackRows_ = true;
        return;
      }
      TReportTieback t;
      if (tiebackRows_ && ParseTieback(line, t)) {
        problem_->Tiebacks.push_back(t);
        return;
      }
      if (tiebackRows_ && Blank(line)) tieback_ = false;
      if (tieback_ || Blank(line)) return;
    }
    if (Blank(line)) return;
    // Text after a complete problem that is not a header: the next problem
    // stopped before its header was written.
    Begin();
    Input(line);
  }

  TReportOutcome& out_;
  TReportProblem* problem_ = nullptr;
  TPhase phase_ = kInput;
  bool awaitTitle_ = false;
  bool table_ = false;
  bool tieback_ = false;
  bool tiebackRows_ = false;
  bool collecting_ = false;
  int warning_ = 0;
  std::string warningText_;
  std::string paragraph_;
  std::string lastParagraph_;
};

}  // namespace

RealParse ParseReal(std::string_view text, long double& value) {
  std::string_view t = text;
  if (!t.empty() && t[0] == '+') {
    t.remove_prefix(1);
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) return RealParse::Invalid;
  }
  if (t.empty()) return RealParse::Invalid;
  // from_chars also takes "inf", "nan" and friends; a number entry never
  // means those.
  if (t.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return RealParse::Invalid;
  long double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (ptr != t.data() + t.size()) return RealParse::Invalid;
  if (ec == std::errc::invalid_argument) return RealParse::Invalid;
  if (ec == std::errc::result_out_of_range) {
    if (LeadingExponent(t) < 0) {
      value = t[0] == '-' ? -0.0L : 0.0L;
      return RealParse::Ok;
    }
    return RealParse::Overflow;
  }
  if (ec != std::errc()) return RealParse::Invalid;
  value = v;
  return RealParse::Ok;
}

RealParse ParseEngineReal(std::string_view text, long double& value) {
  const RealParse plain = ParseReal(text, value);
  if (plain != RealParse::Invalid) return plain;
  const size_t sign = text.find_last_of("+-");
  if (sign == std::string_view::npos || sign == 0 || text.find_first_of("eE") != std::string_view::npos) {
    return RealParse::Invalid;
  }
  const std::string_view exponent = text.substr(sign + 1);
  const char before = text[sign - 1];
  if (exponent.size() != 3 || exponent.find_first_not_of("0123456789") != std::string_view::npos ||
      !((before >= '0' && before <= '9') || before == '.')) {
    return RealParse::Invalid;
  }
  std::string joined(text.substr(0, sign));
  joined += 'E';
  joined += text.substr(sign);
  return ParseReal(joined, value);
}


TWordReader TWordReader::FromText(std::string_view text) {
  TWordReader r;
  r.Split(text);
  return r;
}

void TWordReader::Split(std::string_view text) {
  // Lines end in CR LF, LF or a lone CR; a final line end does not start
  // another line.
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    lines_.push_back({std::string(line), WordsOf(line)});
    i = end;
    if (i < text.size() && text[i] == '\r') {
      ++i;
      if (i < text.size() && text[i] == '\n') ++i;
    } else if (i < text.size()) {
      ++i;  // '\n'
    }
  }
}

int TWordReader::WordCount() const {
  return AtEnd() ? 0 : static_cast<int>(lines_[line_].Words.size());
}

std::string TWordReader::NextWord() {
  while (line_ < lines_.size() && word_ >= lines_[line_].Words.size()) {
    ++line_;
    word_ = 0;
  }
  if (line_ >= lines_.size()) throw EInOutError(kIncomplete);
  return lines_[line_].Words[word_++];
}

void TWordReader::FailItem(const char* expected) const {
  throw EInOutError("Error on Line " + std::to_string(line_ + 1) + " Item " + std::to_string(word_) + "\r" +
                    expected);
}

long double TWordReader::ReadReal() {
  std::string word = NextWord();
  long double value = 0;
  // The engine's plot data may hold reals below 1E-99 in Fortran's form.
  if (ParseEngineReal(word, value) != RealParse::Ok) FailItem("A floating point number was expected but not found.");
  return value;
}

int TWordReader::ReadInteger() {
  std::string word = NextWord();
  long double value = 0;
  if (ParseReal(word, value) != RealParse::Ok || value != std::trunc(value) || value < -2147483648.0L ||
      value > 2147483647.0L) {
    FailItem("An integer was expected but not found.");
  }
  return static_cast<int>(value);
}

std::string TWordReader::ReadLine() {
  if (line_ >= lines_.size()) throw EInOutError(kIncomplete);
  std::string text = lines_[line_].Line;
  ++line_;
  word_ = 0;
  return text;
}

TPlotFile ParsePlotFile(const std::string& text) {
  TPlotFile file;
  TPlotTokens tokens(text);
  try {
    TPlotParser(file, tokens).Read();
    file.Complete = true;
  } catch (const EInOutError& e) {
    file.Error = e.what();
  }
  return file;
}

TReportOutcome ParseReport(std::string_view text) {
  TReportOutcome out;
  out.Read = true;
  TParser parser(out);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    parser.Line(line);
    pos = end + 1;
  }
  parser.Finish();
  return out;
}

}  // namespace ramvex::previous
