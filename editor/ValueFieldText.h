#pragma once

namespace orv {

// The value fields' conversions between a normalised value and its text. Value-to-text writes at
// most CParamDisplay::kTextCapacity bytes. Text-to-value reads the leading number (a unit after it
// is ignored; no number reads as 0), holds it to the field's range and never yields NaN.
namespace valuetext {

// "%+.2fdB" across -24..+24 dB ("Drive").
void decibels24ToString(float value, char* text);
void stringToDecibels24(char* text, float* value);
// "%+.2fdB" across -12..0 dB ("Output").
void decibels12ToString(float value, char* text);
void stringToDecibels12(char* text, float* value);
// As decibels12, with "off" at exactly 1.0 ("Leveller").
void decibels12OrOffToString(float value, char* text);
void stringToDecibels12OrOff(char* text, float* value);
// "%.1f%%" of 0..100 ("Transient", "L/R Link").
void percentToString(float value, char* text);
void stringToPercent(char* text, float* value);
// "%.1fms" of 1..1000 ms on the release curve ("Release").
void millisecondsToString(float value, char* text);
void stringToMilliseconds(char* text, float* value);

// The number a text starts with, '.' or ',' as the decimal mark; 0 when it starts with none.
double leadingNumber(const char* text);

}  // namespace valuetext
}  // namespace orv
