#pragma once
// The popups that greet an arrival, shown one after another in one order: the ranks left behind,
// then the new skins (each arrival in the main menu; the ranks also on the results screen), then a
// profile's first match's rank list and tutorial. Whoever arrives adds what it wants shown; the
// queue opens the first in that order once nothing is showing, and the next when it has closed.
// The popups never open each other.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/SceneSingleton.h"

namespace gf {

// In the order they are shown.
enum class ArrivalPopup {
  RankUps,             // the rank-up popup, for the ranks queued in the run's temp data
  NewSkins,            // the new-skin popup, one after another for the skins queued there
  FirstMatchRankList,  // the rank list, while the profile has never seen it
  FirstMatchTutorial,  // the tutorial at its first page, while the profile has never seen it
};

class ArrivalPopupQueue : public SceneSingleton<ArrivalPopupQueue> {
 public:
  using Action = std::function<void()>;

  // Queues `kind`; `then` runs once its popup has closed, or at once when it has nothing to show
  // (nothing queued, already seen, no such popup in the scene), never when its popup is torn down
  // while open (that popup then holds up nothing after it). Without a queue: `then` at once.
  // Whatever waits together opens in the order above, whatever order it came in.
  static void Add(ArrivalPopup kind, Action then = nullptr);
  // An arrival in the main menu: the rank-ups and the new skins.
  static void AddMenuArrival();
  // The scene's queue, made on an object of its own when there is none: each popup it opens calls
  // this as it wakes, so that any scene with one of them has the queue.
  static ArrivalPopupQueue& Ensure();

  // The kind whose popup is open now, if any.
  std::optional<ArrivalPopup> Showing() const {
    return m_showingPopup && !m_showingPopup->IsDestroying() ? m_showing : std::nullopt;
  }

 protected:
  // Listens for the arrivals in the main menu and for a first match's camera.
  void Awake() override;

 private:
  struct Entry {
    ArrivalPopup kind;
    Action then;
  };
  void Wait(ArrivalPopup kind, Action then) { m_waiting.push_back({kind, std::move(then)}); }
  void ShowNext();
  // Opens the popup of `kind`; false when it has nothing to show. `closed` runs once it has closed.
  bool Open(ArrivalPopup kind, Action closed);

  std::vector<Entry> m_waiting;
  std::optional<ArrivalPopup> m_showing;
  Ref<Component> m_showingPopup;  // a popup destroyed while open no longer holds the queue up
  unsigned m_opened = 0;          // counts openings, so a late or second close is ignored
};

}  // namespace gf
