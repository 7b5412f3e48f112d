#pragma once
// The meteor's description; it adds nothing to Spawnable.
#include "game/gameplay/Spawnable.h"

class Meteor23 : public Spawnable {};
