#pragma once
// A plain advert request: no targeting, no extras.
namespace services {

struct AdRequest {};

}  // namespace services
