// The figures of the table are medians of medians: a slip in which samples meet, or in how a
// missed round counts, gives a baseline the next change is wrongly judged by.

#include "report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lexbrio::bench {
namespace {

// The table rows that start with `name`.
std::string rowOf(const std::string& table, const std::string& name) {
    // The first occurrence counts, so a name has to turn up in its own row before anything else in
    // the table contains it. The result starts at the name: a markdown row loses its opening bar
    // and keeps its closing one.
    const std::size_t at = table.find(name);
    // On a last line without a newline the count becomes huge, and substr cuts it at the end of
    // the text.
    return at == std::string::npos ? "" : table.substr(at, table.find('\n', at) - at);
}

// Each case feeds one figure round by round: endRound reduces the samples to one median, and value
// takes the median of those.
TEST(Report, AFigureIsTheMedianOfItsRoundsMedians) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rounds;  // The samples of each round.
        std::optional<double> value;
        int missed;
    };
    const Case cases[] = {
        {"one round, odd", {{3, 1, 2}}, 2, 0},
        {"one round, even: the mean of the middle two", {{4, 1, 3, 2}}, 2.5, 0},
        {"each round's own median, then theirs", {{10, 30}, {1, 2, 100}, {7}}, 7, 0},
        {"many samples in one round weigh as one round", {{1, 1, 1, 1, 1}, {9}, {9}}, 9, 0},
        {"a round without samples is missed, not a zero", {{4}, {}, {6}}, 5, 1},
        {"never measured", {{}, {}}, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        Report report;
        Figure& figure = report.add("f", "ms", "-");
        for (const std::vector<double>& samples : c.rounds) {
            // Assigning replaces the samples whole, so each pass is exactly one round, and an
            // empty list stands for a round that measured nothing.
            figure.samples = samples;
            report.endRound();
            EXPECT_TRUE(figure.samples.empty()) << c.what << ": a round starts empty";
        }
        // For 10, 30 then 1, 2, 100 then 7 the medians are 20, 2 and 7, whose median is 7; pooling
        // all six samples would give 8.5. With no median at all the value is nullopt, which equals
        // only an empty expectation.
        EXPECT_EQ(figure.value(), c.value) << c.what;
        EXPECT_EQ(figure.roundsMissed, c.missed) << c.what;
    }
}

TEST(Report, ARatioSetsTheTwoMediansOfEachRoundAgainstEachOther) {
    Report report;
    Figure& over = report.add("program", "ms", "-");
    Figure& under = report.add("yardstick", "ms", "-");
    // The ratio gets no samples of its own: endRound derives it from the two figures named here.
    // The earlier references are still used after this call, so adding a figure must not move
    // those already in the report.
    Figure& ratio = report.addRatio("ratio", "<= 1", nullptr, over, under);
    over.samples = {4, 5, 6};  // 5
    under.samples = {2, 2};    // 2
    report.endRound();
    over.samples = {3};
    under.samples = {6};
    report.endRound();
    over.samples = {8};  // The yardstick did not come: no ratio this round.
    report.endRound();
    // 5 / 2 and 3 / 6. The third round has an 8 but no divisor, so it adds no ratio and counts as
    // missed.
    EXPECT_EQ(ratio.medians, (std::vector<double>{2.5, 0.5}));
    // The median of 2.5 and 0.5. Dividing the figures' overall medians, 5 by 4, would give 1.25
    // instead.
    EXPECT_EQ(ratio.value(), 1.5);
    EXPECT_EQ(ratio.roundsMissed, 1);
    EXPECT_EQ(ratio.notMeasured, "needs program and yardstick");
}

TEST(Report, AMissedRoundKeepsItsFirstReasonAndAMeasuredOneNone) {
    Report report;
    Figure& figure = report.add("f", "B", "-");
    figure.samples = {1};
    // A reason given in a round that has a sample is dropped at endRound, so callers may report
    // one without checking first.
    figure.missing("after a sample");
    report.endRound();
    EXPECT_EQ(figure.roundsMissed, 0);
    EXPECT_EQ(figure.notMeasured, "");
    figure.missing("first");
    figure.missing("second");
    report.endRound();
    EXPECT_EQ(figure.notMeasured, "first");
    // Nothing is sampled or reported in this round, so the default reason must replace "first"
    // rather than let it linger.
    report.endRound();
    EXPECT_EQ(figure.notMeasured, "no samples") << "each round's own reason";
    EXPECT_EQ(figure.roundsMissed, 2);
}

TEST(Report, TheTableShowsMediansTargetsAndWhatWasNotMeasured) {
    Report report;
    // The target text is only printed; the verdict comes from the predicate, and a figure added
    // without one has none.
    Figure& fast = report.add("start-up", "ms", "< 5 ms", [](double v) { return v < 5; });
    Figure& big = report.add("menu bytes", "B", "<= 700 B", [](double v) { return v <= 700; });
    Figure& info = report.add("peak", "KiB", "- (info)");
    Figure& lost = report.add("never shown", "B", "-");
    fast.samples = {3.5};
    big.samples = {800};
    info.samples = {4096};
    // The first line of a reason goes into the note under the table, the rest only into verbose
    // output.
    lost.missing("the menu did not appear:\nscreen dump");
    report.endRound();

    // The two flags are markdown, then verbose.
    const Table plain = formatReport(report, false, false);
    // The 800 B against a limit of 700 is the one miss; the unmeasured figure has no target to
    // miss.
    EXPECT_EQ(plain.missedTargets, 1);
    EXPECT_NE(rowOf(plain.text, "start-up").find("3.50 ms"), std::string::npos) << plain.text;
    // The verdict ends a plain row with no padding after it, so comparing the tail is enough.
    EXPECT_EQ(rowOf(plain.text, "start-up").substr(rowOf(plain.text, "start-up").size() - 3),
              "yes");
    EXPECT_EQ(rowOf(plain.text, "menu bytes").substr(rowOf(plain.text, "menu bytes").size() - 2),
              "NO");
    EXPECT_NE(plain.text.find("not measured: never shown: the menu did not appear\n"),
              std::string::npos)
        << plain.text;
    EXPECT_EQ(plain.text.find("screen dump"), std::string::npos) << "the dump is for --verbose";
    EXPECT_EQ(plain.text.find("spread"), std::string::npos) << "one round has no spread";
    EXPECT_NE(formatReport(report, false, true).text.find("screen dump"), std::string::npos);

    const Table markdown = formatReport(report, true, false);
    EXPECT_EQ(markdown.text.substr(0, markdown.text.find('\n')),
              "| Figure | Median | Target | Pass |");
    EXPECT_EQ(rowOf(markdown.text, "start-up"), "start-up | 3.50 ms | < 5 ms | yes |");
    // A figure without a predicate leaves its verdict cell empty, which shows as two spaces
    // between the bars.
    EXPECT_EQ(rowOf(markdown.text, "peak"), "peak | 4096 KiB | - (info) |  |");
    EXPECT_EQ(rowOf(markdown.text, "never shown"), "never shown | - | - | not measured |");
    // A blank line ends the table: a line right after it would be read as a row.
    EXPECT_NE(markdown.text.find(
                  "| not measured |\n\n- not measured: never shown: the menu did not appear\n"),
              std::string::npos)
        << markdown.text;
}

TEST(Report, WithRoundsTheTableShowsTheSpreadOfTheirMedians) {
    Report report;
    Figure& time = report.add("start-up", "ms", "< 5 ms", [](double v) { return v < 5; });
    Figure& flaky = report.add("flaky", "KiB", "-");
    // The reason is given in every round, but it counts only in the first, where flaky has no
    // samples.
    const auto round = [&](std::vector<double> times, std::vector<double> flakes) {
        time.samples = std::move(times);
        flaky.samples = std::move(flakes);
        flaky.missing("dialog did not end");
        report.endRound();
    };
    round({3.0, 9.0}, {});  // 6
    round({2.0}, {100});
    round({4.5}, {120});
    // Now start-up is the one missed, so each figure has three medians out of four rounds.
    round({}, {110});

    const Table table = formatReport(report, true, false);
    EXPECT_EQ(table.text.substr(0, table.text.find('\n')),
              "| Figure | Median | Spread (min-max) | Target | Pass |");
    // The round of 6 ms misses the target: the median's yes is not the whole story.
    EXPECT_EQ(rowOf(table.text, "start-up"),
              "start-up | 4.50 ms | 2.00-6.00 ms | < 5 ms | straddles: median yes, 2 of 3 rounds "
              "pass |");
    // The median of 100, 120 and 110; the missed round pulls neither the median nor the lower end
    // of the spread towards zero.
    EXPECT_EQ(rowOf(table.text, "flaky"), "flaky | 110 KiB | 100-120 KiB | - |  |");
    EXPECT_NE(table.text.find("not measured in 1 of 4 rounds: start-up: no samples\n"),
              std::string::npos)
        << table.text;
    EXPECT_NE(table.text.find("not measured in 1 of 4 rounds: flaky: dialog did not end\n"),
              std::string::npos)
        << table.text;
    const std::string plain = formatReport(report, false, false).text;
    EXPECT_NE(rowOf(plain, "start-up").find("2.00-6.00 ms"), std::string::npos) << plain;
}

// A verdict of yes over rounds that missed the target would record a pass the next round may
// not repeat.
TEST(Report, AFigureWhoseRoundsFallOnBothSidesOfItsTargetSaysSo) {
    struct Case {
        const char* what;
        std::vector<double> medians;  // One sample a round.
        std::string verdict;
        int missed;
        int straddled;
    };
    const Case cases[] = {
        {"every round within", {1.00, 1.02, 0.98}, "yes", 0, 0},
        {"every round over", {1.05, 1.04, 1.10}, "NO", 1, 0},
        {"on the target is within", {1.03, 1.03}, "yes", 0, 0},
        {"the median within, a round over",
         {0.99, 1.01, 1.04},
         "straddles: median yes, 2 of 3 rounds pass",
         0,
         1},
        {"the median over, a round within",
         {1.04, 1.01, 1.06},
         "straddles: median NO, 1 of 3 rounds pass",
         1,
         1},
        {"one round cannot straddle", {1.01}, "yes", 0, 0},
    };
    for (const Case& c : cases) {
        Report report;
        // The limit is inclusive, which the case with both rounds at exactly 1.03 relies on.
        Figure& ratio = report.add("ratio", "x", "<= 1.03", [](double v) { return v <= 1.03; });
        Figure& info = report.add("info", "x", "- (info)");
        for (double m : c.medians) {
            // With one sample a round, each listed number is itself that round's median.
            ratio.samples = {m};
            info.samples = {m};
            report.endRound();
        }
        const Table table = formatReport(report, true, false);
        const std::string row = rowOf(table.text, "ratio");
        // The search backwards finds the bar that opens the last cell, and the 2 skips that bar
        // and its space: a row ending in "| yes |" leaves "yes |".
        EXPECT_EQ(row.substr(row.rfind("| ", row.size() - 3) + 2), c.verdict + " |") << c.what;
        EXPECT_EQ(rowOf(table.text, "info").substr(rowOf(table.text, "info").size() - 4), "|  |")
            << c.what << ": information has no verdict";
        EXPECT_EQ(table.missedTargets, c.missed) << c.what;
        // Straddling is counted apart from missing: 1.04, 1.01, 1.06 has the median 1.04 and
        // counts in both, while 0.99, 1.01, 1.04 has the median 1.01 and only straddles.
        EXPECT_EQ(table.straddledTargets, c.straddled) << c.what;
    }
}

}  // namespace
}  // namespace lexbrio::bench
