/*
 * Chooses the language of the client's texts and installs the matching translation.
 * systemTextLanguage gathers the locale variable and the system's language list, and
 * textLanguageFor decides from these arguments alone, so it can be exercised without touching the
 * environment. The result goes to installTranslations, which finds the catalogue through
 * catalogueName and needs the application object to exist.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// "zh-Hant-TW" → {"zh", "Hant", "TW"}; "cmn_TW.UTF-8" → {"cmn", "TW"}: the letters and digits
// between separators, up to the codeset or modifier.
QList<QStringView> subtags(QStringView name) {
    QList<QStringView> parts;
    qsizetype start = 0;
    // Running one step past the last character closes the final part. The list thus holds at least
    // one part, even for an empty name, which is what lets callers use constFirst and sliced(1)
    // unchecked. The parts are views into the name, which must outlive them.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        const bool end = i == name.size() || name[i] == u'.' || name[i] == u'@';
        if (end || name[i] == u'-' || name[i] == u'_') {
            parts << name.sliced(start, i - start);
            start = i + 1;
        }
        if (end)
            break;
    }
    return parts;
}

bool isChinese(QStringView code) {
    for (const char* chinese : {"zh", "cmn", "hak", "nan", "lzh", "yue"})
        if (code == QLatin1String(chinese))
            return true;
    return false;
}

TextLanguage chineseScript(const QList<QStringView>& parts) {
    // Scripts are searched through all parts before any region is considered, so zh-Hans-HK is
    // Simplified although HK alone would make it Traditional.
    for (QStringView part : parts.sliced(1)) {
        if (part == QLatin1String("Hant"))
            return TextLanguage::TraditionalChinese;
        if (part == QLatin1String("Hans"))
            return TextLanguage::Chinese;
    }
    for (QStringView part : parts.sliced(1))
        if (part == QLatin1String("TW") || part == QLatin1String("HK") || part == QLatin1String("MO"))
            return TextLanguage::TraditionalChinese;
    return TextLanguage::Chinese;
}

bool isCLocale(QStringView code) {
    // The codeset is already cut off, so C.UTF-8 matches as C. An empty code covers an unset
    // locale.
    return code.isEmpty() || code == QLatin1String("C") || code == QLatin1String("POSIX");
}

} // namespace

TextLanguage textLanguageFor(const QString& messagesLocale, const QStringList& uiLanguages,
                             NoLocaleVariable noVariable) {
    const bool preferred =
        messagesLocale.isEmpty() && noVariable == NoLocaleVariable::MeansPreferredLanguages;
    if (!preferred && isCLocale(subtags(messagesLocale).constFirst()))
        return TextLanguage::Chinese;
    // Other languages are passed over, not taken as an answer: de-DE followed by zh-TW gives
    // Traditional Chinese, while de-DE alone leaves the loop and gives English.
    for (const QString& language : uiLanguages) {
        const QList<QStringView> parts = subtags(language);
        const QStringView code = parts.constFirst();
        if (isCLocale(code))
            return TextLanguage::Chinese;
        if (isChinese(code))
            return chineseScript(parts);
        if (code == QLatin1String("en"))
            return TextLanguage::English;
    }
    return uiLanguages.isEmpty() ? TextLanguage::Chinese : TextLanguage::English;
}

TextLanguage systemTextLanguage() {
    QString messages;
    // The first non-empty variable wins, so one set to an empty string counts as unset and the
    // next is tried.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(variable);
        if (!messages.isEmpty())
            break;
    }
#ifdef __APPLE__
    const NoLocaleVariable noVariable = NoLocaleVariable::MeansPreferredLanguages;
#else
    const NoLocaleVariable noVariable = NoLocaleVariable::MeansCLocale;
#endif
    return textLanguageFor(messages, QLocale::system().uiLanguages(), noVariable);
}

QString catalogueName(TextLanguage language) {
    switch (language) {
    case TextLanguage::TraditionalChinese:
        return QStringLiteral("quorix_zh_TW");
    case TextLanguage::English:
        return QStringLiteral("quorix_en");
    case TextLanguage::Chinese:
        break;
    }
    return QString();
}

QTranslator* installTranslations(TextLanguage language, const QString& directory) {
    const QString name = catalogueName(language);
    if (name.isEmpty())
        return nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // A translator that fails to load or install is deleted here; otherwise it would linger as a
    // child of the application until exit.
    if (!translator->load(name, directory) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
