#pragma once
// engine/core/Time.h — frame time as components see it.
//
// All values are in seconds. "Scaled" time follows TimeScale(); "unscaled" and "realtime" do not.
// The runtime advances these once at the start of every frame (see Runtime.h for the frame order).
// With a virtual clock (tests, simulations) real time advances only by what the frame loop is given.
namespace engine::Time {

float DeltaTime();          // scaled length of this frame (the fixed step inside FixedUpdate)
float UnscaledDeltaTime();  // real length of this frame
float TimeScale();
void SetTimeScale(float scale);  // 0 pauses game time; negative values are treated as 0
float FixedDeltaTime();          // length of one fixed step, 0.02 by default
void SetFixedDeltaTime(float seconds);
double GameTime();              // scaled seconds since start, at the start of this frame
double UnscaledTime();          // unscaled seconds since start, at the start of this frame
double RealtimeSinceStartup();  // real seconds since start, read now (virtual clock: frame start)
long long FrameCount();         // frames begun so far
int TargetFrameRate();          // -1: as fast as vsync or the platform allows
void SetTargetFrameRate(int fps);
int VSyncCount();               // frames per swap the display waits for: 1 (default) vsync on, 0 off
void SetVSyncCount(int count);  // negative values are treated as 0

}  // namespace engine::Time
