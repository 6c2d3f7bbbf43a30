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

std::string readCText(const char* text) {
    if (!text)
        throw CoreError("the core library returned a null text");
    const size_t n = std::strlen(text);
    if (!simdjson::validate_utf8(text, n))
        throw CoreError("the core library returned a text that is not valid UTF-8");
    return std::string(text, n);
}

QString argListText(const QStringList& items) {
    return QStringLiteral("[") + items.join(QStringLiteral(", ")) + QStringLiteral("]");
}
