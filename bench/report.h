// The figures of a benchmark run: their samples, medians and targets, printed as a plain or a
// markdown table.

#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lexbrio::bench {

double median(std::vector<double> values);

struct Figure {
    std::string name;
    std::string unit;
    std::vector<double> samples;
    std::string target;  // Shown as is.
    std::function<bool(double)> passes;
    std::string notMeasured;  // Why there is no figure.
};

class Report {
  public:
    // The figure of that name, added at the end the first time; without `passes` it is
    // information only.
    Figure& figure(const std::string& name, const std::string& unit, const std::string& target,
                   std::function<bool(double)> passes = nullptr);
    // Why a figure has no value; the first line is the reason, the rest (a screen dump) is
    // shown with --verbose.
    void notMeasured(const std::string& name, const std::string& why);
    // The median, once the figure has samples.
    std::optional<double> value(const std::string& name) const;
    const std::deque<Figure>& figures() const { return figures_; }

  private:
    // A deque, so that the references handed out stay valid as figures are added.
    std::deque<Figure> figures_;
};

// The median with its unit, as the table shows it.
std::string format(double value, const std::string& unit);

// Prints the table and the reasons for the figures not measured; returns the number of missed
// targets.
int printReport(const Report& report, bool markdown, bool verbose);

}  // namespace lexbrio::bench
