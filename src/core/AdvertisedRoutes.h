#pragma once
// The routes this device offers the network (the prefs' AdvertiseRoutes, kept as the engine wrote
// them): whether it offers itself as an exit node, which is both default routes, and the list
// with them added or taken out, every other route's text as it was, in its place.

#include "RawJson.h"

#include <optional>

namespace AdvertisedRoutes {

// Both "0.0.0.0/0" and "::/0" are advertised.
bool offersExitNode(const std::optional<RawJson>& routes);
// The list with both default routes (added at its end where missing), or without either; absent
// or null routes are an empty list. Nothing when the routes are not a list that can be edited.
std::optional<RawJson> withExitNode(const std::optional<RawJson>& routes, bool offer);

} // namespace AdvertisedRoutes
