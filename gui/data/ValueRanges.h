// Valid ranges of the values a user enters: the dialog fields and the table
// columns each carry one, and every check and message reads it from there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ramvex {

// Largest magnitude a real may have.  The engine reads double precision;
// the margin keeps a value finite through a unit switch (factors up to
// about 1E4) and through the products the analysis forms from it.
inline constexpr long double kLargestReal = 1e300L;

// A closed or open interval, optionally of whole numbers.  Infinity and NaN
// are outside every range.
struct TValueRange {
  long double Min = -kLargestReal;
  long double Max = kLargestReal;
  bool MinOpen = false;  // Min itself is outside
  bool MaxOpen = false;  // Max itself is outside
  bool Integer = false;

  bool Contains(long double value) const;
};

// Ranges that recur.
inline constexpr TValueRange kAnyReal{};
inline constexpr TValueRange kNonNegative{0, kLargestReal};
inline constexpr TValueRange kPositive{0, kLargestReal, true};

// The text of a value in messages: the shortest general form, "inf" and
// "nan" as such.
std::string ValueText(long double value);

// Empty when value lies in range; otherwise the message, which names what
// was entered (subject, empty for a field without a name), the range in
// unitText (the unit as shown, may be empty) and the value:
//   "Increment Length must be greater than 0 ft; -5 was entered."
// A subject ending in ':' (a table cell's place) reads
//   "Soil Layers, row 2, column "Depth": must be greater than or equal to
//   0 ft; -5 was entered."
std::optional<std::string> RangeMessage(const TValueRange& range, long double value, std::string_view subject,
                                        std::string_view unitText);

}  // namespace ramvex
