#pragma once
// Engine time for game code: seconds since boot, the current frame's length, the frame count and
// the target frame rate. All of it advances only in Engine::Step (the headless backend's caller
// decides the frame times). Inside a physics step the frame time is the fixed step.
#include "engine/Engine.h"

namespace gf {

struct Time {
  // Seconds of engine time since boot (sum of the frame times).
  static double Now() { return Engine::Get().TimeSeconds(); }
  // Seconds the current frame lasted (1/60 inside a physics step).
  static double DeltaTime() { return Engine::Get().FrameTime(); }
  static double FixedDeltaTime() { return Engine::k_FIXED_DELTA_TIME; }
  // Frames begun since boot; 1 during the first frame.
  static int FrameCount() { return Engine::Get().FrameCount(); }
  static int TargetFrameRate() { return Engine::Get().TargetFrameRate(); }
  static void SetTargetFrameRate(int fps) { Engine::Get().SetTargetFrameRate(fps); }
};

}  // namespace gf
