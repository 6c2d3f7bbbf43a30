#pragma once
// The caller's sequence around each export: argument texts are made on the C heap and freed on
// every path out (also when reading the result throws); a result's text is read before its code;
// returned texts are copied and never freed. Secrets in arguments (auth keys) are never logged.

#include "CoreBridge.h"

#include <QStringList>
#include <string>

struct CoreReply {
    std::string text; // valid UTF-8
    int32_t code = 0;
};

namespace CoreCalls {

std::string version(CoreBridge& core);
CoreReply status(CoreBridge& core);
CoreReply prefs(CoreBridge& core);
CoreReply startPrefs(CoreBridge& core, const std::string& prefsJson);
int32_t loginByAuthKey(CoreBridge& core, const QStringList& args);
CoreReply loginByWeb(CoreBridge& core, const QStringList& args);
int32_t logout(CoreBridge& core);

} // namespace CoreCalls
