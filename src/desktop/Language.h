#pragma once
// The language of the client's texts. The source texts are Chinese; an English catalogue covers
// every one of them. There is no setting: the system's languages decide.

#include <QString>
#include <QStringList>

class QTranslator;

enum class TextLanguage { Chinese, English };

// Chinese under the C and POSIX locales (`messagesLocale`, the locale of messages: LC_ALL, else
// LC_MESSAGES, else LANG), whatever `uiLanguages` says, as glibc ignores LANGUAGE there; else
// Chinese when a Chinese language (zh, and the Chinese languages glibc names otherwise: cmn,
// hak, nan, lzh, yue) comes before English in `uiLanguages` (as QLocale::uiLanguages() lists
// them); English when English comes first, and for every other language.
TextLanguage textLanguageFor(const QString& messagesLocale, const QStringList& uiLanguages);
// The same for this process's environment and system locale.
TextLanguage systemTextLanguage();

// The English catalogue built into the client.
inline const QString englishCatalogue = QStringLiteral(":/i18n/quorix_en.qm");

// For English, loads `catalogue` and installs it on the application (which owns it); answers the
// installed translator, or null for Chinese or when the catalogue cannot be loaded (the texts
// then stay Chinese).
QTranslator* installTranslations(TextLanguage language, const QString& catalogue = englishCatalogue);
