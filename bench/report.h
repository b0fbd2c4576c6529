// The figures of a benchmark run: their samples, medians and targets, printed as a plain or a
// markdown table. A run may be repeated in rounds: each round gives each figure the median of
// its samples, and the table shows the median of those medians and their spread.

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
    std::string target;  // Shown as is.
    std::function<bool(double)> passes;
    std::vector<double> samples;  // Of the round under way.
    std::string missingWhy;       // Why the round under way has none.
    std::vector<double> medians;  // One for each round that measured the figure.
    int roundsMissed = 0;
    std::string notMeasured;  // Why the last round that missed the figure did.

    // Records why the round under way has no sample, unless it has one or a reason already.
    // The first line is the reason, the rest (a screen dump) is shown with --verbose.
    void missing(const std::string& why);
    // The median of the rounds' medians, once a round measured the figure.
    std::optional<double> value() const;
};

class Report {
  public:
    // A new figure at the end of the table; without `passes` it is information only. The
    // reference stays valid for the report's life: scenarios keep it as their handle.
    Figure& add(const std::string& name, const std::string& unit, const std::string& target,
                std::function<bool(double)> passes = nullptr);
    // A figure that each round takes as the round's median of `over` divided by that of
    // `under`: both measured in the same round, under the same load.
    Figure& addRatio(const std::string& name, const std::string& target,
                     std::function<bool(double)> passes, const Figure& over, const Figure& under);

    // Closes the round: the ratios are taken, then each figure's samples become its median for
    // the round (or a missed round) and are cleared for the next.
    void endRound();
    int rounds() const { return rounds_; }
    const std::deque<Figure>& figures() const { return figures_; }

  private:
    struct Ratio {
        Figure* figure;
        const Figure* over;
        const Figure* under;
    };
    // A deque, so that the references handed out stay valid as figures are added.
    std::deque<Figure> figures_;
    std::vector<Ratio> ratios_;
    int rounds_ = 0;
};

// The value with its unit, as the table shows it.
std::string format(double value, const std::string& unit);

struct Table {
    std::string text;
    int missedTargets = 0;     // Whose median misses its target.
    int straddledTargets = 0;  // Whose rounds' medians fall on both sides of it.
};

// The table, then the reasons for the figures not measured in every round. With more than one
// round, a column shows the spread of the rounds' medians (min-max), and a figure with rounds on
// both sides of its target is not a plain yes or NO: its verdict says it straddles the target,
// the median's verdict and how many rounds pass.
Table formatReport(const Report& report, bool markdown, bool verbose);

}  // namespace lexbrio::bench
