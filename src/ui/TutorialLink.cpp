/*
 * Passes tutorial requests from any screen to the listening popup through one shared subject,
 * created on first use, or runs the closing callback immediately when there is no listener.
 */
#include "ui/TutorialLink.h"

namespace gf::TutorialLink {
namespace {
Subject<TutorialOpenRequest>& RequestSubject() {
  static Subject<TutorialOpenRequest> s_requests;
  return s_requests;
}
}  // namespace

void OpenFromIndex(int index, std::function<void()> onClosed) {
  Subject<TutorialOpenRequest>& subject = RequestSubject();
  if (!subject.HasObservers()) {
    if (onClosed) onClosed();
    return;
  }
  subject.OnNext(TutorialOpenRequest{index, std::move(onClosed)});
}

Observable<TutorialOpenRequest> Requests() { return RequestSubject().AsObservable(); }

}  // namespace gf::TutorialLink
