#pragma once
// Moving texts across the C boundary of the core library.

#include <QStringList>
#include <memory>
#include <string>
#include <string_view>

// A NUL-terminated UTF-8 copy of `text` on the C heap (byte length + 1 bytes); release it with
// freeCText. Throws std::bad_alloc when the heap cannot supply the buffer.
char* makeCText(std::string_view utf8);
char* makeCText(const QString& text);
void freeCText(char* text);

// The bytes up to the first 0 byte, checked strictly as UTF-8. Throws CoreError for a null
// pointer or a malformed sequence; the returned string holds valid UTF-8.
std::string readCText(const char* text);

// "[" + items joined by ", " + "]"; items are neither quoted nor escaped, so an item holding a
// comma, a bracket or a control character is refused with CoreError.
QString argListText(const QStringList& items);

// Owns a buffer made by makeCText and frees it on every path out of a call site.
struct CTextDeleter {
    void operator()(char* p) const { freeCText(p); }
};
using CTextBuffer = std::unique_ptr<char, CTextDeleter>;

// Zeroes memory in a way the compiler keeps, for secrets about to be freed.
void wipeBytes(void* data, std::size_t size);
// Zeroes the text's buffer and empties it; a buffer shared with another text is left to it.
void wipe(QString& text);
void wipe(QByteArray& bytes);

// A C text holding a secret: zeroed before it is freed, on every path.
struct SecretCTextDeleter {
    void operator()(char* p) const;
};
using SecretCTextBuffer = std::unique_ptr<char, SecretCTextDeleter>;
