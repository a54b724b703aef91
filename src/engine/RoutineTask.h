#pragma once
// The engine's record of one started routine (internal to the engine).
#include <functional>

#include "engine/Routine.h"

namespace gf::routine_detail {

struct Task {
  int id = 0;
  Component* owner = nullptr;  // null: owned by the engine
  Routine root;                // owns the outermost coroutine frame (and, through it, nested ones)
  std::coroutine_handle<> leaf;  // the innermost coroutine, resumed when the wait is over
  Wait wait = Wait::None;
  double resumeAt = 0;  // engine seconds, for Wait::Seconds
  int waitFrame = 0;    // frame count when the wait began
  int waitPass = 0;     // routine pass count when the wait began
  std::function<bool()> until;
  bool finished = false;  // ran to its end, or was ended by an exception
  bool stopped = false;   // stop requested; the frame is destroyed as soon as it is not running
  bool running = false;
  bool dead = false;      // frame destroyed; the record waits for compaction

  explicit Task(Routine r) : root(std::move(r)) {}
};

}  // namespace gf::routine_detail
