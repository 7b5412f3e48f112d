#pragma once
// The cat's animation states, in the order of its gesture calls: the cat plays them by name, its
// looks draw them, and every cat's animator holds them.
inline constexpr const char* kCatGestures[12] = {
    "CatEyesLeftToRight", "CatEyesToTopRight", "CatEyesToTopLeft",  "CatWiredEyes1",
    "CatRollEyes",        "CatSquintEyes",     "CatEyeStare",       "CatHandsTogether",
    "CatScratch",         "CatScratchBothArms", "CatWave",          "CatPresentingHand",
};
