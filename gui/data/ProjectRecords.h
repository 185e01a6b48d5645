// The records of the project's data file and stage files, each described
// once: which table or field, which columns in which order, in which format
// and in which file unit.  The project's writer and reader both walk these
// descriptions, so that a record is read back the way it was written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "DefinedTables.h"
#include "Units.h"

namespace ramvex {

class TProgramData;
class TWordReader;

// Which optional parts a file version, or the stage files of an opened
// project, carries.
struct TFileLayout {
  bool StageCount = true;
  bool MEICount = true;
  bool TiebackCount = true;  // also the width of the solution control record
  bool SurchargeRows = true;
  bool PYMultipliers = true;
  bool Continuation = true;
  bool LayerThickness = false;

  static TFileLayout ForVersion(int version);
  static TFileLayout ForStageFiles(bool meiCount, bool tiebackCount);
};

// How a value is written: an integer, a real in general format with eight
// significant digits, or the row count of the nested table in the column.
enum class TFormat { Integer, Count, Real, NestedRows };

// The file's unit of a value against the table's.  The tables hold feet,
// per cubic foot and per square foot in English projects where the file
// holds inches, and square millimetres in SI projects where it holds square
// metres; everything else is held as the file holds it.
enum class TFileUnit { Same, Feet, PerFoot, PerCubicFoot, PerSquareFoot, SquareMillimetres };

// When a value is in the file.  The writer always writes the current
// layout; the reader skips what the layout being read does not carry.
enum class TPresence {
  Always,
  StageCount,     // TFileLayout::StageCount
  MEICount,       // TFileLayout::MEICount
  TiebackCount,   // TFileLayout::TiebackCount
  PYMultipliers,  // TFileLayout::PYMultipliers
  RestOfLine,     // read only when the line holds more values: older rows end early
  ShortTerm,      // 0 in the long-term problem, which computes the value itself
};

// One value of a table row.  A column of -1 is a value the table does not
// have: written as 0, dropped on reading.
struct TCellField {
  int Column = -1;
  TFormat Format = TFormat::Real;
  TFileUnit Unit = TFileUnit::Same;
  TPresence Presence = TPresence::Always;
  // The value a layout without it stands for; without one the cell keeps
  // what it holds.
  bool FillWhenAbsent = false;
  long double Absent = 0;
};

// A record made of one row of a table.
struct TRowRecord {
  const char* Name;
  // The table the record reads, of the short- or long-term problem; for a
  // nested table, its template.
  TGridTable& (*Table)(const TProjectTables& tables, bool longTerm);
  std::vector<TCellField> Fields;
  // The values are stored once the whole record is read, not one by one:
  // a soil type, which builds the row's parameter table, only with its
  // depth, a curve point only whole.
  bool Whole = false;
};

// One value of a record made of the fields of a struct S.
template <class S>
struct TScalarField {
  const char* Name;
  int& (*Int)(S&) = nullptr;  // an integer or a count
  long double& (*Real)(S&) = nullptr;
  TFormat Format = TFormat::Real;
  TPresence Presence = TPresence::Always;
};

template <class S>
struct TScalarRecord {
  const char* Name;
  std::vector<TScalarField<S>> Fields;
};

// The problem control record as read: what it counts is applied by the
// reader of the problem.
struct TProblemControl {
  int Units = kEnglishUnits;
  int Restraints = 0;
  int Stiffness = 0;
  int Modifiers = 0;
  int EarthPressure = 0;
  int PYCurves = 0;
  int UserCurves = 0;
  int Stages = 1;
  int MomentCurves = 0;
  int Tiebacks = 0;
};

// ---------------------------------------------------------------- the records

extern const TScalarRecord<TProblemControl> kProblemControlRecord;
extern const TScalarRecord<TProgramData> kSolutionControlRecord;
extern const TScalarRecord<TProgramData> kWallAndWaterRecord;
extern const TScalarRecord<TProgramData> kSingleSurchargeRecord;

extern const TRowRecord kRestraintRecord;
extern const TRowRecord kStiffnessRecord;
extern const TRowRecord kLoadRecord;
extern const TRowRecord kSpringRecord;
extern const TRowRecord kTiebackRecord;
extern const TRowRecord kModifierRecord;
extern const TRowRecord kPressureRecord;
extern const TRowRecord kSurchargeRecord;
extern const TRowRecord kLayerRecord;
extern const TRowRecord kCurveSetRecord;
extern const TRowRecord kCurvePointRecord;
extern const TRowRecord kMomentCurveSetRecord;
extern const TRowRecord kMomentCurvePointRecord;

// The six values of a soil layer's top or bottom row, by soil type (1 to 7;
// any other type has no values and writes zeros).
const TRowRecord& SoilValuesRecord(int soilType);

// Every record made of table rows, the soil values of each type included.
std::vector<const TRowRecord*> RowRecords();

// ---------------------------------------------------------------- reading and writing

// Where a record is read or written.
struct TRecordContext {
  int Units = kEnglishUnits;
  TFileLayout Layout;
  bool LongTerm = false;
};

// One record: tokens separated by tabs, CR LF at the end.
class TRecordWriter {
 public:
  explicit TRecordWriter(std::string& out) : out_(out) {}
  ~TRecordWriter() { out_ += "\r\n"; }
  TRecordWriter(const TRecordWriter&) = delete;
  TRecordWriter& operator=(const TRecordWriter&) = delete;
  TRecordWriter& I(long long v);
  // Fails with EInOutError for a value past the largest number.
  TRecordWriter& R(long double v);
  TRecordWriter& Text(const std::string& s);

 private:
  TRecordWriter& Put(const std::string& s);
  std::string& out_;
  bool first_ = true;
};

// Writes row `row` of t (null: a table that does not exist, all zeros).
void WriteRow(std::string& out, const TRowRecord& record, const TGridTable* t, int row, const TRecordContext& c);
// Reads a record into row `row` of t (null: the values are dropped).  A
// nested-rows value sizes the nested table once the record is read; the
// count is returned (0 without one).  `read`, when given, receives the
// integers and counts as read.
int ReadRow(TWordReader& r, const TRowRecord& record, TGridTable* t, int row, const TRecordContext& c,
            std::vector<int>* read = nullptr);
// Stores a value as read into a cell of t, in the table's units.
void StoreCell(TGridTable* t, const TCellField& f, int row, long double value);

template <class S>
void WriteFields(std::string& out, const TScalarRecord<S>& record, S& s);
// Reads the fields first to last (exclusive) of the record; a field the
// layout does not carry keeps its value.
template <class S>
void ReadFields(TWordReader& r, const TScalarRecord<S>& record, S& s, const TFileLayout& layout, std::size_t first = 0,
                std::size_t last = static_cast<std::size_t>(-1));

// A row count: at most a damaged file's worth, never below 0.
int ReadCount(TWordReader& r);
// Moves to the next line after a record, as the engine does: the rest of
// the record's last line is ignored.
void EndRecord(TWordReader& r);
// A value brought to the table's units must stay a number: an overflow
// would be written back as "INF", which no reader takes.
long double Checked(const TWordReader& r, long double value);
// Whether the layout carries a value.
bool Carries(const TFileLayout& layout, TPresence presence);
// Where a text that ended too early stopped, as a line of a message (empty
// when the reader did not reach the end).
std::string EndOfText(const TWordReader& r);

// The most construction stages a project has, each a problem of its own.
constexpr int kMaxStages = 5;

// The most increments the engine takes: stations 0 to 300.
constexpr int kMaxIncrements = 300;

// The continuation record after a problem that the long-term problem follows.
constexpr int kLongTermFollows = 9;

// The title record of stage 2 and later: the marker and the stage number.
extern const char kStageMarker[];
// A title is one line of the file.
std::string TitleLine(const std::string& title);

}  // namespace ramvex
