#pragma once

// Every test program is compiled with this header first. QtTest's QTRY_*
// macros report a time-out to QtTest's own log and return, which a gtest test
// would take for a pass; here they wait the same way and then assert through
// gtest, so a wait that runs out fails the test.

#include <gtest/gtest.h>

#include <QTest>

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                             \
  do {                                                                                      \
    static_cast<void>(QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, timeout)); \
    ASSERT_TRUE(static_cast<bool>(expr)) << "still false after " << (timeout) << " ms";     \
  } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                         \
  do {                                                                                               \
    static_cast<void>(QTest::qWaitFor([&]() { return (actual) == (expected); }, timeout));           \
    ASSERT_TRUE((actual) == (expected)) << #actual " != " #expected " after " << (timeout) << " ms"; \
  } while (false)
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)

namespace testing_support {

// Waits, handling events, until `done` holds or timeoutMs have passed: for
// waits a QTRY_* macro cannot spell, such as one that acts between its
// looks. The result goes into EXPECT_TRUE or ASSERT_TRUE, so a wait that runs
// out fails the test, as a QTRY_* macro does.
template <typename Done>
[[nodiscard]] ::testing::AssertionResult WaitUntil(Done&& done, int timeoutMs = 5000) {
  if (QTest::qWaitFor([&] { return static_cast<bool>(done()); }, timeoutMs))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "still not so after " << timeoutMs << " ms";
}

}  // namespace testing_support
