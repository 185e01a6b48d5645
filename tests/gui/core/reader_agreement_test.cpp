// The token reader, the reals, the plot data and the report's outcome as
// the faster readers give them, held to the straightforward readers they
// replaced (previous_readers.h): every bundled report, plot file and data
// file, the same files damaged and rewritten in awkward ways, and a table of
// awkward inputs.  Values must agree bit for bit and messages word for word.
// The plot files are also read by the test's own tokens and strtold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "NumberText.h"
#include "PlotFile.h"
#include "ReportOutcome.h"
#include "WordRead.h"
#include "golden.h"
#include "previous_readers.h"

namespace ramvex {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(RAMVEX_SOURCE_DIR);

// Every file under the examples and the tests with one of the extensions.
std::vector<fs::path> FilesEndingIn(std::initializer_list<const char*> extensions) {
  std::vector<fs::path> files;
  for (const char* top : {"examples", "tests"}) {
    for (const auto& e : fs::recursive_directory_iterator(kSource / top)) {
      if (!e.is_regular_file()) continue;
      const std::string ext = e.path().extension().string();
      if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Text(const fs::path& path) { return test::readTextFile(path); }

// Equal to the last bit, the sign of zero included.
bool Same(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string Shown(long double v) {
  std::ostringstream s;
  s.precision(21);
  s << v;
  return s.str();
}

// ---------------------------------------------------------------- reals

struct TParsed {
  RealParse Result;
  long double Value;
};

TParsed Plain(std::string_view t) {
  long double v = -7;
  return {ParseReal(t, v), v};
}
TParsed PlainBefore(std::string_view t) {
  long double v = -7;
  return {previous::ParseReal(t, v), v};
}
TParsed Engine(std::string_view t) {
  long double v = -7;
  return {ParseEngineReal(t, v), v};
}
TParsed EngineBefore(std::string_view t) {
  long double v = -7;
  return {previous::ParseEngineReal(t, v), v};
}

void ExpectSameReal(const std::string& t) {
  const TParsed a = Plain(t), b = PlainBefore(t);
  EXPECT_EQ(a.Result, b.Result) << '"' << t << '"';
  EXPECT_TRUE(Same(a.Value, b.Value)) << '"' << t << "\": " << Shown(a.Value) << " against " << Shown(b.Value);
  const TParsed c = Engine(t), d = EngineBefore(t);
  EXPECT_EQ(c.Result, d.Result) << '"' << t << '"';
  EXPECT_TRUE(Same(c.Value, d.Value)) << '"' << t << "\": " << Shown(c.Value) << " against " << Shown(d.Value);
}

// The forms a reader meets, plain and awkward: the engine's E and Fortran
// forms, signs, points at either end, leading and trailing zeros, 19 and 20
// significant digits, the ends of the exact powers of ten (1E27, 1E28),
// the ends of long double, and what is not a number.
const char* const kAwkwardReals[] = {
    "0", "-0", "+0", "0.", ".0", "-.0", "0.000E+00", "-0.000E+00", "0e0", "-0e99999", "0e5000", "1", "-1", "+1",
    "1.", ".5", "-.5", "+.5", "5.e3", "1.e-3", "0.154E+01", "-0.368E+02", "0.100E-06", "0.534E+10", "1.234-100",
    "0.9794-101", "-0.12+105", "0.5+000", "1.5-05", "1E+4000", "1E-5000", "-1E-5000", "1e4932", "1.18973149535723177e4932",
    "1.2e4932", "3.6e-4951", "3.7e-4951", "1e-4945", "1e-4940", "0.0001e-4940", "9999999999999999999",
    "18446744073709551615", "18446744073709551616", "99999999999999999999", "1234567890123456789e-27",
    "1234567890123456789e27", "1234567890123456789e28", "1234567890123456789e-28", "1e27", "1e28", "1e-27", "1e-28",
    "0.0000000000000000000000000000000000000000001", "000000000000000000000000000000000000000000001",
    "1.000000000000000000000", "0.1", "0.2", "0.3", "2.675", "1.005", "5e-324", "4.9406564584124654e-324",
    "1.7976931348623157e308", "1e-1", "1E-1", "1e+1", "1E+01", "1E+0001", "1e", "1e+", "1e-", "e5", ".", "-", "+",
    "", "+-1", "-+1", "--1", "++1", "1,5", "1.5.", "1e5.5", "1e5e5", "inf", "-inf", "nan", "NaN", "infinity",
    "0x10", "0x1p3", " 1", "1 ", "\t1", "1\r", "1d5", "1D5", "1.5d-3", "12-", "-12-3", "1.2.3-100", "1.23-1000",
    "1.23-10", "1.23+100", ".5-100", "5.-100", "-.5-100", "+1.5-100", "1E5-100", "1-1-100", "******", "1.0-",
    "2147483647", "-2147483648", "2147483648", "-2147483649", "3.0", "3.5", "1e9", "1e10", "-0.0",
};

TEST(ReaderAgreement, AwkwardRealsReadAsBefore) {
  for (const char* t : kAwkwardReals) ExpectSameReal(t);
}

// Plain decimals as the engine and an editor write them, in every size:
// the fast path and the library must give the same long double.
TEST(ReaderAgreement, RandomDecimalsReadAsBeforeAndAsStrtold) {
  std::mt19937_64 random(20261214);
  const char digits[] = "0123456789";
  for (int k = 0; k < 200000; ++k) {
    std::string t;
    switch (random() % 4) {
      case 0: t += '-'; break;
      case 1: t += '+'; break;
      default: break;
    }
    const int whole = static_cast<int>(random() % 12);
    const int fraction = static_cast<int>(random() % 14);
    for (int i = 0; i < whole; ++i) t += digits[random() % 10];
    if (fraction > 0 || random() % 2) t += '.';
    for (int i = 0; i < fraction; ++i) t += digits[random() % 10];
    if (whole + fraction == 0) t += digits[random() % 10];
    if (random() % 3 != 0) {
      t += random() % 2 ? 'E' : 'e';
      const int sign = static_cast<int>(random() % 3);
      if (sign == 1) t += '+';
      if (sign == 2) t += '-';
      const int exponent = static_cast<int>(random() % 45);
      if (random() % 4 == 0) t += '0';
      t += std::to_string(exponent);
    }
    const TParsed a = Plain(t), b = PlainBefore(t);
    ASSERT_EQ(a.Result, b.Result) << t;
    ASSERT_TRUE(Same(a.Value, b.Value)) << t << ": " << Shown(a.Value) << " against " << Shown(b.Value);
    // The reference outside the program: the C library in the C locale.
    const std::string c = t[0] == '+' ? t.substr(1) : t;
    char* end = nullptr;
    const long double expected = std::strtold(c.c_str(), &end);
    ASSERT_EQ(a.Result, RealParse::Ok) << t;
    ASSERT_EQ(*end, '\0') << t;
    ASSERT_TRUE(Same(a.Value, expected)) << t << ": " << Shown(a.Value) << " against " << Shown(expected);
  }
}

// The engine's E10.3 and E12.3 fields of every exponent, and their Fortran
// form below 1E-99.
TEST(ReaderAgreement, EngineFieldsOfEveryExponent) {
  std::mt19937 random(7);
  for (int e = -120; e <= 120; ++e) {
    for (int k = 0; k < 40; ++k) {
      char mantissa[16];
      std::snprintf(mantissa, sizeof mantissa, "%s0.%03u", random() % 2 ? "-" : "", static_cast<unsigned>(random() % 1000));
      char field[32];
      if (std::abs(e) < 100)
        std::snprintf(field, sizeof field, "%sE%+03d", mantissa, e);
      else
        std::snprintf(field, sizeof field, "%s%+04d", mantissa, e);
      ExpectSameReal(field);
    }
  }
}

// ---------------------------------------------------------------- tokens

// Runs the same steps on both token readers and compares every answer and
// every message.  `steps` picks the step: 0 word, 1 real, 2 integer, 3 line.
template <typename Pick>
void ExpectSameTokens(const std::string& text, Pick pick, const std::string& what) {
  TWordReader now = TWordReader::FromText(text);
  previous::TWordReader before = previous::TWordReader::FromText(text);
  ASSERT_EQ(now.LineCount(), before.LineCount()) << what;
  for (int step = 0; step < 200000; ++step) {
    ASSERT_EQ(now.AtEnd(), before.AtEnd()) << what << " step " << step;
    ASSERT_EQ(now.WordCount(), before.WordCount()) << what << " step " << step;
    ASSERT_EQ(now.LineIndex(), before.LineIndex()) << what << " step " << step;
    ASSERT_EQ(now.WordIndex(), before.WordIndex()) << what << " step " << step;
    if (now.AtEnd()) break;
    std::string a, b;
    const int kind = pick();
    auto run = [&](auto& reader, std::string& out) {
      try {
        switch (kind) {
          case 0: out = "word " + reader.NextWord(); break;
          case 1: {
            const long double v = reader.ReadReal();
            out = "real " + Shown(v) + (std::signbit(v) ? " negative" : "");
            break;
          }
          case 2: out = "integer " + std::to_string(reader.ReadInteger()); break;
          default: out = "line " + reader.ReadLine(); break;
        }
      } catch (const EInOutError& e) {
        out = std::string("error ") + e.what();
      }
    };
    run(now, a);
    run(before, b);
    ASSERT_EQ(a, b) << what << " step " << step;
  }
}

// The texts a test reads in several ways: the file as it is, with CR LF,
// with lone CRs, with tabs for blanks, with trailing blanks and empty lines,
// and cut short at several places.
std::vector<std::pair<std::string, std::string>> Variants(const std::string& name, const std::string& text) {
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
  };
  std::vector<std::pair<std::string, std::string>> v = {
      {name, text},
      {name + " with CR LF", replaced(text, "\n", "\r\n")},
      {name + " with lone CR", replaced(text, "\n", "\r")},
      {name + " with tabs", replaced(text, "   ", "\t")},
      {name + " with trailing blanks and empty lines", replaced(text, "\n", " \t \n\n")},
      {name + " with form feeds and vertical tabs", replaced(text, "  ", " \f\v")},
      {name + " without its last line end", text.substr(0, text.find_last_not_of("\r\n") + 1)},
  };
  for (int k = 1; k <= 7; ++k) {
    const size_t at = text.size() * k / 8;
    v.push_back({name + " cut at " + std::to_string(at), text.substr(0, at)});
  }
  return v;
}

// Damages: characters replaced by ones a reader has to think about.
std::string Damaged(std::string text, std::mt19937& random, int changes) {
  const char awkward[] = " \t\r\n\v\f+-.eEdD0123456789*x,";
  for (int k = 0; k < changes && !text.empty(); ++k) {
    text[random() % text.size()] = awkward[random() % (sizeof awkward - 1)];
  }
  return text;
}

// The files the token reader reads: plot data, data files and their stage
// files, and the project seeds of the fuzzing run.
std::vector<fs::path> TokenFiles() {
  std::vector<fs::path> files = FilesEndingIn({".rv5p", ".rv5d", ".rv4d", ".rvd", ".st1", ".st2"});
  for (const auto& e : fs::directory_iterator(kSource / "tests" / "fuzz" / "seeds" / "project"))
    if (e.is_regular_file()) files.push_back(e.path());
  return files;
}

TEST(ReaderAgreement, TokenReaderAnswersAsBeforeOnEveryBundledFile) {
  const std::vector<fs::path> files = TokenFiles();
  ASSERT_GE(files.size(), 30u);
  std::mt19937 random(11);
  for (const fs::path& f : files) {
    const std::string text = Text(f);
    for (const auto& [what, variant] : Variants(f.filename().string(), text)) {
      ExpectSameTokens(variant, [] { return 1; }, what + " read as reals");
      ExpectSameTokens(variant, [] { return 2; }, what + " read as integers");
      ExpectSameTokens(variant, [&] { return static_cast<int>(random() % 4); }, what + " read by turns");
    }
    for (int k = 0; k < 10; ++k) {
      ExpectSameTokens(Damaged(text, random, 1 + 2 * k), [&] { return static_cast<int>(random() % 4); },
                       f.filename().string() + " damaged " + std::to_string(k));
    }
  }
}

TEST(ReaderAgreement, TokenReaderOnAwkwardTexts) {
  const char* const texts[] = {
      "", "\n", "\r", "\r\n", "\n\n\n", "\r\r\n\n\r", " ", "\t", " \t \v\f ", "1", "1\n", "1\r", "1\r\n",
      "1\n\r2", "1\r\r2", "\v1\f", "1\v2 3", "a\0b 2"  // an embedded NUL is a character like any other
      ,
      "  0.154E+01   -0.368E+02\r\n0.100E-06\t1.234-100\n\n+4 -0 1e5000 1e-5000 x\n", "title\n\n3 1.5 x\n",
      "\x01\x02 5 \x7f 6 \x1f", "\xa0" "5\xa0 6",
  };
  for (const char* t : texts) {
    for (int pick = 0; pick < 4; ++pick)
      ExpectSameTokens(t, [pick] { return pick; }, std::string("\"") + t + "\" step kind " + std::to_string(pick));
  }
  const std::string withNul("1 \0 2\n3", 7);
  for (int pick = 0; pick < 4; ++pick) ExpectSameTokens(withNul, [pick] { return pick; }, "text with NUL");
}

// The messages, spelled out: line and item of the word that is not a
// number, and the early end.
TEST(ReaderAgreement, MessagesNameLineAndItem) {
  struct Case {
    const char* text;
    int reals;  // reals read before the one that fails
    const char* message;
  };
  const Case cases[] = {
      {"1 2\r\n3 x 5\r\n", 3, "Error on Line 2 Item 2\rA floating point number was expected but not found."},
      {"1\r2\r\r\t3 4 1E+5000\n", 4, "Error on Line 4 Item 3\rA floating point number was expected but not found."},
      {"1.234-100 0.5D+01", 1, "Error on Line 1 Item 2\rA floating point number was expected but not found."},
      {"1 2 3   \n\n  \t \n", 3, "This file either invalid or incomplete."},
      {"", 0, "This file either invalid or incomplete."},
  };
  for (const Case& c : cases) {
    TWordReader r = TWordReader::FromText(c.text);
    for (int k = 0; k < c.reals; ++k) r.ReadReal();
    try {
      r.ReadReal();
      ADD_FAILURE() << c.text;
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
}

// ---------------------------------------------------------------- plot data

void ExpectSamePlot(const TPlotFile& a, const TPlotFile& b, const std::string& what) {
  ASSERT_EQ(a.Error, b.Error) << what;
  ASSERT_EQ(a.Complete, b.Complete) << what;
  ASSERT_EQ(a.BlockCount, b.BlockCount) << what;
  ASSERT_EQ(a.Blocks.size(), b.Blocks.size()) << what;
  for (size_t k = 0; k < a.Blocks.size(); ++k) {
    const TPlotBlock& x = a.Blocks[k];
    const TPlotBlock& y = b.Blocks[k];
    const std::string where = what + " block " + std::to_string(k + 1);
    ASSERT_EQ(x.Read, y.Read) << where;
    ASSERT_EQ(x.PressureCount, y.PressureCount) << where;
    ASSERT_EQ(x.Units, y.Units) << where;
    ASSERT_EQ(x.PYCount, y.PYCount) << where;
    ASSERT_EQ(x.Sets, y.Sets) << where;
    ASSERT_EQ(x.NodeCount, y.NodeCount) << where;
    ASSERT_EQ(x.NodeUnits, y.NodeUnits) << where;
    ASSERT_EQ(x.Pressure.size(), y.Pressure.size()) << where;
    for (size_t i = 0; i < x.Pressure.size(); ++i) {
      const TPlotPressure& p = x.Pressure[i];
      const TPlotPressure& q = y.Pressure[i];
      ASSERT_TRUE(Same(p.Depth, q.Depth) && Same(p.Total, q.Total) && Same(p.Soils, q.Soils) &&
                  Same(p.Surcharge, q.Surcharge))
          << where << " pressure " << i;
    }
    ASSERT_EQ(x.PYCurves.size(), y.PYCurves.size()) << where;
    for (size_t c = 0; c < x.PYCurves.size(); ++c) {
      const TPYCurve& p = x.PYCurves[c];
      const TPYCurve& q = y.PYCurves[c];
      ASSERT_TRUE(Same(p.Label, q.Label)) << where << " curve " << c;
      ASSERT_EQ(p.PointCount, q.PointCount) << where << " curve " << c;
      ASSERT_EQ(p.CutY.has_value(), q.CutY.has_value()) << where << " curve " << c;
      if (p.CutY) {
        ASSERT_TRUE(Same(*p.CutY, *q.CutY)) << where << " curve " << c;
      }
      ASSERT_EQ(p.Points.size(), q.Points.size()) << where << " curve " << c;
      for (size_t i = 0; i < p.Points.size(); ++i) {
        ASSERT_TRUE(Same(p.Points[i].Y, q.Points[i].Y) && Same(p.Points[i].P, q.Points[i].P))
            << where << " curve " << c << " point " << i;
      }
    }
    ASSERT_EQ(x.Nodes.size(), y.Nodes.size()) << where;
    for (size_t i = 0; i < x.Nodes.size(); ++i) {
      const TPlotNode& p = x.Nodes[i];
      const TPlotNode& q = y.Nodes[i];
      ASSERT_TRUE(Same(p.Depth, q.Depth) && Same(p.Deflection, q.Deflection) && Same(p.Moment, q.Moment) &&
                  Same(p.Shear, q.Shear) && Same(p.Reaction, q.Reaction))
          << where << " node " << i;
    }
  }
}

// The values of a plot file in the order of the file, as the parse holds
// them: counts and codes as integers, the rest as they were read.
std::vector<long double> Flattened(const TPlotFile& f) {
  std::vector<long double> v;
  for (const TPlotBlock& b : f.Blocks) {
    v.push_back(b.PressureCount);
    for (const TPlotPressure& p : b.Pressure) v.insert(v.end(), {p.Depth, p.Total, p.Soils, p.Surcharge});
    v.push_back(b.Units);
    v.push_back(b.PYCount);
    for (const TPYCurve& c : b.PYCurves) {
      v.push_back(c.Label);
      v.push_back(c.PointCount);
      for (const TPYPoint& p : c.Points) v.insert(v.end(), {p.Y, p.P});
    }
    v.push_back(b.Sets);
    v.push_back(b.NodeCount);
    v.push_back(b.NodeUnits);
    for (const TPlotNode& n : b.Nodes) v.insert(v.end(), {n.Depth, n.Deflection, n.Moment, n.Shear, n.Reaction});
  }
  return v;
}

// The test's own reading of a whole plot file: blank-separated words, each
// read by strtold, a Fortran exponent without E given its E first.
std::vector<long double> ReadByStrtold(const std::string& text) {
  std::istringstream in(text);
  std::vector<long double> v;
  for (std::string w; in >> w;) {
    const size_t sign = w.find_last_of("+-");
    if (sign != std::string::npos && sign > 0 && w.find_first_of("eE") == std::string::npos) w.insert(sign, "E");
    char* end = nullptr;
    v.push_back(std::strtold(w.c_str(), &end));
    EXPECT_EQ(*end, '\0') << w;
  }
  return v;
}

std::vector<fs::path> PlotFiles() { return FilesEndingIn({".rv5p"}); }

TEST(ReaderAgreement, EveryBundledPlotFileReadsAsByStrtold) {
  const std::vector<fs::path> files = PlotFiles();
  ASSERT_GE(files.size(), 9u);
  for (const fs::path& f : files) {
    const std::string text = Text(f);
    const TPlotFile plot = ParsePlotFile(text);
    ASSERT_TRUE(plot.Complete) << f << ": " << plot.Error;
    const std::vector<long double> got = Flattened(plot);
    const std::vector<long double> expected = ReadByStrtold(text);
    ASSERT_EQ(got.size(), expected.size()) << f;
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_TRUE(Same(got[i], expected[i])) << f << " value " << i << ": " << Shown(got[i]) << " against "
                                             << Shown(expected[i]);
    }
    // From the file as the collector reads it, the same.
    ExpectSamePlot(LoadPlotFile(f), plot, f.string() + " loaded");
  }
}

TEST(ReaderAgreement, PlotFilesReadAsBeforeHoweverWrittenOrDamaged) {
  std::mt19937 random(5);
  for (const fs::path& f : PlotFiles()) {
    const std::string text = Text(f);
    for (const auto& [what, variant] : Variants(f.filename().string(), text))
      ExpectSamePlot(ParsePlotFile(variant), previous::ParsePlotFile(variant), what);
    // Cut after every line, so that every part of a block is the last one
    // read once.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      const std::string cut = text.substr(0, at + 1);
      ExpectSamePlot(ParsePlotFile(cut), previous::ParsePlotFile(cut), f.filename().string() + " cut at " +
                                                                          std::to_string(at + 1));
    }
    for (int k = 0; k < 200; ++k) {
      const std::string damaged = Damaged(text, random, 1 + k % 5);
      ExpectSamePlot(ParsePlotFile(damaged), previous::ParsePlotFile(damaged),
                     f.filename().string() + " damaged " + std::to_string(k));
    }
  }
}

// A table of awkward plot files with what the reader makes of them.
TEST(ReaderAgreement, AwkwardPlotFiles) {
  const std::string block = "1\r\n 0.0 1.234-100 +0.5E+01 0.9794-101\r\n 1\r\n 1 2.5 1\r 0.1 -0.2E+03\n 1 2 1\t\n"
                            " 0 0 0 0 0\n 12 1e-5000 -0 1E+27 1E-27\n";
  struct Case {
    std::string text;
    bool complete;
    const char* error;
  };
  const Case cases[] = {
      {block, true, ""},
      {block + "   \n\n", true, ""},
      {block.substr(0, block.size() - 4), false,
       "Error on Line 8 Item 5\rA floating point number was expected but not found."},
      // Fewer tokens left than a count asks for.
      {block.substr(0, block.rfind(" 12")), false, "This file either invalid or incomplete."},
      {"1\n0 0 0\n", false, "This file either invalid or incomplete."},
      {"1\n0 0 x 0\n", false, "Error on Line 2 Item 3\rA floating point number was expected but not found."},
      {"1\n0 0 x 0 1 0 1 1 1 0 0 0 0 0 0\n", false,
       "Error on Line 2 Item 3\rA floating point number was expected but not found."},
      {"1\n0 0 1E+5000 0 1 0 1 1 1 0 0 0 0 0 0\n", false,
       "Error on Line 2 Item 3\rA floating point number was expected but not found."},
      {"1.5\n", false, "Error on Line 1 Item 1\rAn integer was expected but not found."},
      {"2147483647\n1\n", false, "This file either invalid or incomplete."},
      {"", false, "This file either invalid or incomplete."},
  };
  for (const Case& c : cases) {
    const TPlotFile now = ParsePlotFile(c.text);
    EXPECT_EQ(now.Complete, c.complete) << c.text;
    EXPECT_EQ(now.Error, c.error) << c.text;
    ExpectSamePlot(now, previous::ParsePlotFile(c.text), c.text);
  }
  const TPlotFile p = ParsePlotFile(block);
  ASSERT_TRUE(p.Complete);
  EXPECT_EQ(p.Blocks[0].Pressure[0].Total, std::strtold("1.234E-100", nullptr));
  EXPECT_EQ(p.Blocks[0].Pressure[0].Soils, 5.0L);
  EXPECT_EQ(p.Blocks[0].Pressure[0].Surcharge, std::strtold("0.9794E-101", nullptr));
  const TPlotNode& n = p.Blocks[0].Nodes[1];
  EXPECT_EQ(n.Depth, 12.0L);
  EXPECT_EQ(n.Deflection, 0.0L);
  EXPECT_FALSE(std::signbit(n.Deflection));
  EXPECT_EQ(n.Moment, 0.0L);
  EXPECT_TRUE(std::signbit(n.Moment));
  EXPECT_EQ(n.Shear, 1e27L);
  EXPECT_EQ(n.Reaction, std::strtold("1E-27", nullptr));
}

// A plot file that cannot be read fails as before: a missing file with its
// name, a folder with the library's own read error.
TEST(ReaderAgreement, UnreadablePlotFiles) {
  const fs::path missing = fs::temp_directory_path() / "ramvex-reader-agreement-missing.rv5p";
  EXPECT_EQ(LoadPlotFile(missing).Error, "Cannot open file " + missing.string());
  const fs::path folder = fs::temp_directory_path();
  std::string before = "(no error)", now = "(no error)";
  try {
    std::ifstream in(folder, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {
    before = e.what();
  }
  try {
    LoadPlotFile(folder);
  } catch (const std::exception& e) {
    now = e.what();
  }
  EXPECT_EQ(now, before);
  try {
    TWordReader r(folder);
    now = "(no error)";
  } catch (const std::exception& e) {
    now = e.what();
  }
  EXPECT_EQ(now, before);
}

// ---------------------------------------------------------------- reports

void ExpectSameReport(const TReportOutcome& a, const TReportOutcome& b, const std::string& what) {
  ASSERT_EQ(a.Read, b.Read) << what;
  ASSERT_EQ(a.Closed, b.Closed) << what;
  ASSERT_EQ(a.Problems.size(), b.Problems.size()) << what;
  for (size_t k = 0; k < a.Problems.size(); ++k) {
    const TReportProblem& x = a.Problems[k];
    const TReportProblem& y = b.Problems[k];
    const std::string where = what + " problem " + std::to_string(k + 1);
    ASSERT_EQ(x.Heading, y.Heading) << where;
    ASSERT_EQ(x.HasResults, y.HasResults) << where;
    ASSERT_EQ(x.Iterations, y.Iterations) << where;
    ASSERT_EQ(x.OffCurve, y.OffCurve) << where;
    ASSERT_EQ(x.StationsExceeded, y.StationsExceeded) << where;
    ASSERT_EQ(x.NotClosed, y.NotClosed) << where;
    ASSERT_EQ(x.Message, y.Message) << where;
    ASSERT_EQ(x.Warnings, y.Warnings) << where;
    ASSERT_EQ(x.Rows.size(), y.Rows.size()) << where;
    for (size_t i = 0; i < x.Rows.size(); ++i) {
      const TReportRow& p = x.Rows[i];
      const TReportRow& q = y.Rows[i];
      ASSERT_TRUE(p.Station == q.Station && Same(p.X, q.X) && Same(p.Deflection, q.Deflection) &&
                  Same(p.Slope, q.Slope) && Same(p.Moment, q.Moment) && Same(p.Shear, q.Shear) &&
                  Same(p.Reaction, q.Reaction) && Same(p.EI, q.EI))
          << where << " row " << i;
    }
    ASSERT_EQ(x.Tiebacks.size(), y.Tiebacks.size()) << where;
    for (size_t i = 0; i < x.Tiebacks.size(); ++i) {
      const TReportTieback& p = x.Tiebacks[i];
      const TReportTieback& q = y.Tiebacks[i];
      ASSERT_TRUE(p.Number == q.Number && p.Station == q.Station && Same(p.Depth, q.Depth) &&
                  Same(p.HorizontalForce, q.HorizontalForce) && Same(p.AnchorForce, q.AnchorForce) &&
                  Same(p.TiebackForce, q.TiebackForce))
          << where << " tieback " << i;
    }
  }
}

std::vector<fs::path> ReportFiles() { return FilesEndingIn({".rv5o"}); }

// Lines the engine writes when a problem ends otherwise than closed, and
// its warnings, to be put into the bundled reports.
const char* const kEngineLines[] = {
    "     ***** SOLUTION NOT CLOSED WITHIN SPECIFIED'TOLERANCE *****",
    "     ***** MAX ALLOWABLE DEFLECTION EXCEEDED AT ***  12  *** STATIONS *****",
    "     ***** DEFLECTION OFF Q - W CURVES *****",
    "     ERROR STOP -- DATA FILE UNREADABLE AT LINE 2",
    "     NUMBER OF INCREMENTS MUST BE 1 TO 300, NOT 301",
    "     TOO MUCH DATA FOR AVAILABLE STORAGE",
    "      STOP 3",
    "      STOP x",
    "       --------------------WARNING----------------------",
    "                             **** WARNING ****",
    "     ---- WARNING ---- THE WALL IS SHORTER THAN THE SOIL PROFILE",
    "     Net active pressure is negative. The wall is analysed without earth pressure.",
    "     ----- ----",
    "     -- WARNING",
    "WARNING--",
    "     END OF ANALYSIS",
    "     =========================================================================",
    "                          Time and Date of Analysis",
    "     RESULTS -- ITERATION  7",
    "   ------",
    "     TIE BACK RESULTS",
    "   -----",
    "      1     12    0.120E+03         0.1234E+04     0.1300E+04     0.6500E+04",
    "    12  0.720E+02  0.123E+00 -0.456E-02  0.789E+05 -0.123E+04  0.456E+02  0.534E+10",
    "    12  ********** 0.123E+00 ************  0.789-105 -0.123E+04  nan  inf",
    "",
    "   \t  \r",
    "*****",
};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& l : lines) text += l + end;
  return text;
}

TEST(ReaderAgreement, EveryBundledReportReadsAsBefore) {
  const std::vector<fs::path> files = ReportFiles();
  ASSERT_GE(files.size(), 9u);
  for (const fs::path& f : files) {
    const std::string text = Text(f);
    const TReportOutcome now = ParseReport(text);
    EXPECT_TRUE(now.AllClosed()) << f;
    ExpectSameReport(now, previous::ParseReport(text), f.string());
    ExpectSameReport(ReadReport(f), now, f.string() + " read from the file");
    for (const auto& [what, variant] : Variants(f.filename().string(), text))
      ExpectSameReport(ParseReport(variant), previous::ParseReport(variant), what);
  }
}

// The bundled reports with the engine's outcome, stop and warning lines put
// in at random places, lines dropped and characters damaged: the reader's
// paths through error stops, soil-model stops, warnings over several lines
// and cut tables, each compared with the previous reader.
TEST(ReaderAgreement, ReportsWithEngineLinesPutInReadAsBefore) {
  std::mt19937 random(3);
  for (const fs::path& f : ReportFiles()) {
    const std::vector<std::string> lines = LinesOf(Text(f));
    for (int k = 0; k < 150; ++k) {
      std::vector<std::string> l = lines;
      const int edits = 1 + static_cast<int>(random() % 8);
      for (int e = 0; e < edits; ++e) {
        const size_t at = random() % (l.size() + 1);
        switch (random() % 4) {
          case 0:
          case 1: l.insert(l.begin() + static_cast<long>(at), kEngineLines[random() % std::size(kEngineLines)]); break;
          case 2:
            if (at < l.size()) l.erase(l.begin() + static_cast<long>(at));
            break;
          default:
            if (at < l.size()) l[at] = Damaged(l[at], random, 2);
            break;
        }
      }
      if (random() % 3 == 0) l.resize(random() % (l.size() + 1));
      const std::string text = Joined(l, random() % 2 ? "\n" : "\r\n");
      ExpectSameReport(ParseReport(text), previous::ParseReport(text), f.filename().string() + " edit " +
                                                                          std::to_string(k));
    }
  }
}

TEST(ReaderAgreement, ReportsOfEngineLinesAloneReadAsBefore) {
  std::mt19937 random(17);
  for (int k = 0; k < 3000; ++k) {
    std::vector<std::string> l;
    const int n = static_cast<int>(random() % 40);
    for (int i = 0; i < n; ++i) l.push_back(kEngineLines[random() % std::size(kEngineLines)]);
    const std::string text = Joined(l);
    ExpectSameReport(ParseReport(text), previous::ParseReport(text), "engine lines " + std::to_string(k) + ":\n" + text);
  }
}

}  // namespace
}  // namespace ramvex
