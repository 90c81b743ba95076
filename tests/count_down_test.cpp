// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The count-down after each animation step: how many subtractions and
// comparisons it makes, counted rather than timed, and how long each count
// lasts at a steady pace.

#include "support.h"

#include "core/forms/canvas.h"

#include "core/pace/count_down.h"
#include "scene/start_run.h"

#include <QTest>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Stands in for the program's volatile counter and counts what is done to it.
struct Tally {
    long subtractions = 0;
    long comparisons = 0;
};
thread_local Tally tally;

class CountingCounter {
public:
    CountingCounter(std::int16_t value) : value_(value) { }
    bool operator>(int other) const
    {
        ++tally.comparisons;
        return value_ > other;
    }
    CountingCounter operator-(int other) const
    {
        ++tally.subtractions;
        return CountingCounter(static_cast<std::int16_t>(value_ - other));
    }

private:
    std::int16_t value_;
};

// A clock that moves on by one tick each time it is read, and whose sleeps
// end on their deadline, so that a paced count-down can be followed
// exactly.
struct TickingClock : rt::Clock {
    time_point at {};
    int sleeps = 0;
    std::vector<time_point> subtractionsAt;
    time_point now() override { return at += 1ns; }
    void sleepUntil(time_point deadline) override
    {
        ++sleeps;
        at = std::max(at, deadline);
    }
};
thread_local TickingClock ticking;

// Counts like CountingCounter and notes the ticking clock's time at every
// subtraction.
class TimedCounter : public CountingCounter {
public:
    TimedCounter(std::int16_t value) : CountingCounter(value) { }
    TimedCounter(const CountingCounter& c) : CountingCounter(c) { }
    TimedCounter operator-(int other) const
    {
        ticking.subtractionsAt.push_back(ticking.at);
        return CountingCounter::operator-(other);
    }
};

} // namespace

class CountDownTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        tally = {};
        ticking = {};
    }

    void aCountOfNTakesNSubtractionsAndNPlusOneComparisons_data();
    void aCountOfNTakesNSubtractionsAndNPlusOneComparisons();
    void atASteadyPaceEachCountEndsOnItsOwnDeadline();
    void atASteadyPaceTheCountDownLastsNTimesTheTimePerCount_data();
    void atASteadyPaceTheCountDownLastsNTimesTheTimePerCount();
    void everyStepOfARunCountsDownTheStoredDelayInFull();
    void aPacedRunLastsItsCountsTimesTheTimePerCount();
    void aPacedFirstPassKeepsItsDeadlinesFromItsFirstStepAndSleeps();
};

void CountDownTest::aCountOfNTakesNSubtractionsAndNPlusOneComparisons_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("paced");
    QTest::addColumn<long>("subtractions");
    QTest::addColumn<long>("comparisons");
    for (const bool paced : { false, true }) {
        const char* how = paced ? "paced" : "as fast as it goes";
        QTest::addRow("1, %s", how) << 1 << paced << 1L << 2L;
        QTest::addRow("2, %s", how) << 2 << paced << 2L << 3L;
        QTest::addRow("15000, %s", how) << 15000 << paced << 15000L << 15001L;
        QTest::addRow("30000, %s", how) << 30000 << paced << 30000L << 30001L;
        QTest::addRow("32767, %s", how) << 32767 << paced << 32767L << 32768L;
        QTest::addRow("0 ends at the first comparison, %s", how) << 0 << paced << 0L << 1L;
        QTest::addRow("a negative count does nothing, %s", how) << -5 << paced << 0L << 1L;
    }
}

void CountDownTest::aCountOfNTakesNSubtractionsAndNPlusOneComparisons()
{
    QFETCH(int, count);
    QFETCH(bool, paced);
    QFETCH(long, subtractions);
    QFETCH(long, comparisons);
    rt::countDown<CountingCounter>(static_cast<std::int16_t>(count), { paced ? 3ns : 0ns }, ticking);
    QCOMPARE(tally.subtractions, subtractions);
    QCOMPARE(tally.comparisons, comparisons);
}

void CountDownTest::atASteadyPaceEachCountEndsOnItsOwnDeadline()
{
    // With 10 ns a count, the k-th subtraction (from 0) comes once the
    // previous counts' 10 k ns have passed since the start, and not before.
    const rt::Clock::time_point start = ticking.at;
    rt::countDown<TimedCounter>(6, { 10ns }, ticking);
    QCOMPARE(ticking.subtractionsAt.size(), std::size_t(6));
    for (std::size_t k = 0; k < 6; ++k) {
        const auto at = ticking.subtractionsAt[k] - start;
        QVERIFY2(at >= std::chrono::nanoseconds(10 * k) && at <= std::chrono::nanoseconds(10 * k + 2),
            qPrintable(QStringLiteral("subtraction %1 at %2 ns").arg(k).arg(at.count())));
    }
    // And the last count lasts its 10 ns too.
    QVERIFY(ticking.at - start >= 60ns);
}

void CountDownTest::atASteadyPaceTheCountDownLastsNTimesTheTimePerCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("microsecondsPerCount");
    QTest::newRow("500 counts of 40 us") << 500 << 40;
    QTest::newRow("2000 counts of 40 us") << 2000 << 40;
    QTest::newRow("20000 counts of 1 us") << 20000 << 1;
}

void CountDownTest::atASteadyPaceTheCountDownLastsNTimesTheTimePerCount()
{
    // Never shorter, and longer only by a few readings of the clock; a
    // count-down longer than a short stretch sleeps once to its end.
    QFETCH(int, count);
    QFETCH(int, microsecondsPerCount);
    const auto perCount = std::chrono::microseconds(microsecondsPerCount);
    const rt::Clock::time_point start = ticking.at;
    rt::countDown(static_cast<std::int16_t>(count), { perCount }, ticking);
    const auto took = ticking.at - start;
    QVERIFY2(took >= count * perCount && took <= count * perCount + 4ns,
        qPrintable(QStringLiteral("%1 ns").arg(took.count())));
    QCOMPARE(ticking.sleeps, 1);
}

void CountDownTest::everyStepOfARunCountsDownTheStoredDelayInFull()
{
    // The run hands the stored count to the count-down after each of its
    // 4001 first-pass steps, and the count-down counts it all the way.
    test::Ondaro f;
    f.load();
    std::vector<long> perStep;
    std::vector<std::size_t> shapesBefore;
    ondaro::bindStartHandler(*f.form, [&](std::int16_t count) {
        tally = {};
        rt::countDown<CountingCounter>(count);
        perStep.push_back(tally.subtractions);
        shapesBefore.push_back(f.recorder.calls().size());
    });
    f.form->textBox("nSpomaleni").setText("7");
    f.pressStart();
    QVERIFY(f.errors.empty());
    QCOMPARE(perStep.size(), std::size_t(4001));
    QCOMPARE(std::count(perStep.begin(), perStep.end(), 7L), 4001L);
    // Each count-down comes after its step's 2 pen widths and 7 shapes.
    for (std::size_t i = 1; i < shapesBefore.size(); ++i)
        QCOMPARE(shapesBefore[i] - shapesBefore[i - 1], std::size_t(9));
}

void CountDownTest::aPacedRunLastsItsCountsTimesTheTimePerCount()
{
    // A whole run at a delay of 10 and 5 us a count, its drawing taking no
    // time: 4001 x 10 x 5 us, to the clock's few readings.
    test::Ondaro f;
    f.load();
    rt::PacedCountDown<> paced({ 5us }, ticking);
    ondaro::bindStartHandler(*f.form, [&](std::int16_t count) { paced(count); });
    f.form->textBox("nSpomaleni").setText("10");
    const rt::Clock::time_point start = ticking.at;
    f.pressStart();
    QVERIFY(f.errors.empty());
    const auto took = ticking.at - start;
    const auto counts = 4001 * 10 * 5us;
    QVERIFY2(took >= counts && took <= counts + 4001 * 3ns, qPrintable(QStringLiteral("%1 ns").arg(took.count())));
}

void CountDownTest::aPacedFirstPassKeepsItsDeadlinesFromItsFirstStepAndSleeps()
{
    // 5 ms a step (a delay of 5000 at 1 us a count), each step's drawing
    // taking 300 us: from the start of the first step to the start of the
    // 801st, 800 steps last 4 s, the drawing of each step taken out of its
    // delay rather than added to it, and each step's count-down sleeps
    // once, spinning at most a few readings of the clock. The run is cut
    // short there.
    test::Ondaro f;
    f.load();
    rt::PacedCountDown<> paced({ 1us }, ticking);
    ondaro::bindStartHandler(*f.form, [&](std::int16_t count) { paced(count); });
    f.form->textBox("nSpomaleni").setText("5000");
    constexpr int measured = 800;
    rt::Clock::time_point first, last;
    test::StepHook hook(&f.form->canvas(), [&](int step) {
        if (step == 1) {
            first = ticking.at;
        } else if (step == measured + 1) {
            last = ticking.at;
            throw rt::RuntimeError("Test", "measured enough");
        }
        ticking.at += 300us;
    });
    f.form->setSurface(&hook);
    f.pressStart();
    f.form->setSurface(nullptr);
    QCOMPARE(f.errors.size(), std::size_t(1));
    const auto took = last - first;
    qInfo("%d steps in %lld ns, %d sleeps", measured, static_cast<long long>(took.count()), ticking.sleeps);
    // The deadlines count from the first count-down, after the first step's
    // drawing.
    QVERIFY2(took >= 4s + 300us && took <= 4s + 300us + 10ns,
        qPrintable(QStringLiteral("%1 steps took %2 ns").arg(measured).arg(took.count())));
    QCOMPARE(ticking.sleeps, measured);
}

QTEST_MAIN(CountDownTest)
#include "count_down_test.moc"
