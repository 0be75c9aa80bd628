// How long the start takes, step by step, from main to the first frame: one log line per run, and with
// --time-start the steady-clock stamps a benchmark compares with the moment it started the process.
#pragma once
#include <cstdint>

namespace vz::app::startclock {

// At the top of main.
void Begin();
// The end of a step of the start ("settings", "window", "scene"...); steps after the first frame are
// not recorded. `step` must outlive the process (a literal).
void Mark(const char* step);
// After every frame; the first one ends the start and logs the report.
void FrameDone();
// With --time-start the report goes to stdout too, with the clock's stamps.
void SetPrint(bool on);
// CLOCK_MONOTONIC in nanoseconds, the clock the stamps use.
int64_t NowNs();
// Forgets everything recorded (tests).
void Reset();

}  // namespace vz::app::startclock
