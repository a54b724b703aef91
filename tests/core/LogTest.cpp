/*
 * Checks how a log line is put together from its parts and where it goes. A line reaches the
 * innermost LogCapture and also the listener, while the minimum level is a global filter in front
 * of the capture.
 */
#include "core/Log.h"

#include <gtest/gtest.h>

namespace gf {

TEST(Log, CaptureCollectsLinesAndNestsWithListener) {
  std::vector<std::string> heard;
  SetLogListener([&](LogLevel, std::string_view text) { heard.emplace_back(text); });
  LogCapture outer;
  LogWarning("Got ", "PlayerState", " from empty pool!");
  {
    LogCapture inner;
    LogError("count ", 12);
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "count 12"));
    // The inner capture took the error line, so the outer one still holds just the warning.
    EXPECT_EQ(outer.Lines().size(), 1u);
  }
  LogInfo("after");
  // The listener writes to a local vector by reference, so it is removed before that vector goes
  // away.
  SetLogListener({});
  EXPECT_TRUE(outer.Contains(LogLevel::Warning, "Got PlayerState from empty pool!"));
  EXPECT_FALSE(outer.Contains(LogLevel::Error, "Got"));
  EXPECT_EQ(outer.Count(LogLevel::Info), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"Got PlayerState from empty pool!", "count 12", "after"}));
}

TEST(Log, MinimumLevelDropsLowerLines) {
  LogCapture cap;
  SetMinLogLevel(LogLevel::Warning);
  LogInfo("quiet");
  LogWarning("loud");
  // The level is global and is put back before the assertion, which would leave the test early on
  // failure.
  SetMinLogLevel(LogLevel::Info);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].text, "loud");
}

}  // namespace gf

namespace gf {
TEST(Log, LongTextMessagesArriveWhole) {
  LogCapture cap;
  const std::string longPart(300, 'x');
  LogInfo("head:", longPart, std::string_view(":tail"));
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(cap.Lines()[0].text, "head:" + longPart + ":tail");
}
}  // namespace gf
