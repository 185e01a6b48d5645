// The data file's record descriptions: every record, written from a row of
// distinct values and read back through the same description, gives the
// row again in every unit system and problem; a description with one field
// changed does not, so the check would catch a reader and a writer that
// drifted apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DefinedTables.h"
#include "ProgramData.h"
#include "ProjectRecords.h"
#include "WordRead.h"

namespace ramvex {
namespace {

constexpr int kNestedRows = 3;  // a nested table's rows; no table's MinRows

struct TCase {
  int Units;
  bool LongTerm;
};
const TCase kCases[] = {{kEnglishUnits, false}, {kSIUnits, false}, {kOtherUnits, false}, {kEnglishUnits, true}};

// Fills the cells the record writes with values no two fields share and no
// cell holds by default.
void FillRow(const TRowRecord& record, TGridTable& t) {
  if (t.RowCount() < 1) t.SetRowCount(1);
  int i = 0;
  for (const TCellField& f : record.Fields) {
    ++i;
    if (f.Column < 0) continue;
    switch (f.Format) {
      case TFormat::Integer:
      case TFormat::Count:
        // A choice column takes its second choice: no record has two.
        t.Column(f.Column)->SetInt(0, dynamic_cast<TEnumColumn*>(t.Column(f.Column)) ? 2 : 10 + 7 * i);
        break;
      case TFormat::Real: t.Column(f.Column)->SetFloat(0, 1.25L + 3 * i); break;
      case TFormat::NestedRows: t.Nested(f.Column, 0)->SetRowCount(kNestedRows); break;
    }
  }
}

// Whether `read` takes back what `written` writes: each value of the
// written row in the cell the writer took it from.
::testing::AssertionResult Agree(const TRowRecord& written, const TRowRecord& read, const TCase& c) {
  auto from = CreateProjectTables();
  auto to = CreateProjectTables();
  TGridTable& source = written.Table(*from, c.LongTerm);
  TGridTable& target = read.Table(*to, c.LongTerm);
  FillRow(written, source);
  if (target.RowCount() < 1) target.SetRowCount(1);
  const TRecordContext context{c.Units, {}, c.LongTerm};
  std::string text;
  try {
    WriteRow(text, written, &source, 0, context);
    TWordReader r = TWordReader::FromText(text);
    ReadRow(r, read, &target, 0, context);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << written.Name << ": " << e.what() << " reading " << text;
  }
  for (const TCellField& f : written.Fields) {
    if (f.Column < 0 || (f.Presence == TPresence::ShortTerm && c.LongTerm)) continue;
    const auto failure = [&] {
      return ::testing::AssertionFailure() << written.Name << ", column " << f.Column << " not read back from "
                                           << text;
    };
    switch (f.Format) {
      case TFormat::Integer:
      case TFormat::Count:
        if (target.Int(f.Column, 0) != source.Int(f.Column, 0)) return failure();
        break;
      case TFormat::Real: {
        const long double want = source.Float(f.Column, 0);
        if (std::fabs(target.Float(f.Column, 0) - want) > 1e-7L * std::fabs(want)) return failure();
        break;
      }
      case TFormat::NestedRows: {
        const TGridTable* nested = target.Nested(f.Column, 0);
        if (!nested || nested->RowCount() != kNestedRows) return failure();
        break;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ProjectRecords, EveryRowRecordReadsWhatItWrites) {
  for (const TRowRecord* record : RowRecords()) {
    for (const TCase& c : kCases) {
      SCOPED_TRACE(testing::Message() << record->Name << ", units " << c.Units << ", long term " << c.LongTerm);
      EXPECT_TRUE(Agree(*record, *record, c));
      // One record is one line, a value per field.
      auto tables = CreateProjectTables();
      TGridTable& t = record->Table(*tables, c.LongTerm);
      FillRow(*record, t);
      std::string text;
      WriteRow(text, *record, &t, 0, {c.Units, {}, c.LongTerm});
      ASSERT_EQ(text.find("\r\n"), text.size() - 2) << text;
      EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\t')), record->Fields.size() - 1) << text;
    }
  }
}

// The values the long-term problem computes itself are written as 0 and
// not read, whatever the table holds.
TEST(ProjectRecords, LongTermProblemWritesNoOptionalPressureCoefficient) {
  auto tables = CreateProjectTables();
  TGridTable& clay = *tables->TblClay1;
  clay.Column(kClayPressureCoefficient)->SetFloat(0, 0.4L);
  std::string text;
  WriteRow(text, SoilValuesRecord(kSoftClay), &clay, 0, {kEnglishUnits, {}, true});
  EXPECT_EQ(text.substr(text.rfind('\t')), "\t0\r\n");
  // Weak rock's sixth value is its RQD, written in either problem.
  TGridTable& rock = *tables->TblRock2;
  rock.Column(kWeakRockRQD)->SetFloat(0, 75);
  text.clear();
  WriteRow(text, SoilValuesRecord(kWeakRock), &rock, 0, {kEnglishUnits, {}, true});
  EXPECT_EQ(text.substr(text.rfind('\t')), "\t75\r\n");
}

// Every single change of a field, the way a reader and a writer kept apart
// drift: another column, another file unit, a field left out.
TEST(ProjectRecords, AChangedDescriptionIsCaught) {
  int caught = 0;
  for (const TRowRecord* record : RowRecords()) {
    const std::vector<TCellField>& fields = record->Fields;
    for (size_t i = 0; i < fields.size(); ++i) {
      SCOPED_TRACE(testing::Message() << record->Name << ", field " << i);
      // The nearest other field with a column, one before this one first,
      // whose cell the changed field then overwrites.
      int other = -1;
      for (size_t j = i; j-- > 0 && other < 0;) {
        if (fields[j].Column >= 0) other = static_cast<int>(j);
      }
      for (size_t j = i + 1; j < fields.size() && other < 0 && fields[i].Column >= 0; ++j) {
        if (fields[j].Column >= 0) other = static_cast<int>(j);
      }
      if (other >= 0 && fields[static_cast<size_t>(other)].Column != fields[i].Column) {
        TRowRecord changed = *record;
        changed.Fields[i].Column = fields[static_cast<size_t>(other)].Column;
        EXPECT_FALSE(Agree(*record, changed, {kEnglishUnits, false})) << "column";
        ++caught;
      }
      if (fields[i].Column >= 0 && fields[i].Format == TFormat::Real) {
        TRowRecord changed = *record;
        changed.Fields[i].Unit = fields[i].Unit == TFileUnit::Same ? TFileUnit::Feet : TFileUnit::Same;
        // Square millimetres are an SI table's unit, feet an English one's.
        EXPECT_FALSE(Agree(*record, changed, {kEnglishUnits, false}) && Agree(*record, changed, {kSIUnits, false}))
            << "unit";
        ++caught;
      }
      if (fields[i].Column >= 0) {
        TRowRecord changed = *record;
        changed.Fields.erase(changed.Fields.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_FALSE(Agree(*record, changed, {kEnglishUnits, false})) << "left out";
        ++caught;
      }
    }
  }
  EXPECT_GT(caught, 100);
}

// ---------------------------------------------------------------- records of fields

template <class S>
void FillFields(const TScalarRecord<S>& record, S& s) {
  int i = 0;
  for (const TScalarField<S>& f : record.Fields) {
    ++i;
    if (f.Int) {
      f.Int(s) = 10 + 7 * i;
    } else {
      f.Real(s) = 1.25L + 3 * i;
    }
  }
}

template <class S>
::testing::AssertionResult FieldsAgree(const TScalarRecord<S>& written, const TScalarRecord<S>& read, S& source,
                                       S& target) {
  FillFields(written, source);
  std::string text;
  try {
    WriteFields(text, written, source);
    TWordReader r = TWordReader::FromText(text);
    ReadFields(r, read, target, TFileLayout{});
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << written.Name << ": " << e.what();
  }
  for (const TScalarField<S>& f : written.Fields) {
    const bool same = f.Int ? f.Int(target) == f.Int(source) : f.Real(target) == f.Real(source);
    if (!same) return ::testing::AssertionFailure() << written.Name << ", " << f.Name << " not read back from " << text;
  }
  return ::testing::AssertionSuccess();
}

template <class S, class Make>
void CheckFieldRecord(const TScalarRecord<S>& record, Make make) {
  SCOPED_TRACE(record.Name);
  {
    auto a = make(), b = make();
    EXPECT_TRUE(FieldsAgree(record, record, *a, *b));
  }
  // Two fields swapped, or one left out, are caught.
  for (size_t i = 0; i + 1 < record.Fields.size(); ++i) {
    TScalarRecord<S> swapped = record;
    std::swap(swapped.Fields[i], swapped.Fields[i + 1]);
    auto a = make(), b = make();
    EXPECT_FALSE(FieldsAgree(record, swapped, *a, *b)) << "swapped " << i;
    TScalarRecord<S> shorter = record;
    shorter.Fields.erase(shorter.Fields.begin() + static_cast<std::ptrdiff_t>(i));
    auto c = make(), d = make();
    EXPECT_FALSE(FieldsAgree(record, shorter, *c, *d)) << "left out " << i;
  }
}

TEST(ProjectRecords, EveryRecordOfFieldsReadsWhatItWrites) {
  auto tables = CreateProjectTables();
  auto project = [&] { return std::make_unique<TProgramData>(*tables); };
  CheckFieldRecord(kSolutionControlRecord, project);
  CheckFieldRecord(kWallAndWaterRecord, project);
  CheckFieldRecord(kSingleSurchargeRecord, project);
  CheckFieldRecord(kProblemControlRecord, [] { return std::make_unique<TProblemControl>(); });
}

// The control record of the older layouts: the counts they lack keep what
// the reader set beforehand, and the solution control record of a file
// without tieback counts keeps the width.
TEST(ProjectRecords, OlderLayoutsKeepWhatTheyLack) {
  TProblemControl control;
  control.Stages = 3;
  TWordReader r = TWordReader::FromText("1\t2\t3\t4\t2\t2\t5\r\n");
  ReadFields(r, kProblemControlRecord, control, TFileLayout::ForVersion(kVersion20));
  EXPECT_EQ(control.Restraints, 2);
  EXPECT_EQ(control.UserCurves, 5);
  EXPECT_EQ(control.Stages, 3);
  EXPECT_EQ(control.MomentCurves, 0);
  EXPECT_EQ(control.Tiebacks, 0);

  auto tables = CreateProjectTables();
  TProgramData data(*tables);
  data.ActiveWidth = 7;
  TWordReader s = TWordReader::FromText("60\t6\t10\t0.001\t180\r\n");
  ReadFields(s, kSolutionControlRecord, data, TFileLayout::ForVersion(kVersion2013));
  EXPECT_EQ(data.IncrementCount, 60);
  EXPECT_EQ(data.FreeHeight, 180);
  EXPECT_EQ(data.ActiveWidth, 7);

  // A p-y curve of a file before the multipliers is unscaled.
  TGridTable& sets = *tables->PYCurves2;
  sets.SetRowCount(1);
  sets.Column(kCurveSetPMultiplier)->SetFloat(0, 0.5L);
  TWordReader p = TWordReader::FromText("12\t4\r\n");
  EXPECT_EQ(ReadRow(p, kCurveSetRecord, &sets, 0, {kEnglishUnits, TFileLayout::ForVersion(kVersion30), false}), 4);
  EXPECT_EQ(sets.Int(kCurveSetNode, 0), 12);
  EXPECT_EQ(sets.Float(kCurveSetPMultiplier, 0), 1);
  EXPECT_EQ(sets.Nested(kCurveSetCurve, 0)->RowCount(), 4);
}

}  // namespace
}  // namespace ramvex
