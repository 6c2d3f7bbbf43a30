/*
 * Wraps each export of the core library: arguments become C texts owned by scoped buffers, the
 * export is called through the bridge, and read turns its result into a CoreReply.
 */
#include "Core.h"

#include "CText.h"

namespace {

CoreReply read(CoreResult result) {
    CoreReply reply;
    reply.text = readCText(result.text);
    reply.code = result.code;
    return reply;
}

} // namespace

std::string LoadedCore::version() {
    return readCText(m_bridge.GetVersion());
}

CoreReply LoadedCore::status() {
    return read(m_bridge.GetStatus());
}

CoreReply LoadedCore::prefs() {
    return read(m_bridge.GetPrefs());
}

CoreReply LoadedCore::startPrefs(const std::string& prefsJson) {
    CTextBuffer prefs(makeCText(prefsJson));
    // The second argument is a real buffer holding only the terminating NUL, not a null pointer.
    CTextBuffer reserved(makeCText(std::string_view()));
    return read(m_bridge.StartPrefs(prefs.get(), reserved.get()));
}

int32_t LoadedCore::loginByAuthKey(const QStringList& args) {
    // The key passes through three buffers of ours; each is zeroed before it is freed.
    struct Texts {
        QString list;
        QByteArray utf8;
        // Runs on every way out, including when makeCText throws, and after the C copy declared
        // below has been wiped and freed.
        ~Texts() {
            wipe(utf8);
            wipe(list);
        }
    } texts{argListText(args), {}};
    texts.utf8 = texts.list.toUtf8();
    SecretCTextBuffer text(
        makeCText(std::string_view(texts.utf8.constData(), std::size_t(texts.utf8.size()))));
    return m_bridge.LoginByAuthKey(text.get());
}

CoreReply LoadedCore::loginByWeb(const QStringList& args) {
    CTextBuffer text(makeCText(argListText(args)));
    return read(m_bridge.LoginByWeb(text.get()));
}

int32_t LoadedCore::logout() {
    return m_bridge.Logout();
}
