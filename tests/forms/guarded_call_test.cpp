/*
 * Checks guardedCall, which takes a handler, a report and a recovery. A handler that returns gives
 * the result; one that throws leads to the report, which runs while the exception is still being
 * handled, and then to the recovery, whose value becomes the result. A failure inside a running
 * report is not reported again, so that state outlives a single call and must be cleared when the
 * report ends, even by an exception.
 */
#include "forms/guarded_call.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/user_error.h"

namespace jov::forms {
namespace {

// What a report saw: the message of the exception being handled, found by rethrowing it as the
// error box does.
std::string messageOfCurrent() {
    try {
        // A bare throw needs an exception being handled; without one the program is terminated. So
        // this also proves that the report runs inside the handler of the failure.
        throw;
    } catch (const UserError&) {
        // This handler stands before the one for std::exception, so a UserError gives this fixed
        // text whether or not it derives from that class.
        return "user error";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown";
    }
}

TEST(GuardedCall, AnEscapingExceptionIsReportedOnceAndTheRecoveryAnswers) {
    struct Case {
        const char* note;
        void (*thrower)();
        const char* seen;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
        {"a standard error", [] { throw std::runtime_error("scroll failed"); }, "scroll failed"},
        {"a user error", [] { throw UserError(u"copy failed"); }, "user error"},
        {"anything else", [] { throw 42; }, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<std::string> reports;
        // The thrower always throws, so the 1 is never returned and a result of 7 can come only
        // from the recovery.
        const long result = guardedCall([&]() -> long { c.thrower(); return 1; },
                                        [&] { reports.push_back(messageOfCurrent()); }, [] { return 7L; });
        EXPECT_EQ(result, 7);
        EXPECT_EQ(reports, std::vector<std::string>{c.seen});
    }
}

TEST(GuardedCall, AHandlerThatSucceedsIsNeitherReportedNorRecovered) {
    int reports = 0, recoveries = 0;
    // The handler's 3 and the recovery's 7 differ, so the result shows which of them answered.
    const long result = guardedCall([] { return 3L; }, [&] { ++reports; }, [&] { ++recoveries; return 7L; });
    EXPECT_EQ(result, 3);
    EXPECT_EQ(reports + recoveries, 0);
}

// The error box runs a message loop: a paint that fails while it is up fails inside the report.
TEST(GuardedCall, AFailureDuringAReportIsNotReportedAgainButLaterOnesAre) {
    std::vector<std::string> reports;
    auto failingPaint = [&] {
        return guardedCall([]() -> long { throw std::runtime_error("paint failed"); },
                           [&] { reports.push_back(messageOfCurrent()); }, [] { return 0L; });
    };
    // Starts at a value that no callback returns: the 0 expected below shows that the nested call
    // ran and its recovery answered, though nothing was reported.
    long inner = -1;
    guardedCall([]() -> long { throw std::runtime_error("key failed"); },
                [&] {
                    reports.push_back(messageOfCurrent());
                    inner = failingPaint();  // the box is up
                },
                [] { return 0L; });
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(reports, std::vector<std::string>{"key failed"});
    // The same paint now runs outside any report, so its failure is added as the second entry.
    failingPaint();  // the box has gone
    EXPECT_EQ(reports, (std::vector<std::string>{"key failed", "paint failed"}));
}

TEST(GuardedCall, NothingEscapesFromTheReportOrTheRecovery) {
    auto fail = []() -> long { throw std::runtime_error("handler"); };
    // The report's own exception is swallowed and the recovery still gives the result.
    EXPECT_EQ(guardedCall(fail, [] { throw std::bad_alloc(); }, [] { return 5L; }), 5);
    // When the recovery throws as well, there is no value left to return and the result is 0.
    EXPECT_EQ(guardedCall(fail, [] {}, []() -> long { throw std::bad_alloc(); }), 0);
    int reports = 0;  // the failed report left reporting possible
    guardedCall(fail, [&] { ++reports; }, [] { return 0L; });
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace jov::forms
