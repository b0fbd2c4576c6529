#include "report.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lexbrio::bench {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Figure& Report::figure(const std::string& name, const std::string& unit, const std::string& target,
                       std::function<bool(double)> passes) {
    for (Figure& f : figures_) {
        if (f.name == name) {
            return f;
        }
    }
    figures_.push_back(Figure{name, unit, {}, target, std::move(passes), {}});
    return figures_.back();
}

void Report::notMeasured(const std::string& name, const std::string& why) {
    for (Figure& f : figures_) {
        if (f.name == name && f.samples.empty() && f.notMeasured.empty()) {
            f.notMeasured = why;
        }
    }
}

std::optional<double> Report::value(const std::string& name) const {
    for (const Figure& f : figures_) {
        if (f.name == name && !f.samples.empty()) {
            return median(f.samples);
        }
    }
    return std::nullopt;
}

std::string format(double value, const std::string& unit) {
    char text[64];
    if (unit == "ms") {
        std::snprintf(text, sizeof text, "%.2f ms", value);
    } else if (unit == "x") {
        std::snprintf(text, sizeof text, "%.2f", value);
    } else {
        std::snprintf(text, sizeof text, "%.0f %s", value, unit.c_str());
    }
    return text;
}

int printReport(const Report& report, bool markdown, bool verbose) {
    int missed = 0;
    if (markdown) {
        std::printf("| Figure | Median | Target | Pass |\n|---|---|---|---|\n");
    } else {
        std::printf("%-56s %14s %13s  %s\n", "figure", "median", "target", "pass");
    }
    std::vector<std::string> reasons;
    for (const Figure& f : report.figures()) {
        std::string value;
        std::string verdict;
        if (f.samples.empty()) {
            value = "-";
            verdict = "not measured";
            std::string why = f.notMeasured.empty() ? "no samples" : f.notMeasured;
            if (!verbose) {
                why = why.substr(0, why.find('\n'));
            }
            while (!why.empty() && why.back() == ':') {
                why.pop_back();
            }
            reasons.push_back("not measured: " + f.name + ": " + why);
        } else {
            const double m = median(f.samples);
            value = format(m, f.unit);
            if (f.passes) {
                const bool ok = f.passes(m);
                verdict = ok ? "yes" : "NO";
                missed += ok ? 0 : 1;
            }
        }
        if (markdown) {
            std::printf("| %s | %s | %s | %s |\n", f.name.c_str(), value.c_str(), f.target.c_str(),
                        verdict.c_str());
        } else {
            std::printf("%-56s %14s %13s  %s\n", f.name.c_str(), value.c_str(), f.target.c_str(),
                        verdict.c_str());
        }
    }
    for (const std::string& reason : reasons) {
        std::printf("%s\n", reason.c_str());
    }
    return missed;
}

}  // namespace lexbrio::bench
