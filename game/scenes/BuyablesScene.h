#pragma once
// "Buyables": the shop, laid out on a 1080x1920 portrait canvas: the balance, a strip of one
// page a UFO model with its page markers and arrows, and the back button.
namespace BuyablesScene {
void Build();
}
