/*
 * Pins the edge behaviour of the simulation's containers: when a list grows and what clearing
 * leaves behind, the order in which a pool hands elements out, and how a span is mapped. Pool
 * misuse is reported through warnings rather than failures, so that test reads the captured log.
 */
#include <gtest/gtest.h>

#include <array>

#include "sim/ArrayUtils.h"
#include "core/ClearableList.h"
#include "core/Pool.h"

namespace gf {

TEST(ClearableList, GrowsByDoublingAndClearKeepsStorage) {
  ClearableList<int> list(36);
  for (int i = 0; i < 37; ++i) list.Add(i);
  EXPECT_EQ(list.Capacity(), 72);
  EXPECT_EQ(list[36], 36);
  list.Clear();
  EXPECT_EQ(list.Capacity(), 72);
  list.Add(99);
  EXPECT_EQ(list.Size(), 1);
  EXPECT_EQ(list[0], 99);
  EXPECT_EQ(list[1], 1);  // old contents stay behind the size

  // A list made without a capacity can be iterated at once, and its first Add brings the capacity
  // to 32.
  ClearableList<int> empty;
  int n = 0;
  for (int v : empty) n += v;
  EXPECT_EQ(n, 0);
  empty.Add(1);
  EXPECT_EQ(empty.Capacity(), 32);
}

namespace {
// A type used only here gives the test a pool of its own, so its exact counts do not depend on
// other tests.
struct PooledThing {
  int value = 0;
};
}  // namespace

TEST(Pool, FifoOrderEmptyPoolAndNullFree) {
  LogCapture cap;
  Pool<PooledThing>::Initialize(2);
  PooledThing* a = Pool<PooledThing>::Get();
  PooledThing* b = Pool<PooledThing>::Get();
  EXPECT_EQ(Pool<PooledThing>::Count(), 0);
  PooledThing* c = Pool<PooledThing>::Get();  // empty: still usable
  ASSERT_NE(c, nullptr);
  c->value = 3;
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Got PooledThing from empty pool!"));
  // Returned in a different order than taken, so getting `b` back first shows a queue; a stack
  // would give `c`. The extra element joins the pool as well, which raises the count to 3.
  Pool<PooledThing>::Free(b);
  Pool<PooledThing>::Free(a);
  Pool<PooledThing>::Free(c);
  EXPECT_EQ(Pool<PooledThing>::Count(), 3);
  EXPECT_EQ(Pool<PooledThing>::Get(), b);  // first in, first out
  Pool<PooledThing>::Free(nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Tried to free null PooledThing pool elem ?"));
  EXPECT_EQ(Pool<PooledThing>::Count(), 2);
  Pool<PooledThing>::Initialize(1);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Initializing Pool<PooledThing> twice?"));
}

TEST(ArrayUtils, ExtractMapsInOrder) {
  const std::array<int, 3> in{1, 2, 3};
  const auto out = ArrayUtils::Extract(std::span<const int>(in), [](int v) { return v * 1.5; });
  ASSERT_EQ(out.size(), 3u);
  EXPECT_DOUBLE_EQ(out[2], 4.5);
}

}  // namespace gf
