/*
 * Pins down the delivery rules of the reactive types, above all what happens when a callback
 * changes the thing that is calling it. A ReactiveProperty replays its value on subscribing and
 * then reports changes, a Subject just passes on what is published, and a ReactiveCollection
 * reports its edits as events. Operators sit between source and callback and keep their state per
 * subscription. A Subscription owns the connection: disposing or destroying it ends delivery, and
 * a destroyed source completes its subscribers.
 */
#include "core/Reactive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gf {
namespace {

TEST(ReactivePropertyTest, ReplaysCurrentValueThenOnlyRealChanges) {
  ReactiveProperty<int> value{3};
  std::vector<int> seen;
  Subscription sub = value.Subscribe([&](int v) { seen.push_back(v); });
  // Equal to the current value, so nothing is sent. Of the four calls here just the second and the
  // last change it, giving 3 (the replay), 4, 3.
  value.SetValue(3);
  value.SetValue(4);
  value.SetValue(4);
  value.SetValue(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 3}));

  // The forced variant skips the comparison, so the same 3 is delivered again.
  value.SetValueAndForceNotify(3);
  EXPECT_EQ(seen.back(), 3);
  EXPECT_EQ(seen.size(), 4u);
}

TEST(ReactivePropertyTest, LateSubscriberHearsLatestValueOnly) {
  ReactiveProperty<std::string> name{"Player"};
  name.SetValue("Ada");
  std::vector<std::string> seen;
  Subscription sub = name.AsObservable().Subscribe([&](const std::string& v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<std::string>{"Ada"}));
}

TEST(ReactivePropertyTest, DisposedOrDestroyedSubscriptionHearsNothing) {
  ReactiveProperty<int> value{0};
  int calls = 0;
  {
    // The replay arrives inside Subscribe, so this counts one call before the block ends the
    // subscription.
    Subscription scoped = value.Subscribe([&](int) { ++calls; });
  }
  Subscription disposed = value.Subscribe([&](int) { ++calls; });
  disposed.Dispose();
  // Disposing twice must do no harm.
  disposed.Dispose();
  value.SetValue(1);
  EXPECT_EQ(calls, 2);  // the two replays only
  EXPECT_FALSE(value.HasObservers());
}

TEST(ReactivePropertyTest, SubscriberEndingItselfOrALaterOneDuringNotification) {
  ReactiveProperty<int> value{0};
  std::vector<std::string> calls;
  Subscription first, second, third;
  // Skip(1) swallows the replay, so the callback first runs on a real change, when all three
  // subscriptions have been assigned.
  first = value.AsObservable().Skip(1).Subscribe([&](int v) {
    calls.push_back("first" + std::to_string(v));
    first.Dispose();   // itself
    third.Dispose();   // one not yet called in this notification
  });
  second = value.AsObservable().Skip(1).Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
  third = value.AsObservable().Skip(1).Subscribe([&](int v) { calls.push_back("third" + std::to_string(v)); });

  // Callbacks run in subscription order. The first ends itself and the third, the second still
  // gets its turn, and the third is passed over although it was subscribed when the notification
  // began.
  value.SetValue(1);
  value.SetValue(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "second2"}));
}

TEST(ReactivePropertyTest, SubscriberAddedDuringNotificationHearsReplayThenLaterChanges) {
  ReactiveProperty<int> value{0};
  std::vector<int> late;
  Subscription lateSub;
  Subscription sub = value.AsObservable().Skip(1).Subscribe([&](int) {
    // IsHeld keeps the second change from subscribing again. The new subscriber gets 1 as its
    // replay and must not get it a second time from the notification still running.
    if (!lateSub.IsHeld()) lateSub = value.Subscribe([&](int v) { late.push_back(v); });
  });
  value.SetValue(1);
  value.SetValue(2);
  EXPECT_EQ(late, (std::vector<int>{1, 2}));
}

TEST(ReactivePropertyTest, SourceDestroyedDuringNotificationIsSafe) {
  auto value = std::make_unique<ReactiveProperty<std::vector<int>>>(std::vector<int>{1});
  std::vector<size_t> sizes;
  Subscription a = value->AsObservable().Skip(1).Subscribe([&](const std::vector<int>& v) {
    // The size is read before the reset, which destroys the property while it is still calling
    // this function.
    sizes.push_back(v.size());
    value.reset();
  });
  Subscription b = value->AsObservable().Skip(1).Subscribe([&](const std::vector<int>& v) { sizes.push_back(v.size()); });
  value->SetValue({1, 2, 3});
  EXPECT_EQ(sizes, (std::vector<size_t>{3}));  // the completion ended b before its turn
  // Disposing after the source is gone must be harmless too.
  a.Dispose();
  b.Dispose();
}

TEST(ReactivePropertyTest, DestroyingSourceCompletesAndLeavesObservablesInert) {
  Observable<int> stream;
  bool completed = false;
  Subscription sub;
  {
    ReactiveProperty<int> value{5};
    // The observable is kept past the life of its property, so it must not depend on the property
    // still being there.
    stream = value.AsObservable();
    sub = stream.Subscribe([](int) {}, [&] { completed = true; });
  }
  EXPECT_TRUE(completed);
  sub.Dispose();
  bool lateCompleted = false;
  // Subscribing to a dead source replays no value and completes at once, inside the call.
  Subscription late = stream.Subscribe([](int) { FAIL(); }, [&] { lateCompleted = true; });
  EXPECT_TRUE(lateCompleted);
}

TEST(OperatorTest, DistinctWhereSelectSkip) {
  Subject<int> subject;
  std::vector<int> seen;
  Subscription sub = subject.AsObservable()
                         .DistinctUntilChanged()
                         .Where([](int v) { return v % 2 == 0; })
                         .Select([](int v) { return v * 10; })
                         .Skip(1)
                         .Subscribe([&](int v) { seen.push_back(v); });
  // Repeats drop out first, leaving 2 3 4 6 2. The even ones times ten are 20 40 60 20, and Skip
  // then takes the first 20. The final 2 passes because it is compared with the 6 before it, not
  // with all earlier values.
  for (int v : {2, 2, 3, 4, 4, 4, 6, 6, 2}) subject.OnNext(v);
  EXPECT_EQ(seen, (std::vector<int>{40, 60, 20}));
}

TEST(OperatorTest, OperatorStateIsPerSubscription) {
  ReactiveProperty<int> value{1};
  std::vector<int> a, b;
  Subscription subA = value.AsObservable().Skip(1).Subscribe([&](int v) { a.push_back(v); });
  value.SetValue(2);
  // The second chain counts its own skipped item, the replayed 2. A counter shared with the first
  // chain would already be used up and let that 2 through.
  Subscription subB = value.AsObservable().Skip(1).Subscribe([&](int v) { b.push_back(v); });
  value.SetValue(3);
  EXPECT_EQ(a, (std::vector<int>{2, 3}));
  EXPECT_EQ(b, (std::vector<int>{3}));
}

TEST(OperatorTest, PairwiseOnAValueFormsTheFirstPairAtTheFirstChange) {
  ReactiveProperty<int> rank{7};
  std::vector<Pair<int>> pairs;
  Subscription sub = rank.AsObservable().DistinctUntilChanged().Pairwise().Subscribe(
      [&](const Pair<int>& p) { pairs.push_back(p); });
  // The replayed 7 becomes the left half of the first pair, and nothing is sent until 9 completes
  // it.
  EXPECT_TRUE(pairs.empty());
  rank.SetValue(9);
  rank.SetValue(11);
  EXPECT_EQ(pairs, (std::vector<Pair<int>>{{7, 9}, {9, 11}}));
}

TEST(OperatorTest, FirstOnAReplayingValueEndsDuringSubscribe) {
  ReactiveProperty<bool> done{true};
  int calls = 0;
  bool completed = false;
  // The replay already satisfies First, so the chain ends before Subscribe returns and sub is
  // assigned. It must still detach from the source, as HasObservers shows.
  Subscription sub = done.AsObservable().Where([](bool v) { return v; }).First().Subscribe(
      [&](bool) { ++calls; }, [&] { completed = true; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(done.HasObservers());
  done.SetValue(false);
  done.SetValue(true);
  EXPECT_EQ(calls, 1);
}

TEST(OperatorTest, FirstWaitsForTheFirstMatchingChange) {
  ReactiveProperty<bool> done{false};
  int calls = 0;
  Subscription sub = done.AsObservable().Where([](bool v) { return v; }).First().Subscribe([&](bool) { ++calls; });
  EXPECT_EQ(calls, 0);
  done.SetValue(true);
  // First has already ended the chain, so neither this change nor the return to true is heard.
  done.SetValue(false);
  done.SetValue(true);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(done.HasObservers());
}

TEST(OperatorTest, MergeDeliversBothAndCompletesAfterBoth) {
  Subject<int> a;
  Subject<int> b;
  std::vector<int> seen;
  bool completed = false;
  Subscription sub = a.AsObservable().Merge(b.AsObservable()).Subscribe([&](int v) { seen.push_back(v); },
                                                                        [&] { completed = true; });
  a.OnNext(1);
  b.OnNext(2);
  a.OnCompleted();
  // One finished source is not enough: b can still deliver its 3, and completion follows when b
  // ends as well.
  EXPECT_FALSE(completed);
  b.OnNext(3);
  b.OnCompleted();
  EXPECT_TRUE(completed);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  Subject<int> c;
  Subscription ended = Merge<int>({c.AsObservable()}).Subscribe([&](int v) { seen.push_back(v); });
  // Ending the merged subscription must end the inner one to c, so the 9 goes nowhere and seen
  // stays at three items.
  ended.Dispose();
  c.OnNext(9);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(SubjectTest, CompletionReachesSubscribersOnceAndLateOnesAtOnce) {
  Subject<int> subject;
  int completions = 0;
  int values = 0;
  Subscription sub = subject.Subscribe([&](int) { ++values; }, [&] { ++completions; });
  subject.OnNext(1);
  subject.OnCompleted();
  // A completed subject ignores further completions and values. The count of 2 is one for the
  // early subscriber and one for the late one.
  subject.OnCompleted();
  subject.OnNext(2);
  Subscription late = subject.Subscribe([&](int) { ++values; }, [&] { ++completions; });
  EXPECT_EQ(values, 1);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(subject.IsCompleted());
}

TEST(SubjectTest, NestedPublishIsDeliveredDepthFirst) {
  Subject<int> subject;
  std::vector<std::string> order;
  auto tag = [](std::string name, int v) { return name.append(std::to_string(v)); };
  Subscription a = subject.Subscribe([&](int v) {
    order.push_back(tag("a", v));
    // The nested publish runs to its end, through a and b, before the outer one goes on to b. So b
    // hears 2 before 1. The check on v stops the recursion.
    if (v == 1) subject.OnNext(2);
  });
  Subscription b = subject.Subscribe([&](int v) { order.push_back(tag("b", v)); });
  subject.OnNext(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b2", "b1"}));
}

TEST(CompositeSubscriptionTest, EndsEverythingWithItsOwner) {
  Subject<int> subject;
  int calls = 0;
  {
    CompositeSubscription owner;
    // AddTo hands the subscription to the owner. Without it the returned temporary would end at
    // the semicolon.
    subject.Subscribe([&](int) { ++calls; }).AddTo(owner);
    subject.Subscribe([&](int) { ++calls; }).AddTo(owner);
    EXPECT_EQ(owner.Count(), 2);
    subject.OnNext(0);
  }
  subject.OnNext(0);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(subject.HasObservers());
}

TEST(CompositeSubscriptionTest, OwnerClearedFromInsideANotification) {
  Subject<int> subject;
  CompositeSubscription owner;
  std::vector<int> seen;
  subject.Subscribe([&](int v) {
    seen.push_back(v);
    // Clears the owner from inside a callback it owns. The running callback finishes, and the
    // second subscription ends before its turn, so 101 never appears.
    owner.Clear();
  }).AddTo(owner);
  subject.Subscribe([&](int v) { seen.push_back(v + 100); }).AddTo(owner);
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  EXPECT_EQ(owner.Count(), 0);
}

// Writes the collection's events as text in the order they arrive. The callbacks capture this, so
// the log must stay where it was built. subs is declared after events and so is destroyed first,
// which ends the callbacks before the vector they write to goes away.
struct CollectionLog {
  std::vector<std::string> events;
  CompositeSubscription subs;
  explicit CollectionLog(const ReactiveCollection<int>& list) {
    list.ObserveAdd().Subscribe([this](const CollectionAddEvent<int>& e) {
      events.push_back("add " + std::to_string(e.index) + ":" + std::to_string(e.value));
    }).AddTo(subs);
    list.ObserveRemove().Subscribe([this](const CollectionRemoveEvent<int>& e) {
      events.push_back("remove " + std::to_string(e.index) + ":" + std::to_string(e.value));
    }).AddTo(subs);
    list.ObserveReplace().Subscribe([this](const CollectionReplaceEvent<int>& e) {
      events.push_back("replace " + std::to_string(e.index) + ":" + std::to_string(e.oldValue) + ">" +
                       std::to_string(e.newValue));
    }).AddTo(subs);
    list.ObserveReset().Subscribe([this](Unit) { events.push_back("reset"); }).AddTo(subs);
    list.ObserveCountChanged().Subscribe([this](int n) { events.push_back("count " + std::to_string(n)); })
        .AddTo(subs);
  }
};

TEST(ReactiveCollectionTest, ReportsEachChangeThenTheCount) {
  ReactiveCollection<int> list{{1, 16}};
  CollectionLog log(list);
  EXPECT_TRUE(log.events.empty());  // nothing replayed

  list.Add(5);
  list.Insert(0, 7);
  // The list is now 7 1 16 5, so index 1 turns from 1 to 2. A replacement leaves the size alone
  // and sends no count.
  list.Set(1, 2);
  EXPECT_TRUE(list.Remove(16));
  // A value that is not found sends no event.
  EXPECT_FALSE(list.Remove(99));
  list.RemoveAt(0);
  EXPECT_EQ(list.Items(), (std::vector<int>{2, 5}));
  list.Clear();
  // Clearing an empty list still sends a reset, but no count, since that stays 0.
  list.Clear();
  EXPECT_EQ(log.events, (std::vector<std::string>{"add 2:5", "count 3", "add 0:7", "count 4", "replace 1:1>2",
                                                  "remove 2:16", "count 3", "remove 0:7", "count 2", "reset",
                                                  "count 0", "reset"}));
}

TEST(ReactiveCollectionTest, ListDestroyedByAnAddSubscriberSkipsTheCountEvent) {
  auto list = std::make_unique<ReactiveCollection<int>>();
  int counts = 0;
  Subscription count = list->ObserveCountChanged().Subscribe([&](int) { ++counts; });
  // Add sends its event first and the count after it. This callback destroys the list in between,
  // so Add must notice that before it touches the list again.
  Subscription add = list->ObserveAdd().Subscribe([&](const CollectionAddEvent<int>&) { list.reset(); });
  list->Add(1);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(counts, 0);
}

TEST(ReactivePropertyTest, SubscriberDestroyingTheSourceDuringItsReplay) {
  auto value = std::make_unique<ReactiveProperty<int>>(4);
  int seen = 0;
  // The replay runs inside Subscribe, so the property disappears while its own subscribing call is
  // still under way.
  Subscription sub = value->AsObservable().Subscribe([&](int v) {
    seen = v;
    value.reset();
  });
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(value, nullptr);
}

TEST(ReactiveCollectionTest, CountAndReplaceMergedAsUnits) {
  ReactiveCollection<int> list;
  int changes = 0;
  Subscription sub = list.ObserveCountChanged().AsUnit().Merge(list.ObserveReplace().AsUnit()).Subscribe(
      [&](Unit) { ++changes; });
  list.Add(1);
  // Writing an equal value still counts as a replacement, unlike SetValue on a property. That
  // makes three changes: add, replace, remove.
  list.Set(0, 1);
  list.RemoveAt(0);
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace gf
