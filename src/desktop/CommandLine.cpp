/*
 * Turns a command line into words and words back into a command line. split scans once, character
 * by character, with each quote branch consuming input up to its closing quote; join relies on
 * quote to produce words that split reads back unchanged. The AppleScript escaping stands apart
 * from both.
 */
#include "CommandLine.h"

#include "CommandError.h"

namespace CommandLine {

QStringList split(const QString& input) {
    const QString line = input.trimmed();
    QStringList words;
    QString word;
    // Tracked apart from the word's content so that empty quotes still count: a '' b gives three
    // words, the middle one empty.
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == '\'') {
            const qsizetype end = line.indexOf('\'', i + 1);
            if (end < 0)
                throw CommandError("unbalanced single quote in command line");
            word += line.mid(i + 1, end - i - 1);
            inWord = true;
            // The loop's own increment then steps past the closing quote.
            i = end;
        } else if (c == '"') {
            inWord = true;
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                const QChar d = line[i];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Before any other character the backslash stays: "a\$b" gives a$b, but "a\nb"
                // keeps both the backslash and the n.
                if (d == '\\' && i + 1 < line.size() && QStringView(u"\"\\$`").contains(line[i + 1]))
                    word += line[++i];
                else
                    word += d;
            }
            if (!closed)
                throw CommandError("unbalanced double quote in command line");
        } else if (c == '\\') {
            if (i + 1 >= line.size())
                throw CommandError("command line ends with a backslash");
            word += line[++i];
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    if (words.isEmpty())
        throw CommandError("empty command line");
    return words;
}

QString quote(const QString& word) {
    static const QString safe = QStringLiteral("@%+=:,./-_");
    // An empty word must be quoted, as '', or it would vanish from the joined line.
    bool plain = !word.isEmpty();
    for (const QChar c : word)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && !safe.contains(c))
            plain = false;
    if (plain)
        return word;
    QString quoted = word;
    // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added and the quoting reopened: it's becomes 'it'\''s'.
    quoted.replace('\'', QStringLiteral("'\\''"));
    return '\'' + quoted + '\'';
}

QString join(const QStringList& words) {
    QStringList quoted;
    for (const QString& w : words)
        quoted << quote(w);
    return quoted.join(' ');
}

QString appleScriptEscape(const QString& text) {
    QString escaped = text;
    // Backslashes go first; in the other order, those added before double quotes would be doubled
    // themselves.
    escaped.replace('\\', QStringLiteral("\\\\"));
    escaped.replace('"', QStringLiteral("\\\""));
    return escaped;
}

} // namespace CommandLine
