#include "Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// "zh" of "zh-Hant-TW", "cmn" of "cmn_TW.UTF-8".
QStringView languageCode(QStringView name) {
    qsizetype end = 0;
    while (end < name.size() && name[end].isLetter())
        ++end;
    return name.first(end);
}

bool isChinese(QStringView code) {
    for (const char* chinese : {"zh", "cmn", "hak", "nan", "lzh", "yue"})
        if (code == QLatin1String(chinese))
            return true;
    return false;
}

} // namespace

TextLanguage textLanguageFor(const QString& messagesLocale, const QStringList& uiLanguages) {
    const QStringView locale = languageCode(messagesLocale);
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX"))
        return TextLanguage::Chinese;
    for (const QString& language : uiLanguages) {
        const QStringView code = languageCode(language);
        if (code == QLatin1String("C") || code == QLatin1String("POSIX") || isChinese(code))
            return TextLanguage::Chinese;
        if (code == QLatin1String("en"))
            return TextLanguage::English;
    }
    return uiLanguages.isEmpty() ? TextLanguage::Chinese : TextLanguage::English;
}

TextLanguage systemTextLanguage() {
    QString messages;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = qEnvironmentVariable(variable);
        if (!messages.isEmpty())
            break;
    }
    return textLanguageFor(messages, QLocale::system().uiLanguages());
}

QTranslator* installTranslations(TextLanguage language, const QString& catalogue) {
    if (language != TextLanguage::English)
        return nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(catalogue) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
