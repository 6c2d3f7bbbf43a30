// memset_s (macOS) is declared only on request, before any header brings in <string.h>.
#define __STDC_WANT_LIB_EXT1__ 1

#include "CText.h"

#include "CoreError.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <simdjson.h>

char* makeCText(std::string_view utf8) {
    auto* buf = static_cast<char*>(std::malloc(utf8.size() + 1));
    if (!buf)
        throw std::bad_alloc();
    if (!utf8.empty())
        std::memcpy(buf, utf8.data(), utf8.size());
    buf[utf8.size()] = '\0';
    return buf;
}

char* makeCText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return makeCText(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void freeCText(char* text) {
    std::free(text);
}

void wipeBytes(void* data, std::size_t size) {
    if (!data || size == 0)
        return;
#ifdef __APPLE__
    memset_s(data, size, 0, size);
#else
    explicit_bzero(data, size);
#endif
}

void wipe(QString& text) {
    if (text.isDetached())
        wipeBytes(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text.clear();
}

void wipe(QByteArray& bytes) {
    if (bytes.isDetached())
        wipeBytes(bytes.data(), std::size_t(bytes.size()));
    bytes.clear();
}

void SecretCTextDeleter::operator()(char* p) const {
    if (p)
        wipeBytes(p, std::strlen(p));
    freeCText(p);
}

std::string readCText(const char* text) {
    if (!text)
        throw CoreError("the core library returned a null text");
    const size_t n = std::strlen(text);
    if (!simdjson::validate_utf8(text, n))
        throw CoreError("the core library returned a text that is not valid UTF-8");
    return std::string(text, n);
}

QString argListText(const QStringList& items) {
    // Items are not quoted: a comma or a bracket would end an item and start items of its own
    // (a second login server in a pasted key, say). The message never repeats the item, which
    // may be a secret.
    qsizetype size = 2;
    for (const QString& item : items) {
        for (const QChar c : item)
            if (c == u',' || c == u'[' || c == u']' || c.category() == QChar::Other_Control)
                throw CoreError("an argument holds a comma, a bracket or a control character");
        size += item.size() + 2;
    }
    // Made in one buffer: the items may hold a secret, and no partial copy is left behind.
    QString text;
    text.reserve(size);
    text += QLatin1Char('[');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += QLatin1String(", ");
        text += items[i];
    }
    text += QLatin1Char(']');
    return text;
}
