#pragma once
// The language of the client's texts. The source texts are Simplified Chinese; a Traditional
// Chinese catalogue (Taiwan usage) and an English one cover every one of them. There is no
// setting: the system's languages decide.

#include <QString>
#include <QStringList>

class QTranslator;

// `Chinese` is the source texts' Simplified Chinese.
enum class TextLanguage { Chinese, TraditionalChinese, English };

// Chinese under the C and POSIX locales (`messagesLocale`, the locale of messages: LC_ALL, else
// LC_MESSAGES, else LANG), whatever `uiLanguages` says, as glibc ignores LANGUAGE there. Else the
// first of `uiLanguages` (as QLocale::uiLanguages() lists them) that is Chinese or English
// decides:
// - a Chinese language (zh, and the Chinese languages glibc names otherwise: cmn, hak, nan, lzh,
//   yue) is Traditional with the Hant script, or, without a script, in Taiwan, Hong Kong or
//   Macau; Simplified otherwise (zh_CN, zh_SG, plain zh, Hans);
// - English is English, and so is every other language.
//
// No variable set (an empty `messagesLocale`) is the C locale on Linux; on macOS, where an app
// started from Finder or at login has none, the preferred languages decide.
enum class NoLocaleVariable { MeansCLocale, MeansPreferredLanguages };
TextLanguage textLanguageFor(const QString& messagesLocale, const QStringList& uiLanguages,
                             NoLocaleVariable noVariable = NoLocaleVariable::MeansCLocale);
// The same for this process's environment and system locale.
TextLanguage systemTextLanguage();

// The catalogue's name for a language ("quorix_en"); empty for the source texts.
QString catalogueName(TextLanguage language);

// Loads the language's catalogue from `directory` (the catalogues are built into the client
// under :/i18n) and installs it on the application, which owns it. Answers the installed
// translator; null for the source texts or when the catalogue cannot be loaded (the texts then
// stay Simplified Chinese).
QTranslator* installTranslations(TextLanguage language, const QString& directory = QStringLiteral(":/i18n"));
