#include <gtest/gtest.h>

#include <string>

#include "Table.h"

namespace ramvex {
namespace {

// One table with a column of each value kind, three rows.
struct TValueKinds {
  TGridTable table;
  TEnumColumn* choice;
  TIntColumn* integer;
  TFloatColumn* real;
  TStringColumn* text;
  TValueKinds() {
    choice = table.Add<TEnumColumn>({"Choice"}, std::vector<std::string>{"a", "b", "c"});
    integer = table.Add<TIntColumn>({"Int"}, 7, -10, 10);
    real = table.Add<TFloatColumn>({"Float"}, "L", 2.5L);
    text = table.Add<TStringColumn>({"Text"}, "none", 1.0L);
    table.SetRowCount(3);
  }
};

TEST(ValueColumns, NewCellsHoldTheKindsDefault) {
  TValueKinds k;
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(k.choice->GetInt(r), 1);
    EXPECT_EQ(k.integer->GetInt(r), 7);
    EXPECT_EQ(k.real->GetFloat(r), 2.5L);
    EXPECT_EQ(k.text->GetText(r), "none");
  }
}

// Each kind answers the accessors of its own type and refuses the others.
TEST(ValueColumns, TypedAccessorsOfAnotherTypeFail) {
  TValueKinds k;
  struct Case {
    TColumn* column;
    bool ints, floats;
  };
  const Case cases[] = {
      {k.choice, true, false}, {k.integer, true, false}, {k.real, false, true}, {k.text, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column->HeaderLine(0));
    if (c.ints) {
      c.column->SetInt(1, 3);
      EXPECT_EQ(c.column->GetInt(1), 3);
      EXPECT_EQ(c.column->GetText(1), "3");
    } else {
      EXPECT_THROW(c.column->GetInt(1), EInvalidCast);
      EXPECT_THROW(c.column->SetInt(1, 3), EInvalidCast);
    }
    if (c.floats) {
      c.column->SetFloat(1, 0.125L);
      EXPECT_EQ(c.column->GetFloat(1), 0.125L);
      EXPECT_EQ(c.column->GetText(1), "0.125");
    } else {
      EXPECT_THROW(c.column->GetFloat(1), EInvalidCast);
      EXPECT_THROW(c.column->SetFloat(1, 1), EInvalidCast);
    }
    EXPECT_THROW(c.column->GetTable(1), EInvalidCast);
    EXPECT_THROW(c.column->GetText(3), ETableError);
  }
}

// A choice is picked from its list, never typed: text leaves it alone.
TEST(ValueColumns, TextEntersEveryKindButTheChoice) {
  TValueKinds k;
  k.choice->SetText(0, "3");
  k.integer->SetText(0, "2*4");
  k.real->SetText(0, "1/4");
  k.text->SetText(0, "wall 'A'");
  EXPECT_EQ(k.choice->GetInt(0), 1);
  EXPECT_EQ(k.integer->GetInt(0), 8);
  EXPECT_EQ(k.real->GetFloat(0), 0.25L);
  EXPECT_EQ(k.text->GetText(0), "wall 'A'");
}

// Values travel with their rows through insertions and deletions.
TEST(ValueColumns, ValuesFollowTheirRows) {
  TValueKinds k;
  for (int r = 0; r < 3; ++r) {
    k.choice->SetInt(r, r + 1);
    k.integer->SetInt(r, r);
    k.real->SetFloat(r, r + 0.5L);
    k.text->SetText(r, std::to_string(r));
  }
  k.table.InsertRows(1);
  k.table.DeleteRows(0);
  // Rows now: new, 1, 2.
  EXPECT_EQ(k.choice->GetInt(0), 1);
  EXPECT_EQ(k.integer->GetInt(0), 7);
  EXPECT_EQ(k.real->GetFloat(0), 2.5L);
  EXPECT_EQ(k.text->GetText(0), "none");
  for (int r = 1; r < 3; ++r) {
    EXPECT_EQ(k.choice->GetInt(r), r + 1);
    EXPECT_EQ(k.integer->GetInt(r), r);
    EXPECT_EQ(k.real->GetFloat(r), r + 0.5L);
    EXPECT_EQ(k.text->GetText(r), std::to_string(r));
  }
}

// The kind's width holds unless a header line (with two blanks) is wider.
TEST(ValueColumns, MinimumWidthIsTheKindsOrTheHeaders) {
  TValueKinds k;
  const auto narrow = [](std::string_view) { return 1; };
  const auto wide = [](std::string_view s) { return static_cast<int>(s.size()) * 1000; };
  EXPECT_EQ(k.choice->MinWidth(narrow, 100), 150);
  EXPECT_EQ(k.integer->MinWidth(narrow, 100), 50);
  EXPECT_EQ(k.real->MinWidth(narrow, 100), 50);
  EXPECT_EQ(k.text->MinWidth(narrow, 100), 100);
  EXPECT_EQ(k.choice->MinWidth(wide, 100), 8000);  // "Choice  "
  EXPECT_EQ(k.integer->MinWidth(wide, 100), 5000);  // "Int  "
}

// The six graphic parameters are read whole or not at all.
TEST(ChartColumns, ABrokenDefinitionKeepsTheChoice) {
  TGridTableChart t;
  t.XColumn = 1;
  t.YColumn = 0;
  EXPECT_THROW(
      {
        try {
          t.ReadDefinition("1\n2 ('x') True False False 'FLOATCOLUMN2' '' 0.0\nTrue False 3 4");
        } catch (const ETableError& e) {
          EXPECT_STREQ(e.what(), "Error reading graphic parameters");
          throw;
        }
      },
      ETableError);
  EXPECT_EQ(t.XColumn, 1);
  EXPECT_EQ(t.YColumn, 0);
  EXPECT_FALSE(t.ChartShown);
  t.ReadDefinition("1\n2 ('x') True False False 'FLOATCOLUMN2' '' 0.0\nTrue True 3 4 5 6");
  EXPECT_TRUE(t.ChartShown);
  EXPECT_TRUE(t.SegmentDrawing);
  EXPECT_EQ(t.XColumn, 3);
  EXPECT_EQ(t.YColumn, 4);
  EXPECT_EQ(t.X2Column, 5);
  EXPECT_EQ(t.Y2Column, 6);
}

// A nested chart table previews its curve like its template.
TEST(ChartColumns, NestedTablesTakeTheTemplatesChoice) {
  TGridTableChart curve;
  curve.Add<TFloatColumn>({"y"}, "L");
  curve.Add<TFloatColumn>({"p"}, "F/L");
  curve.ChartShown = true;
  curve.XColumn = 1;
  curve.YColumn = 0;
  curve.InvertedYAxis = true;
  curve.SetMinRows(2);
  auto nested = curve.NewFromTemplate(nullptr, 4);
  auto* chart = dynamic_cast<TGridTableChart*>(nested.get());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->ChartShown);
  EXPECT_EQ(chart->XColumn, 1);
  EXPECT_EQ(chart->YColumn, 0);
  EXPECT_TRUE(chart->InvertedYAxis);
  EXPECT_EQ(chart->RowCount(), 2);
  EXPECT_EQ(chart->Number(), 4);
  EXPECT_EQ(chart->Family(), TTableFamily::Chart);
}

}  // namespace
}  // namespace ramvex
