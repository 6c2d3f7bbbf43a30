#pragma once
// Command lines as a POSIX shell reads them, and quoting for the one shell a word reaches.

#include <QString>
#include <QStringList>

namespace CommandLine {

// Trims `line` and splits it into words: blanks separate words; single quotes group literally;
// double quotes group, with backslash escaping only " \ $ and `; a backslash outside quotes
// escapes the next character. Quotes are removed; '' and "" give empty words. Throws
// CommandError for an unbalanced quote, a trailing backslash or an empty line.
QStringList split(const QString& line);

// `word` as one word for a POSIX shell: unchanged when it holds only safe characters, else in
// single quotes.
QString quote(const QString& word);

// The words quoted and joined by blanks: split(join(words)) == words.
QString join(const QStringList& words);

// `text` as the inside of an AppleScript string literal: backslashes and double quotes escaped.
QString appleScriptEscape(const QString& text);

} // namespace CommandLine
