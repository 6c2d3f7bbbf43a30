#include "Language.h"

#include <QCoreApplication>
#include <QTranslator>

TextLanguage textLanguageFor(const QStringList& uiLanguages) {
    for (const QString& language : uiLanguages) {
        if (language == QLatin1String("C") || language == QLatin1String("POSIX") ||
            language.startsWith(QLatin1String("zh")))
            return TextLanguage::Chinese;
        if (language.startsWith(QLatin1String("en")))
            return TextLanguage::English;
    }
    return uiLanguages.isEmpty() ? TextLanguage::Chinese : TextLanguage::English;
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
