/*
 * Turns C++ arguments into C texts for CoreBridge and turns its raw results into owned values.
 * Calls that return a CoreResult end in read(), which throws away the code too when the text
 * cannot be read.
 */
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
    // Both buffers live until read() has finished, because locals are destroyed after the return
    // value is built.
    return read(core.StartPrefs(prefs.get(), reserved.get()));
}

int32_t loginByAuthKey(CoreBridge& core, const QStringList& args) {
    // The key passes through three buffers of ours; each is zeroed before it is freed.
    struct Texts {
        QString list;
        QByteArray utf8;
        ~Texts() {
            wipe(utf8);
            wipe(list);
        }
    } texts{argListText(args), {}};
    // Filled only once texts exists, so its destructor wipes the list even if this conversion or
    // makeCText throws. The C buffer, declared later, is released first.
    texts.utf8 = texts.list.toUtf8();
    SecretCTextBuffer text(
        makeCText(std::string_view(texts.utf8.constData(), std::size_t(texts.utf8.size()))));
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
