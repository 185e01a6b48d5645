#include "ValueRanges.h"

#include <cmath>

#include "NumberText.h"

namespace ramvex {

bool TValueRange::Contains(long double value) const {
  if (!std::isfinite(value)) return false;
  if (MinOpen ? !(value > Min) : !(value >= Min)) return false;
  if (MaxOpen ? !(value < Max) : !(value <= Max)) return false;
  return !Integer || value == std::trunc(value);
}

std::string ValueText(long double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return FormatGeneral(value, 10);
}

std::optional<std::string> RangeMessage(const TValueRange& range, long double value, std::string_view subject,
                                        std::string_view unitText) {
  if (range.Contains(value)) return std::nullopt;
  const std::string unit = unitText.empty() ? std::string() : " " + std::string(unitText);
  auto bound = [&](long double b) { return ValueText(b) + unit; };
  const bool hasMin = range.Min > -kLargestReal || range.MinOpen;
  const bool hasMax = range.Max < kLargestReal || range.MaxOpen;
  const bool below = std::isnan(value) || (range.MinOpen ? !(value > range.Min) : !(value >= range.Min));
  std::string what;
  if (std::isfinite(value) && range.Integer && value != std::trunc(value)) {
    what = "be a whole number";
    if (hasMin && hasMax) what += " from " + ValueText(range.Min) + " to " + bound(range.Max);
  } else if (hasMin && hasMax && !range.MinOpen && !range.MaxOpen) {
    what = "be between " + ValueText(range.Min) + " and " + bound(range.Max);
  } else if (below) {
    what = std::string(range.MinOpen ? "be greater than " : "be greater than or equal to ") + bound(range.Min);
    if (hasMax) what += std::string(range.MaxOpen ? " and less than " : " and at most ") + bound(range.Max);
  } else {
    what = std::string(range.MaxOpen ? "be less than " : "be less than or equal to ") + bound(range.Max);
    if (hasMin) what += std::string(range.MinOpen ? " and greater than " : " and at least ") + bound(range.Min);
  }
  const std::string text = subject.empty() ? std::string("Entry") : std::string(subject);
  return text + " must " + what + "; " + ValueText(value) + " was entered.";
}

}  // namespace ramvex
