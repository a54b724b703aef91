#pragma once
namespace gf {

// The windowed render check: draws the home backdrop and some interface for `--frames` frames
// (optionally writing the last one to `--screenshot FILE`). Returns the exit status.
int RunRenderCheck(int argc, char** argv);

}  // namespace gf
