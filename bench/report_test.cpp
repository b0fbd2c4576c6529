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
    // The first match is the table's row, since the reasons come after the table. In markdown the
    // text returned starts at the name, past the leading "| ", which is why the expected rows
    // below lack it.
    const std::size_t at = table.find(name);
    return at == std::string::npos ? "" : table.substr(at, table.find('\n', at) - at);
}

// Shows that a round weighs as one value however many samples it had. The third case gives medians
// 20, 2 and 7, so 7, where pooling all six samples would give 8.5; in the fourth, five ones and
// two nines pooled would give 1 instead of 9.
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
        // The handle refers to the figure inside the report, so samples set through it are what
        // endRound reads.
        Figure& figure = report.add("f", "ms", "-");
        for (const std::vector<double>& samples : c.rounds) {
            figure.samples = samples;
            report.endRound();
            EXPECT_TRUE(figure.samples.empty()) << c.what << ": a round starts empty";
        }
        EXPECT_EQ(figure.value(), c.value) << c.what;
        EXPECT_EQ(figure.roundsMissed, c.missed) << c.what;
    }
}

// The first two rounds give 5 / 2 = 2.5 and 3 / 6 = 0.5, whose median is 1.5. Dividing the overall
// medians instead, 5 by 4, would give 1.25, so the test tells the two orders apart.
TEST(Report, ARatioSetsTheTwoMediansOfEachRoundAgainstEachOther) {
    Report report;
    Figure& over = report.add("program", "ms", "-");
    Figure& under = report.add("yardstick", "ms", "-");
    Figure& ratio = report.addRatio("ratio", "<= 1", nullptr, over, under);
    over.samples = {4, 5, 6};  // 5
    under.samples = {2, 2};    // 2
    report.endRound();
    over.samples = {3};
    under.samples = {6};
    report.endRound();
    over.samples = {8};  // The yardstick did not come: no ratio this round.
    report.endRound();
    EXPECT_EQ(ratio.medians, (std::vector<double>{2.5, 0.5}));
    EXPECT_EQ(ratio.value(), 1.5);
    EXPECT_EQ(ratio.roundsMissed, 1);
    EXPECT_EQ(ratio.notMeasured, "needs program and yardstick");
}

TEST(Report, AMissedRoundKeepsItsFirstReasonAndAMeasuredOneNone) {
    Report report;
    Figure& figure = report.add("f", "B", "-");
    figure.samples = {1};
    // Ignored, because the round already has a sample.
    figure.missing("after a sample");
    report.endRound();
    EXPECT_EQ(figure.roundsMissed, 0);
    EXPECT_EQ(figure.notMeasured, "");
    figure.missing("first");
    figure.missing("second");
    report.endRound();
    EXPECT_EQ(figure.notMeasured, "first");
    // This round records nothing, so "first" showing up again would mean that the last reason was
    // not cleared.
    report.endRound();
    EXPECT_EQ(figure.notMeasured, "no samples") << "each round's own reason";
    EXPECT_EQ(figure.roundsMissed, 2);
}

// One figure for each kind of verdict: target met, target missed, no pass test, never measured.
// Only the second counts in missedTargets.
TEST(Report, TheTableShowsMediansTargetsAndWhatWasNotMeasured) {
    Report report;
    Figure& fast = report.add("start-up", "ms", "< 5 ms", [](double v) { return v < 5; });
    Figure& big = report.add("menu bytes", "B", "<= 700 B", [](double v) { return v <= 700; });
    Figure& info = report.add("peak", "KiB", "- (info)");
    Figure& lost = report.add("never shown", "B", "-");
    fast.samples = {3.5};
    big.samples = {800};
    info.samples = {4096};
    lost.missing("the menu did not appear:\nscreen dump");
    report.endRound();

    const Table plain = formatReport(report, false, false);
    EXPECT_EQ(plain.missedTargets, 1);
    EXPECT_NE(rowOf(plain.text, "start-up").find("3.50 ms"), std::string::npos) << plain.text;
    // The verdict is the last column and is not padded, so the end of the row holds it whatever
    // the column widths.
    EXPECT_EQ(rowOf(plain.text, "start-up").substr(rowOf(plain.text, "start-up").size() - 3),
              "yes");
    EXPECT_EQ(rowOf(plain.text, "menu bytes").substr(rowOf(plain.text, "menu bytes").size() - 2),
              "NO");
    // The colon that led to the dump is gone along with the dump.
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
    // No pass test leaves the verdict empty: the two spaces are the cell's own padding.
    EXPECT_EQ(rowOf(markdown.text, "peak"), "peak | 4096 KiB | - (info) |  |");
    EXPECT_EQ(rowOf(markdown.text, "never shown"), "never shown | - | - | not measured |");
    // A blank line ends the table: a line right after it would be read as a row.
    EXPECT_NE(markdown.text.find(
                  "| not measured |\n\n- not measured: never shown: the menu did not appear\n"),
              std::string::npos)
        << markdown.text;
}

// Start-up gets the medians 6, 2 and 4.5 and one miss, so its value is 4.5 and its spread 2 to 6.
// Flaky misses the first round instead and then gets 100, 120 and 110, so its value is 110.
TEST(Report, WithRoundsTheTableShowsTheSpreadOfTheirMedians) {
    Report report;
    Figure& time = report.add("start-up", "ms", "< 5 ms", [](double v) { return v < 5; });
    Figure& flaky = report.add("flaky", "KiB", "-");
    const auto round = [&](std::vector<double> times, std::vector<double> flakes) {
        time.samples = std::move(times);
        flaky.samples = std::move(flakes);
        // Called in every round, after the samples are set: it takes effect only in the first,
        // where flaky has none.
        flaky.missing("dialog did not end");
        report.endRound();
    };
    round({3.0, 9.0}, {});  // 6
    round({2.0}, {100});
    round({4.5}, {120});
    round({}, {110});

    const Table table = formatReport(report, true, false);
    EXPECT_EQ(table.text.substr(0, table.text.find('\n')),
              "| Figure | Median | Spread (min-max) | Target | Pass |");
    EXPECT_EQ(rowOf(table.text, "start-up"), "start-up | 4.50 ms | 2.00-6.00 ms | < 5 ms | yes |");
    EXPECT_EQ(rowOf(table.text, "flaky"), "flaky | 110 KiB | 100-120 KiB | - |  |");
    // A round with neither a sample nor a reason gets the default text.
    EXPECT_NE(table.text.find("not measured in 1 of 4 rounds: start-up: no samples\n"),
              std::string::npos)
        << table.text;
    // The reason from the first round outlasts three measured ones, as only another missed round
    // replaces it.
    EXPECT_NE(table.text.find("not measured in 1 of 4 rounds: flaky: dialog did not end\n"),
              std::string::npos)
        << table.text;
    const std::string plain = formatReport(report, false, false).text;
    EXPECT_NE(rowOf(plain, "start-up").find("2.00-6.00 ms"), std::string::npos) << plain;
}

}  // namespace
}  // namespace lexbrio::bench
