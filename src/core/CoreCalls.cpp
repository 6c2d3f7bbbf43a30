#include "CoreCalls.h"

#include "CText.h"

namespace {

CoreReply read(CoreResult result) {
    CoreReply reply;
    reply.text = readCText(result.text);
    reply.code = result.code;
    return reply;
}

} // namespace

namespace CoreCalls {

std::string version(CoreBridge& core) {
    return readCText(core.GetVersion());
}

CoreReply status(CoreBridge& core) {
    return read(core.GetStatus());
}

CoreReply prefs(CoreBridge& core) {
    return read(core.GetPrefs());
}

CoreReply startPrefs(CoreBridge& core, const std::string& prefsJson) {
    CTextBuffer prefs(makeCText(prefsJson));
    CTextBuffer reserved(makeCText(std::string_view()));
    return read(core.StartPrefs(prefs.get(), reserved.get()));
}

int32_t loginByAuthKey(CoreBridge& core, const QStringList& args) {
    CTextBuffer text(makeCText(argListText(args)));
    return core.LoginByAuthKey(text.get());
}

CoreReply loginByWeb(CoreBridge& core, const QStringList& args) {
    CTextBuffer text(makeCText(argListText(args)));
    return read(core.LoginByWeb(text.get()));
}

int32_t logout(CoreBridge& core) {
    return core.Logout();
}

} // namespace CoreCalls
