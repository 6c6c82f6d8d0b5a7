/*
 * Finds the normalised value at which an effect's parameter displays a given text. The display is
 * sampled at 257 evenly spaced values. If the text changes from one sample to the next no more
 * than 63 times, the parameter is treated as stepped: each change is narrowed down with
 * ParameterProbe::changeAfter, and the wanted text is matched against these runs of equal text.
 * With more changes than that, the parameter is treated as continuous and is bisected on the
 * number in its display. Every probe sets the parameter, so it is left wherever the last probe put
 * it.
 */
#include "host/ShownValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "host/Formatted.h"
#include "host/RenderError.h"

namespace orvrender {

namespace {

// 256 steps give 257 samples: 0, 1/256, and so on up to 1.
constexpr int kGridSteps = 256;
// More different texts than this on the grid: a continuous parameter.
constexpr int kMostChoices = 64;
// Forty halvings narrow a 1/256 grid step to 2^-48. Near 1 the loops stop sooner, once no float
// lies strictly between the two ends.
constexpr int kBisections = 40;

// Only spaces are trimmed, not tabs; text made only of spaces becomes empty.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A number, optionally followed by the parameter's unit.
std::optional<double> numberIn(const std::string& text, const std::string& unit) {
    // Examples with unit "dB": "-1dB" and "-1 DB" give -1, while "on", "-1 dBFS" and "inf" give
    // nothing.
    const std::string clean = trimmed(text);
    char* end = nullptr;
    const double value = std::strtod(clean.c_str(), &end);
    if (end == clean.c_str() || !std::isfinite(value)) return std::nullopt;
    const std::string rest = lowered(trimmed(end));
    if (!rest.empty() && rest != lowered(unit)) return std::nullopt;
    return value;
}

// Each textAt call moves the parameter before reading its display.
class ParameterProbe {
public:
    ParameterProbe(Effect& effect, int32_t index) : effect_(effect), index_(index) {}

    std::string textAt(float value) {
        effect_.setParameter(index_, value);
        return trimmed(effect_.parameterDisplay(index_));
    }

    // The first value above `from` that no longer shows `text` (the text changes below `to`).
    float changeAfter(float from, float to, const std::string& text) {
        // The caller passes a `from` that shows `text`. Each midpoint replaces the end that keeps
        // `from` showing the text and `to` not, so `to` becomes the lowest value found that shows
        // something else.
        for (int i = 0; i < kBisections; ++i) {
            const float middle = from + (to - from) / 2.0f;
            // Stops once float precision leaves no value between the two ends.
            if (middle <= from || middle >= to) break;
            (textAt(middle) == text ? from : to) = middle;
        }
        return to;
    }

private:
    Effect& effect_;
    int32_t index_;
};

// One run of equal display text, spanning normalised values from `from` to `to`.
struct Choice {
    std::string text;
    float from;
    float to;
};

std::string usage(const std::string& name, const std::string& shown) { return "--set " + name + "=" + shown + ": "; }

// A run matches on an equal number (so "+6" matches "6.0"), on equal text ignoring case, or on its
// text followed by the unit (so "50ms" matches "50" when the unit is "ms"). The first match in
// grid order wins, and its midpoint is returned: a run from 0.25 to 0.5 gives 0.375.
float choose(const std::vector<Choice>& choices, const std::string& name, const std::string& shown,
             const std::string& unit) {
    const std::string wanted = lowered(trimmed(shown));
    const std::optional<double> wantedNumber = numberIn(shown, unit);
    for (const Choice& choice : choices) {
        const std::optional<double> number = numberIn(choice.text, unit);
        const bool sameNumber = wantedNumber && number && *wantedNumber == *number;
        if (sameNumber || wanted == lowered(choice.text) || wanted == lowered(choice.text + unit))
            return choice.from + (choice.to - choice.from) / 2.0f;
    }
    std::string list;
    // An empty display text is listed as "" so it can be seen. A text that appears in two runs is
    // listed twice.
    for (const Choice& choice : choices) list += (list.empty() ? "" : ", ") + (choice.text.empty() ? "\"\"" : choice.text);
    throw UsageError(usage(name, shown) + name + " takes one of " + list + " (or a normalised value 0..1)");
}

// A range that goes below zero is shown with signs, e.g. "-24 to +12".
std::string signedNumber(double value, bool withSign) { return formatted(withSign ? "%+g" : "%g", value); }

float bisect(ParameterProbe& probe, const std::string& name, const std::string& shown, const std::string& unit) {
    auto numberAt = [&](float v) {
        const std::optional<double> number = numberIn(probe.textAt(v), unit);
        if (!number) throw UsageError(usage(name, shown) + name + " shows no number to match");
        return *number;
    };
    const double atZero = numberAt(0.0f), atOne = numberAt(1.0f);
    const double lowest = std::min(atZero, atOne), highest = std::max(atZero, atOne);
    const std::optional<double> wanted = numberIn(shown, unit);
    // The tolerance scales with the wanted value: 1e-4 for -1, but 0.2 for 2000. A value that
    // matches a rounded range end is therefore accepted, and is then clamped to the range.
    const double slack = 1e-4 * std::max(1.0, std::abs(wanted.value_or(0.0)));
    if (!wanted || *wanted < lowest - slack || *wanted > highest + slack) {
        const bool signs = lowest < 0.0;
        throw UsageError(usage(name, shown) + name + " takes " + signedNumber(lowest, signs) + " to " +
                         signedNumber(highest, signs) + (unit.empty() ? "" : " " + unit) + " (or a normalised value 0..1)");
    }
    const double target = std::clamp(*wanted, lowest, highest);
    // The display may fall as the value rises; the direction flips the comparison for that case.
    const double direction = atOne >= atZero ? 1.0 : -1.0;
    float low = 0.0f, high = 1.0f;
    // The loop keeps low on the side of the target nearer the start of the range and high on or
    // past it, whichever way the display runs.
    for (int i = 0; i < kBisections; ++i) {
        const float middle = low + (high - low) / 2.0f;
        if (middle <= low || middle >= high) break;
        ((numberAt(middle) - target) * direction < 0.0 ? low : high) = middle;
    }
    // Returns whichever end shows a number nearer the target; each numberAt call moves the
    // parameter again.
    return std::abs(numberAt(low) - target) < std::abs(numberAt(high) - target) ? low : high;
}

}  // namespace

// The check reads the display at the parameter's current value only.
float normalisedForShown(Effect& effect, int32_t index, const std::string& name, const std::string& shown) {
    // Some parameters show nothing, and moving them may do more than they show: leave them be.
    if (trimmed(effect.parameterDisplay(index)).empty())
        throw UsageError(usage(name, shown) + name + " shows no value; give a normalised value 0..1");
    const std::string unit = trimmed(effect.parameterLabel(index));
    ParameterProbe probe(effect, index);

    std::vector<std::string> texts;
    // 257 probes, from 0 to 1 inclusive.
    for (int step = 0; step <= kGridSteps; ++step) texts.push_back(probe.textAt(static_cast<float>(step) / kGridSteps));
    // The `from` and `to` values given here are placeholders; the next loop fills in the real
    // bounds.
    std::vector<Choice> choices = {{texts[0], 0.0f, 1.0f}};
    for (int step = 1; step <= kGridSteps; ++step) {
        if (texts[static_cast<size_t>(step)] == texts[static_cast<size_t>(step - 1)]) continue;
        // A 65th run of text means the parameter is continuous; the grid texts are then dropped.
        if (static_cast<int>(choices.size()) == kMostChoices) return bisect(probe, name, shown, unit);
        choices.push_back({texts[static_cast<size_t>(step)], 0.0f, 1.0f});
    }
    // Each choice spans from one change of text to the next; its centre is what a host would set.
    for (size_t i = 1, step = 1; i < choices.size(); ++step) {
        if (texts[step] == texts[step - 1]) continue;
        const float change = probe.changeAfter(static_cast<float>(step - 1) / kGridSteps, static_cast<float>(step) / kGridSteps,
                                               texts[step - 1]);
        choices[i - 1].to = change;
        choices[i].from = change;
        ++i;
    }
    return choose(choices, name, shown, unit);
}

}  // namespace orvrender
