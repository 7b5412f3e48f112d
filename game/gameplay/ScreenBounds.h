#pragma once
// The world point of the screen's top-right corner at a depth in front of the main camera: half
// the visible width and height of the play plane when the camera looks straight along +z.
#include "engine/math/Math.h"

engine::Vector3 MeasureScreenBounds(float depth);
