#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ProjectFields.h"
#include "Units.h"
#include "ValueRanges.h"

namespace ramvex {
namespace {

constexpr long double kInf = std::numeric_limits<long double>::infinity();
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Field, value shown, unit system, and the message ("" when valid).
struct FieldCase {
  TProjectField field;
  long double value;
  int units;
  const char* message;
};

const FieldCase kFieldCases[] = {
    {TProjectField::IncrementLength, -5, 1, "Increment Length must be greater than 0 in; -5 was entered."},
    {TProjectField::IncrementLength, -0.1L, 1, "Increment Length must be greater than 0 in; -0.1 was entered."},
    {TProjectField::IncrementLength, 0, 2, "Increment Length must be greater than 0 m; 0 was entered."},
    {TProjectField::IncrementLength, 1e999L, 1,
     "Increment Length must be less than or equal to 1E300 in and greater than 0 in; 1E999 was entered."},
    {TProjectField::IncrementLength, kInf, 1,
     "Increment Length must be less than or equal to 1E300 in and greater than 0 in; inf was entered."},
    {TProjectField::IncrementLength, kNaN, 1, "Increment Length must be greater than 0 in; nan was entered."},
    {TProjectField::IncrementLength, 1e-300L, 1, ""},
    {TProjectField::IncrementLength, 1e300L, 1, ""},
    {TProjectField::FreeHeight, -5, 1, "Free Height of Wall must be between 0 and 1000000 ft; -5 was entered."},
    {TProjectField::FreeHeight, -0.1L, 2, "Free Height of Wall must be between 0 and 1000000 m; -0.1 was entered."},
    {TProjectField::FreeHeight, 0, 1, ""},
    {TProjectField::FreeHeight, 1000000, 1, ""},
    {TProjectField::FreeHeight, 1e999L, 1, "Free Height of Wall must be between 0 and 1000000 ft; 1E999 was entered."},
    {TProjectField::MaxDeflection, 0, 1, "Maximum Allowable Deflection must be greater than 0 in; 0 was entered."},
    {TProjectField::MaxDeflection, -kInf, 1,
     "Maximum Allowable Deflection must be greater than 0 in; -inf was entered."},
    {TProjectField::ClosureTolerance, -5, 1, "Deflection Closure Tolerance must be greater than 0 in; -5 was entered."},
    {TProjectField::ClosureTolerance, 1e-5L, 1, ""},
    {TProjectField::ActiveWidth, 0, 1,
     "Width for Active Earth Press. Calculation, Wa must be greater than 0 in and at most 1200 in; 0 was entered."},
    {TProjectField::ActiveWidth, 1200, 1, ""},
    {TProjectField::ActiveWidth, 1200.5L, 1,
     "Width for Active Earth Press. Calculation, Wa must be less than or equal to 1200 in and greater than 0 in; "
     "1200.5 was entered."},
    {TProjectField::PYWidth, -5, 2,
     "Width for Generating p-y Soil Resistance, Wp must be greater than 0 m and at most 120 m; -5 was entered."},
    {TProjectField::PYWidth, 120, 2, ""},
    {TProjectField::IncrementCount, 0, 1, "Increments (nodes) must be between 1 and 300; 0 was entered."},
    {TProjectField::IncrementCount, 1, 1, ""},
    {TProjectField::IncrementCount, 300, 1, ""},
    {TProjectField::IncrementCount, 301, 1, "Increments (nodes) must be between 1 and 300; 301 was entered."},
    {TProjectField::IncrementCount, 2.5L, 1,
     "Increments (nodes) must be a whole number from 1 to 300; 2.5 was entered."},
    {TProjectField::StageCount, 1, 1, "Total number of stages must be between 2 and 5; 1 was entered."},
    {TProjectField::StageCount, 2, 1, ""},
    {TProjectField::StageCount, 5, 1, ""},
    {TProjectField::BackfillSlope, -45.5L, 1,
     "Slope of the backfill, Beta must be between -45 and 45 deg.; -45.5 was entered."},
    {TProjectField::BackfillSlope, -45, 1, ""},
    {TProjectField::WaterDepthBackfill, -5, 1, ""},
    {TProjectField::WaterDepthBackfill, kNaN, 1,
     "Depth to the Water Table in backfill side, DWb must be greater than or equal to -1E300 ft and at most "
     "1000000 ft; nan was entered."},
};

TEST(ValueRanges, EachFieldTellsItsRangeInTheUnitsShown) {
  for (const FieldCase& c : kFieldCases) {
    const auto message = CheckField(c.field, c.value, c.units);
    const std::string name = FieldDescription(c.field).Name;
    if (*c.message == '\0') {
      EXPECT_EQ(message, std::nullopt) << name << " " << static_cast<double>(c.value);
    } else {
      EXPECT_EQ(message, std::optional<std::string>(c.message)) << name << " " << static_cast<double>(c.value);
    }
  }
}

TEST(ValueRanges, OpenAndClosedEdges) {
  const TValueRange open{0, 10, true, true};
  EXPECT_FALSE(open.Contains(0));
  EXPECT_TRUE(open.Contains(1e-300L));
  EXPECT_FALSE(open.Contains(10));
  const TValueRange closed{0, 10};
  EXPECT_TRUE(closed.Contains(0));
  EXPECT_TRUE(closed.Contains(10));
  EXPECT_FALSE(closed.Contains(kNaN));
  EXPECT_FALSE(kAnyReal.Contains(kInf));
  EXPECT_FALSE(kAnyReal.Contains(-1e301L));
  EXPECT_TRUE(kAnyReal.Contains(-1e300L));
  EXPECT_EQ(RangeMessage(kAnyReal, -kInf, "", ""),
            std::optional<std::string>("Entry must be greater than or equal to -1E300; -inf was entered."));
}

// The value shown is the value held times the field's factor in unit
// system 1: free heights held in inches show in feet.
TEST(ValueRanges, ShownValuesFollowTheDisplayFactor) {
  EXPECT_EQ(FieldDescription(TProjectField::FreeHeight).EnglishFactor, 1.0L / 12.0L);
  EXPECT_EQ(FieldDescription(TProjectField::SurfacePressure).EnglishFactor, 144.0L);
  EXPECT_EQ(FieldDescription(TProjectField::IncrementLength).EnglishFactor, 1.0L);
}

}  // namespace
}  // namespace ramvex
