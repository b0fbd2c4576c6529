// The runner turns a table of steps into samples: a burst counted into the wrong figure, a
// step run after the screen failed, or scenarios that do not take turns would all give figures
// that look fine and measure something else.

#include "scenario_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace lexbrio::bench {
namespace {

Ready showing(const std::string& text) {
    return [text](const VirtualTerminal& t) { return t.shows(text); };
}

std::vector<std::string> shell(const std::string& script) {
    return {"/bin/sh", "-c", "stty raw -echo; " + script};
}

// Reads one key without echo.
const std::string kReadKey = "dd bs=1 count=1 >/dev/null 2>&1; ";

TEST(ScenarioRunner, EachStepPutsItsAnswerIntoItsOwnFigures) {
    Report report;
    Figure& startBytes = report.add("start bytes", "B", "-");
    Figure& startMillis = report.add("start time", "ms", "-");
    Figure& keyBytes = report.add("key bytes", "B", "-");
    Figure& quitMillis = report.add("quit time", "ms", "-");
    Figure& status = report.add("status", "", "-");
    const Scenario scenario{
        .argv = shell("printf hello; " + kReadKey + "printf ' world!'; " + kReadKey + "exit 3"),
        .steps = {{.action = Action::start,
                   .ready = showing("hello"),
                   .bytes = &startBytes,
                   .millis = &startMillis},
                  {.keys = "x", .ready = showing("hello world!"), .bytes = &keyBytes},
                  {.action = Action::quit, .keys = "q", .millis = &quitMillis, .status = &status}},
    };
    runInTurn({scenario}, 2, 2);
    EXPECT_EQ(startBytes.samples, (std::vector<double>{5, 5}));
    EXPECT_EQ(keyBytes.samples, (std::vector<double>{7, 7}));
    EXPECT_EQ(status.samples, (std::vector<double>{3, 3}));
    ASSERT_EQ(startMillis.samples.size(), 2U);
    ASSERT_EQ(quitMillis.samples.size(), 2U);
    for (const Figure* f : {&startMillis, &quitMillis}) {
        for (double ms : f->samples) {
            EXPECT_GT(ms, 0) << f->name;
            EXPECT_LT(ms, kScreenTimeout.count()) << f->name;
        }
    }
    for (const Figure* f : {&startBytes, &startMillis, &keyBytes, &quitMillis, &status}) {
        EXPECT_EQ(f->missingWhy, "") << f->name;
    }
}

// Scenario A shows its first screen and then not the second; B goes on, one run of each in
// turn, its slow step in the first run only.
TEST(ScenarioRunner, ScenariosTakeTurnsAndOneThatFailsStopsAlone) {
    Report report;
    Figure& firstScreen = report.add("first screen", "B", "-");
    Figure& secondScreen = report.add("second screen", "B", "-");
    Figure& afterwards = report.add("afterwards", "", "-");
    std::vector<std::string> order;
    auto note = [&order](const std::string& what) {
        return Step{.action = Action::measure,
                    .measure = [&order, what](PtySession&) { order.push_back(what); }};
    };
    Step slowNote = note("B slow");
    slowNote.slowOnly = true;
    const Scenario failing{
        .argv = shell("printf first; " + kReadKey + "printf other"),
        .steps = {{.action = Action::start, .ready = showing("first"), .bytes = &firstScreen},
                  note("A"),
                  {.keys = "x",
                   .ready = showing("second"),
                   .failure = "the second screen did not appear",
                   .bytes = &secondScreen},
                  {.action = Action::measure,
                   .measure = [&](PtySession&) { order.push_back("A after the failure"); },
                   .measured = {&afterwards}}},
    };
    const Scenario going{
        .argv = shell("printf b; sleep 10"),
        .steps = {{.action = Action::start, .ready = showing("b")}, slowNote, note("B")},
    };
    runInTurn({failing, going}, 3, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B slow", "B", "B", "B"}));
    EXPECT_EQ(firstScreen.samples, (std::vector<double>{5})) << "measured before the failure";
    EXPECT_EQ(firstScreen.missingWhy, "");
    EXPECT_TRUE(secondScreen.samples.empty());
    // The reason, then the screen as it was.
    EXPECT_EQ(secondScreen.missingWhy.substr(0, secondScreen.missingWhy.find('\n')),
              "the second screen did not appear:");
    EXPECT_NE(secondScreen.missingWhy.find("firstother"), std::string::npos)
        << secondScreen.missingWhy;
    EXPECT_EQ(afterwards.missingWhy, secondScreen.missingWhy) << "a later step's figure says why";
}

// A program and its yardsticks run one after the other, run by run, never a block of one: a
// block would give each the machine's load of its own stretch of time. Each run takes them in
// another order, so that each follows each other as often: what ran before a run speeds it.
// Three scenarios take six runs to have every order pair twice, four take four to have once.
TEST(ScenarioRunner, ScenariosTakeTurnsEachAfterEachOtherAsOften) {
    struct Case {
        std::vector<std::string> names;
        int runs;
        int eachPair;
    };
    for (const Case& c : {Case{{"a", "b", "c"}, 6, 2}, Case{{"a", "b", "c", "d"}, 4, 1}}) {
        std::vector<std::string> order;
        std::vector<Scenario> scenarios;
        for (const std::string& name : c.names) {
            scenarios.push_back(
                {.argv = shell("printf " + name + "; sleep 10"),
                 .steps = {{.action = Action::start, .ready = showing(name)},
                           {.action = Action::measure,
                            .measure = [&order, name](PtySession&) { order.push_back(name); }}}});
        }
        runInTurn(scenarios, c.runs, 0);
        const std::size_t n = c.names.size();
        ASSERT_EQ(order.size(), n * static_cast<std::size_t>(c.runs));
        std::map<std::string, int> pairs;
        for (std::size_t run = 0; run < order.size(); run += n) {
            std::vector<std::string> inRun(order.begin() + static_cast<long>(run),
                                           order.begin() + static_cast<long>(run + n));
            for (std::size_t i = 0; i + 1 < n; ++i) {
                ++pairs[inRun[i] + inRun[i + 1]];
            }
            std::sort(inRun.begin(), inRun.end());
            EXPECT_EQ(inRun, c.names) << "each once in run " << run / n;
        }
        EXPECT_EQ(pairs.size(), n * (n - 1)) << "every ordered pair";
        for (const auto& [pair, count] : pairs) {
            EXPECT_EQ(count, c.eachPair) << pair << " with " << n << " scenarios";
        }
    }
}

}  // namespace
}  // namespace lexbrio::bench
