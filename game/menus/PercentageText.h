#pragma once
// The label beside a volume slider: a mixer level in decibels (-80 silent, 0 full) as a whole
// percentage, "50 %". Levels outside the range show as 0 % or 100 %.
#include <string>

std::string PercentageText(float v);

// A slider's value as a whole number of decibels; halfway goes to the even neighbour.
float RoundToWholeDecibels(float x);
