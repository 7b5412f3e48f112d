#pragma once
// The weener's description; it adds nothing to Spawnable.
#include "game/gameplay/Spawnable.h"

class Weener : public Spawnable {};
