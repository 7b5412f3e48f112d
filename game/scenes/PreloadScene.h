#pragma once
// "Preload": the game manager with the sound, and the opening wait with its progress bar.
namespace PreloadScene {
void Build();
// Seconds of the opening wait (whole seconds).
inline float timerTime = 0.0f;
}  // namespace PreloadScene
