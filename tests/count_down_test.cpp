// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The count-down after each animation step: how many subtractions and
// comparisons it makes, counted rather than timed, and how long each count
// lasts at a steady pace.

#include "support.h"

#include "core/forms/canvas.h"

#include "core/pace/count_down.h"
#include "scene/start_run.h"

#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <ctime>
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

// A clock that moves on by one tick each time it is read, so that a paced
// count-down can be followed exactly.
struct TickingClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<TickingClock>;
    static constexpr bool is_steady = true;
    static inline time_point now_ {};
    static inline std::vector<time_point> subtractionsAt;
    static time_point now() { return now_ += 1ns; }
};

// Counts like CountingCounter and notes the ticking clock's time at every
// subtraction.
class TimedCounter : public CountingCounter {
public:
    TimedCounter(std::int16_t value) : CountingCounter(value) { }
    TimedCounter(const CountingCounter& c) : CountingCounter(c) { }
    TimedCounter operator-(int other) const
    {
        TickingClock::subtractionsAt.push_back(TickingClock::now_);
        return CountingCounter::operator-(other);
    }
};

} // namespace

class CountDownTest : public QObject {
    Q_OBJECT

private slots:
    void init() { tally = {}; }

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
    rt::countDown<CountingCounter, TickingClock>(static_cast<std::int16_t>(count), { paced ? 3ns : 0ns });
    QCOMPARE(tally.subtractions, subtractions);
    QCOMPARE(tally.comparisons, comparisons);
}

void CountDownTest::atASteadyPaceEachCountEndsOnItsOwnDeadline()
{
    // With 10 ns a count, the k-th subtraction (from 0) comes once the
    // previous counts' 10 k ns have passed since the start, and not before.
    TickingClock::subtractionsAt.clear();
    const TickingClock::time_point start = TickingClock::now_;
    rt::countDown<TimedCounter, TickingClock>(6, { 10ns });
    QCOMPARE(TickingClock::subtractionsAt.size(), std::size_t(6));
    for (std::size_t k = 0; k < 6; ++k) {
        const auto at = TickingClock::subtractionsAt[k] - start;
        QVERIFY2(at >= std::chrono::nanoseconds(10 * k) && at <= std::chrono::nanoseconds(10 * k + 2),
            qPrintable(QStringLiteral("subtraction %1 at %2 ns").arg(k).arg(at.count())));
    }
    // And the last count lasts its 10 ns too.
    QVERIFY(TickingClock::now_ - start >= 60ns);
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
    // On the real clock. Never shorter; longer only by what a loaded machine
    // takes away from the thread, which the later counts make up as far as
    // they can.
    QFETCH(int, count);
    QFETCH(int, microsecondsPerCount);
    const auto perCount = std::chrono::microseconds(microsecondsPerCount);
    const auto start = std::chrono::steady_clock::now();
    rt::countDown(static_cast<std::int16_t>(count), { perCount });
    const auto took = std::chrono::steady_clock::now() - start;
    QVERIFY2(took >= count * perCount && took < count * perCount + 150ms,
        qPrintable(QStringLiteral("%1 us").arg(std::chrono::duration_cast<std::chrono::microseconds>(took).count())));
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
    // A whole run at a delay of 10 and 5 us a count: 4001 x 10 x 5 us, 0.2 s,
    // on top of what the drawing takes, measured with the same run unpaced.
    auto timeRun = [](rt::Pace pace) {
        test::Ondaro f;
        f.load();
        ondaro::bindStartHandler(*f.form, ondaro::countDownAt(pace));
        f.form->textBox("nSpomaleni").setText("10");
        QElapsedTimer timer;
        timer.start();
        f.pressStart();
        return timer.nsecsElapsed() / 1e6;
    };
    const double drawing = timeRun({});
    const double paced = timeRun({ 5us });
    const double counts = 4001 * 10 * 0.005;
    QVERIFY2(paced >= counts && paced < counts + 3 * drawing + 300,
        qPrintable(QStringLiteral("paced %1 ms, drawing alone %2 ms").arg(paced).arg(drawing)));
}

void CountDownTest::aPacedFirstPassKeepsItsDeadlinesFromItsFirstStepAndSleeps()
{
    // 5 ms a step (a delay of 5000 at 1 us a count), as the program wires
    // it: from the start of the first step to the start of the 801st, 800
    // steps last 4 s within 1 %, the drawing of each step taken out of its
    // delay rather than added to it, and the thread sleeps but for a tenth
    // of it at most. The run is cut short there.
    test::Ondaro f;
    f.load();
    ondaro::bindStartHandler(*f.form, ondaro::countDownAt({ 1us }, &f.dispatcher));
    f.form->textBox("nSpomaleni").setText("5000");
    constexpr int measured = 800;
    std::chrono::steady_clock::time_point first, last;
    double cpuFirst = 0, cpuLast = 0;
    auto cpu = [] {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    };
    test::StepHook hook(&f.form->canvas(), [&](int step) {
        if (step == 1) {
            first = std::chrono::steady_clock::now();
            cpuFirst = cpu();
        } else if (step == measured + 1) {
            last = std::chrono::steady_clock::now();
            cpuLast = cpu();
            throw rt::RuntimeError("Test", "measured enough");
        }
    });
    f.form->setSurface(&hook);
    f.pressStart();
    f.form->setSurface(nullptr);
    QCOMPARE(f.errors.size(), std::size_t(1));
    const double seconds = std::chrono::duration<double>(last - first).count();
    const double share = (cpuLast - cpuFirst) / seconds;
    qInfo("%d steps in %.4f s, the thread busy %.1f %% of it", measured, seconds, share * 100);
    QVERIFY2(seconds >= 4.0 && seconds <= 4.04, qPrintable(QStringLiteral("%1 steps took %2 s").arg(measured).arg(seconds)));
    // An unoptimised, instrumented build draws several times slower; a
    // count-down that spun would still take all of the thread's time.
#ifdef ONDARO_INSTRUMENTED
    constexpr double mostBusy = 0.30;
#else
    constexpr double mostBusy = 0.10;
#endif
    QVERIFY2(share <= mostBusy, qPrintable(QStringLiteral("the thread was busy %1 % of the time").arg(share * 100)));
}

QTEST_MAIN(CountDownTest)
#include "count_down_test.moc"
