/*
 * Spells out a chain of Path nodes, collected from leaf to root and read in reverse, and throws it
 * as an error.
 */
#include "KeyPath.h"

#include "core/DocumentError.h"

#include <string>
#include <vector>

namespace codec {

void Path::fail(const char* expected) const {
    std::vector<const Path*> chain;
    // Stops short of the root, whose key is the document's name and goes in front.
    for (const Path* p = this; p && p->parent; p = p->parent)
        chain.push_back(p);
    std::string where;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->isMapKey)
            where.append("[\"").append((*it)->key).append("\"]");
        else
            where.append(where.empty() ? "" : ".").append((*it)->key);
    }
    const Path* root = this;
    while (root->parent)
        root = root->parent;
    throw DocumentError(std::string(root->key) + (where.empty() ? "" : ": " + where) + ": expected " +
                        expected);
}

} // namespace codec
