#pragma once
// Where screens ask for a tutorial page until the tutorial popup joins the interface: an opening
// goes out on Requests(), and the popup, once built, listens and answers with its own closing.
// With nobody listening the page is skipped and `onClosed` runs at once, so no flow waits forever.
#include <functional>

#include "core/Reactive.h"

namespace gf {

struct TutorialOpenRequest {
  int index = 0;                     // page, 0 for the first
  std::function<void()> onClosed;    // to run once the popup has been closed (may be empty)
};

namespace TutorialLink {
// Opens the tutorial at page `index`.
void OpenFromIndex(int index, std::function<void()> onClosed = nullptr);
Observable<TutorialOpenRequest> Requests();
}  // namespace TutorialLink

}  // namespace gf
