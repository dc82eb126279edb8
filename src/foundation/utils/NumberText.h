#pragma once
// Numbers as text in the invariant form: a point as decimal separator, no grouping, the shortest
// text that reads back to the same value, and whole numbers without ".0". Records, the JSON form
// and the parsers of colours and vectors all use these, whatever the device's language.

#include <optional>
#include <string>
#include <string_view>

namespace numtext {

std::string Format(double value);
std::string Format(float value);
std::string Format(int value);
/// A decimal integer with an optional sign and blanks around it; "7.0" and "7x" are not integers.
std::optional<int> ParseInt(std::string_view text);
/// A decimal number (point separator, optional exponent) with blanks around it.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
/// Truncated toward zero and clamped to the 32-bit range; NaN gives 0.
int TruncateToInt(double value);
std::string_view Trim(std::string_view text);

} // namespace numtext
