#pragma once
// Whether one word of the devices view's search matches a device: a part of its name or OS, or
// the start of its address, whatever the case.
//
// There are two matchers that must agree, and one table tests both (DeviceListModelTest). The
// general one works on QString. The other takes a word of ASCII alone, which is what is typed
// nearly always, and reads the document's UTF-8 as it is: in a network of thousands, each key
// typed would otherwise turn every name and OS into a QString. Both fold case as QString does.
// The fast one is exact because an ASCII letter folds only to an ASCII letter, no byte of another
// character in UTF-8 is ASCII, and it folds the only two other characters whose folding is ASCII
// (K U+212A to k, ſ U+017F to s) itself.

#include "core/PeerStatus.h"

#include <QString>
#include <string_view>

namespace DeviceSearch {

// `address` is the device's (DeviceText::address), made once for all the words.
bool matches(const QString& word, const PeerStatus& peer, const QString& address);
// `folded`: a word of ASCII alone, in lower case.
bool matchesAscii(std::string_view folded, const PeerStatus& peer);

} // namespace DeviceSearch
