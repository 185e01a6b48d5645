#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>

namespace ramvex {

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

// A decimal of few digits is an integer M times 10^k.  M is exact in
// long double while it fits the significand, and so is 10^k = 2^k 5^k while
// 5^k does; the one rounding of M * 10^k or M / 10^-k in long double
// arithmetic is then the correctly rounded value of the decimal, which is
// what the library's conversion gives, bit for bit.
constexpr int kSignificand = std::numeric_limits<long double>::digits;
static_assert(std::numeric_limits<long double>::radix == 2 && std::numeric_limits<long double>::is_iec559);
// (The % keeps the shift of the branch not taken defined.)
constexpr std::uint64_t kExactMantissa =
    kSignificand >= 64 ? std::numeric_limits<std::uint64_t>::max() : std::uint64_t{1} << (kSignificand % 64);
constexpr long double kPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                        1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                        1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
constexpr int ExactPowerLimit() {
  int k = 0;
  std::uint64_t five = 1;  // 5^27 still fits
  while (k + 1 < static_cast<int>(std::size(kPowersOfTen)) && (kSignificand >= 64 || five * 5 <= kExactMantissa)) {
    five *= 5;
    ++k;
  }
  return k;
}
constexpr int kExactPowers = ExactPowerLimit();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The plain decimals the engine writes (0.154E+01, -35.71041): optional
// '-', digits with an optional '.', optional exponent, at most 19
// significant digits and a scale within the exact powers.  False, and value
// untouched, for every other text, which the library then reads.
bool ParseShortDecimal(std::string_view t, long double& value) {
  if (t.size() > 40) return false;
  const char* p = t.data();
  const char* const end = p + t.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t mantissa = 0;
  int significant = 0;
  int scale = 0;
  bool digits = false;
  auto take = [&](char c) {
    digits = true;
    if (mantissa == 0 && c == '0') return true;
    if (++significant > 19) return false;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
  };
  for (; p != end && IsDigit(*p); ++p)
    if (!take(*p)) return false;
  if (p != end && *p == '.') {
    for (++p; p != end && IsDigit(*p); ++p) {
      if (!take(*p)) return false;
      --scale;
    }
  }
  if (!digits) return false;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool down = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    if (p == end) return false;
    int exponent = 0;
    for (; p != end && IsDigit(*p); ++p)
      if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
    scale += down ? -exponent : exponent;
  }
  if (p != end || mantissa > kExactMantissa || scale < -kExactPowers || scale > kExactPowers) return false;
  long double v = static_cast<long double>(mantissa);
  v = scale >= 0 ? v * kPowersOfTen[scale] : v / kPowersOfTen[-scale];
  value = negative ? -v : v;
  return true;
}

}  // namespace

RealParse ParseReal(std::string_view text, long double& value) {
  std::string_view t = text;
  if (!t.empty() && t[0] == '+') {
    t.remove_prefix(1);
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) return RealParse::Invalid;
  }
  if (t.empty()) return RealParse::Invalid;
  if (ParseShortDecimal(t, value)) return RealParse::Ok;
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

long double RoundHalfEven(long double value) {
  long double r = std::floor(value);
  long double diff = value - r;
  if (diff > 0.5L || (diff == 0.5L && std::fmod(r, 2.0L) != 0)) r += 1.0L;
  return r;
}

std::string FormatGeneral(long double value, int digits) {
  if (digits < 1) digits = 1;
  if (digits > 18) digits = 18;
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";

  // to_chars rounds correctly to the requested digits; the layout is then
  // rebuilt from its mantissa digits and exponent.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  bool neg = false;
  if (!sci.empty() && sci[0] == '-') {
    neg = true;
    sci.remove_prefix(1);
  }
  size_t epos = sci.find('e');
  std::string mant;
  for (char c : sci.substr(0, epos)) {
    if (c != '.') mant += c;
  }
  int exp = 0;
  std::from_chars(sci.data() + epos + 1 + (sci[epos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();

  std::string out = neg ? "-" : "";
  if (exp < -5 || exp >= digits) {
    out += mant[0];
    if (mant.size() > 1) {
      out += '.';
      out.append(mant, 1);
    }
    out += 'E';
    out += std::to_string(exp);
  } else if (exp >= 0) {
    size_t intDigits = static_cast<size_t>(exp) + 1;
    if (mant.size() <= intDigits) {
      out += mant;
      out.append(intDigits - mant.size(), '0');
    } else {
      out.append(mant, 0, intDigits);
      out += '.';
      out.append(mant, intDigits);
    }
  } else {
    out += "0.";
    out.append(static_cast<size_t>(-exp - 1), '0');
    out += mant;
  }
  return out;
}

}  // namespace ramvex
