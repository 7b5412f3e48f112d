#pragma once
// The kinds of things that fall.
enum class SpawnableId : int { Meteor = 0, Weener = 1 };
