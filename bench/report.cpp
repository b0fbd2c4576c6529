/*
 * Collects the samples of a benchmark run and turns them into the printed table. Callers push
 * samples into the figures that the report hands out; endRound reduces them to one median per
 * figure, and formatReport reads only those medians and the reasons for missed rounds. A round
 * therefore has to be closed before its samples can show. Ratios are figures too, but endRound
 * itself fills them from two others.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lexbrio::bench {
namespace {

// The number as the table writes it in `unit`, without the unit.
std::string number(double value, const std::string& unit) {
    char text[64];
    // Two decimals for times and ratios, whole numbers for the rest: 12.5 ms gives "12.50", 1234.6
    // of another unit gives "1235".
    std::snprintf(text, sizeof text, unit == "ms" || unit == "x" ? "%.2f" : "%.0f", value);
    return text;
}

std::string withUnit(const std::string& text, const std::string& unit) {
    return unit.empty() || unit == "x" ? text : text + " " + unit;
}

std::string firstLine(const std::string& text) {
    // Without a newline, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\n'));
}

}  // namespace

// Takes a copy because sorting reorders it. The values must not be empty; the callers here check
// that first. An even count averages the middle two: 1, 2, 4, 10 gives 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Figure::missing(const std::string& why) {
    if (samples.empty() && missingWhy.empty()) {
        missingWhy = why;
    }
}

std::optional<double> Figure::value() const {
    if (medians.empty()) {
        return std::nullopt;
    }
    return median(medians);
}

Figure& Report::add(const std::string& name, const std::string& unit, const std::string& target,
                    std::function<bool(double)> passes) {
    // The initialisers follow the order of Figure's fields, so a field added or moved there has to
    // be matched here.
    figures_.push_back(Figure{name, unit, target, std::move(passes), {}, {}, {}, 0, {}});
    return figures_.back();
}

Figure& Report::addRatio(const std::string& name, const std::string& target,
                         std::function<bool(double)> passes, const Figure& over,
                         const Figure& under) {
    Figure& figure = add(name, "x", target, std::move(passes));
    // Only addresses are kept, so both operands must outlive the report's last endRound, as
    // figures of the same report do.
    ratios_.push_back(Ratio{&figure, &over, &under});
    return figure;
}

void Report::endRound() {
    // Ratios come first, since the loop below clears the samples they are taken from.
    for (const Ratio& ratio : ratios_) {
        if (ratio.over->samples.empty() || ratio.under->samples.empty()) {
            ratio.figure->missing("needs " + ratio.over->name + " and " + ratio.under->name);
        } else {
            // Medians of 30 and 20 give one sample, 1.5, which the loop below then takes as the
            // ratio's median for the round.
            ratio.figure->samples.push_back(median(ratio.over->samples) /
                                            median(ratio.under->samples));
        }
    }
    for (Figure& f : figures_) {
        if (f.samples.empty()) {
            ++f.roundsMissed;
            // Unlike missingWhy, this outlasts the round, so the table can still give the reason
            // after later rounds succeed.
            f.notMeasured = f.missingWhy.empty() ? "no samples" : f.missingWhy;
        } else {
            f.medians.push_back(median(f.samples));
            f.samples.clear();
        }
        f.missingWhy.clear();
    }
    ++rounds_;
}

std::string format(double value, const std::string& unit) {
    return withUnit(number(value, unit), unit);
}

Table formatReport(const Report& report, bool markdown, bool verbose) {
    const bool spread = report.rounds() > 1;
    // The length of the heading "figure", the least the first column needs.
    std::size_t width = 6;
    for (const Figure& f : report.figures()) {
        width = std::max(width, f.name.size());
    }
    Table table;
    std::vector<std::string> reasons;
    auto row = [&](const std::string& name, const std::string& value, const std::string& range,
                   const std::string& target, const std::string& verdict) {
        if (markdown) {
            table.text += "| " + name + " | " + value + " | " + (spread ? range + " | " : "") +
                          target + " | " + verdict + " |\n";
            return;
        }
        char line[512];
        // With a single round the spread column gets width 0 and an empty text, so it vanishes
        // from the heading and the rows alike.
        std::snprintf(line, sizeof line, "%-*s %14s%s%*s %13s  %s\n", static_cast<int>(width),
                      name.c_str(), value.c_str(), spread ? " " : "", spread ? 22 : 0,
                      spread ? range.c_str() : "", target.c_str(), verdict.c_str());
        table.text += line;
    };
    if (markdown) {
        table.text += spread ? "| Figure | Median | Spread (min-max) | Target | Pass |\n"
                               "|---|---|---|---|---|\n"
                             : "| Figure | Median | Target | Pass |\n|---|---|---|---|\n";
    } else {
        row("figure", "median", "spread (min-max)", "target", "pass");
    }
    for (const Figure& f : report.figures()) {
        std::string why = verbose ? f.notMeasured : firstLine(f.notMeasured);
        // A closing colon would lead on to lines that firstLine has cut off.
        while (!why.empty() && why.back() == ':') {
            why.pop_back();
        }
        const std::optional<double> value = f.value();
        // No round measured the figure, so there is nothing to judge: it gets a row and a reason
        // but adds to neither total.
        if (!value) {
            row(f.name, "-", "", f.target, "not measured");
            reasons.push_back("not measured: " + f.name + ": " + why);
            continue;
        }
        if (f.roundsMissed > 0) {
            reasons.push_back("not measured in " + std::to_string(f.roundsMissed) + " of " +
                              std::to_string(report.rounds()) + " rounds: " + f.name + ": " + why);
        }
        const auto [low, high] = std::minmax_element(f.medians.begin(), f.medians.end());
        const std::string range =
            withUnit(number(*low, f.unit) + "-" + number(*high, f.unit), f.unit);
        std::string verdict;
        if (f.passes) {
            const bool ok = f.passes(*value);
            // For a target below 10, round medians of 9, 11 and 12 have the median 11, so the
            // verdict reads "straddles: median NO, 1 of 3 rounds pass" and the figure counts in
            // both totals. A single round can't straddle, as passing is then either 0 or the full
            // count.
            const auto passing = std::count_if(f.medians.begin(), f.medians.end(), f.passes);
            const bool straddles = passing != 0 && passing != std::ssize(f.medians);
            verdict = ok ? "yes" : "NO";
            if (straddles) {
                verdict = "straddles: median " + verdict + ", " + std::to_string(passing) + " of " +
                          std::to_string(f.medians.size()) + " rounds pass";
            }
            table.missedTargets += ok ? 0 : 1;
            table.straddledTargets += straddles ? 1 : 0;
        }
        row(f.name, format(*value, f.unit), range, f.target, verdict);
    }
    // In markdown a line right after the table would be read as another row.
    if (markdown) {
        table.text += "\n";
    }
    for (const std::string& reason : reasons) {
        table.text += (markdown ? "- " : "") + reason + "\n";
    }
    // The blank line ends the list, so that text printed after the table isn't taken into its last
    // item.
    if (markdown && !reasons.empty()) {
        table.text += "\n";
    }
    return table;
}

}  // namespace lexbrio::bench
