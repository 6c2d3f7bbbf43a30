/*
 * Answers and edits the exit-node question on the raw JSON text of the route list. Both functions
 * split the list through elementsOf and compare elements as text, so no route is parsed or
 * rewritten. An absent list and one that cannot be split stay distinct: the first is empty, the
 * second gives no result.
 */
#include "AdvertisedRoutes.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace AdvertisedRoutes {

namespace {

// The quotes are part of each entry because elements are compared as raw JSON text, quotes
// included.
constexpr std::array<std::string_view, 2> defaultRoutes{R"("0.0.0.0/0")", R"("::/0")"};

bool isDefaultRoute(std::string_view element) {
    return std::find(defaultRoutes.begin(), defaultRoutes.end(), element) != defaultRoutes.end();
}

// The elements of the list; absent or null: none.
std::optional<std::vector<std::string_view>> elementsOf(const std::optional<RawJson>& routes) {
    if (!routes || routes->text == "null")
        return std::vector<std::string_view>{};
    return rawjson::elements(routes->text);
}

} // namespace

bool offersExitNode(const std::optional<RawJson>& routes) {
    const auto elements = elementsOf(routes);
    return elements && std::all_of(defaultRoutes.begin(), defaultRoutes.end(), [&](std::string_view route) {
               return std::find(elements->begin(), elements->end(), route) != elements->end();
           });
}

std::optional<RawJson> withExitNode(const std::optional<RawJson>& routes, bool offer) {
    auto elements = elementsOf(routes);
    if (!elements)
        return std::nullopt;
    std::vector<std::string_view> kept;
    for (std::string_view element : *elements)
        if (offer || !isDefaultRoute(element))
            kept.push_back(element);
    if (offer)
        for (std::string_view route : defaultRoutes)
            if (std::find(kept.begin(), kept.end(), route) == kept.end())
                kept.push_back(route);
    std::string text = "[";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += kept[i];
    }
    text += ']';
    return RawJson{std::move(text)};
}

} // namespace AdvertisedRoutes
