/*
 * Text for the value fields and back: each pair of functions maps a normalised 0..1 value to its
 * unit's text and parses a typed text into that value, clamping to the field's range. Parsing goes
 * through leadingNumber, which copies the number's characters into a plain form before converting.
 * Null text or value pointers are ignored on both sides.
 */
#include "editor/ValueFieldText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "gui/CParamDisplay.h"

namespace orv {
namespace valuetext {

namespace {

// The exponent of the "Release" mapping and its inverse.
constexpr double kReleaseCurve = 0.82030212;
constexpr double kReleaseCurveInverse = 1.2190630447230832;

// Plain character tests, so parsing does not depend on the locale or on the sign of char.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A null text buffer writes nothing.
void print(char* text, const char* format, double x) {
    if (text) std::snprintf(text, CParamDisplay::kTextCapacity, format, x);
}

void store(float* value, double v) {
    if (value) *value = static_cast<float>(v);
}

// Example: "-6dB" gives (-6 + 12) / 12 = 0.5; anything above 0 dB is held to 1.0.
double decibels12FromText(const char* text) { return (std::clamp(leadingNumber(text), -12.0, 0.0) + 12.0) / 12.0; }

// Case-insensitive whole-text match: "OFF" and "Off" match, while "off dB" and "of" do not.
bool isOff(const char* text) {
    if (!text) return false;
    const char* off = "off";
    for (int i = 0; i < 3; ++i)
        if (text[i] == 0 || (text[i] | 0x20) != off[i]) return false;
    return text[3] == 0;
}

}  // namespace

// Builds a copy that std::from_chars accepts: a comma becomes '.', and a leading '+' is dropped
// later. ",5" becomes ".5", and "12e" stays 12 because the exponent is taken only when a digit
// follows.
double leadingNumber(const char* text) {
    if (!text) return 0.0;
    const char* p = text;
    while (isSpace(*p)) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    bool digits = false;
    while (isDigit(*p)) number += *p++, digits = true;
    if ((*p == '.' || *p == ',') && (digits || isDigit(p[1]))) {
        number += '.';
        ++p;
        while (isDigit(*p)) number += *p++, digits = true;
    }
    if (!digits) return 0.0;
    if ((*p == 'e' || *p == 'E') && (isDigit(p[1]) || ((p[1] == '+' || p[1] == '-') && isDigit(p[2])))) {
        number += 'e';
        ++p;
        if (*p == '+' || *p == '-') number += *p++;
        while (isDigit(*p)) number += *p++;
    }
    double x = 0.0;
    const char* first = number.c_str();
    if (*first == '+') ++first;
    const auto result = std::from_chars(first, number.c_str() + number.size(), x);
    // Beyond double's range: as large as it gets, with its sign; the callers clamp it.
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative = number[0] == '-';
        // An underflowing exponent such as "1e-400" reads as 0, and an overflowing one such as
        // "-1e400" reads as -HUGE_VAL.
        const bool tiny = number.find("e-") != std::string::npos;
        return tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    return x;
}

// Example: 0.75 gives (0.75 - 0.5) * 48, which is "+12.00dB".
void decibels24ToString(float value, char* text) { print(text, "%+.2fdB", (static_cast<double>(value) - 0.5) * 48.0); }

void stringToDecibels24(char* text, float* value) {
    store(value, (std::clamp(leadingNumber(text), -24.0, 24.0) + 24.0) / 48.0);
}

void decibels12ToString(float value, char* text) { print(text, "%+.2fdB", (static_cast<double>(value) - 1.0) * 12.0); }

void stringToDecibels12(char* text, float* value) { store(value, decibels12FromText(text)); }

void decibels12OrOffToString(float value, char* text) {
    // 0 dB also maps to 1.0, so it shows as "off".
    if (value == 1.0f) {
        if (text) std::snprintf(text, CParamDisplay::kTextCapacity, "off");
        return;
    }
    decibels12ToString(value, text);
}

void stringToDecibels12OrOff(char* text, float* value) { store(value, isOff(text) ? 1.0 : decibels12FromText(text)); }

void percentToString(float value, char* text) { print(text, "%.1f%%", static_cast<double>(value) * 100.0); }

void stringToPercent(char* text, float* value) {
    const double x = leadingNumber(text);
    // The comparison also takes -HUGE_VAL to 0.
    store(value, x < 0.0 ? 0.0 : std::min(x, 100.0) / 100.0);
}

void millisecondsToString(float value, char* text) {
    // The ends map as 0 to 10^0 = 1 ms and 1 to 10^3 = 1000 ms.
    print(text, "%.1fms", std::pow(10.0, 3.0 * std::pow(static_cast<double>(value), kReleaseCurve)));
}

void stringToMilliseconds(char* text, float* value) {
    // Clamping to at least 1 keeps log10 non-negative, so pow never gets a negative base. Example:
    // "1000" gives log10 of 3, divided by 3 is 1, so the value is 1.0.
    const double x = std::clamp(leadingNumber(text), 1.0, 1000.0);
    store(value, std::pow(std::log10(x) / 3.0, kReleaseCurveInverse));
}

}  // namespace valuetext
}  // namespace orv
