/*
 * Puts the CJK font families of both scripts in order of preference and keeps those the check
 * accepts. The language decides only which script comes first.
 */
#include "ThemeFonts.h"

#include <QFontDatabase>

QStringList ThemeFonts::familiesFor(TextLanguage language, const std::function<bool(const QString&)>& has) {
    static const QStringList simplified{QStringLiteral("PingFang SC"), QStringLiteral("Hiragino Sans GB"),
                                        QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")};
    static const QStringList traditional{QStringLiteral("PingFang TC"), QStringLiteral("Microsoft JhengHei"),
                                         QStringLiteral("Noto Sans CJK TC")};
    // Any language other than TraditionalChinese gets the Simplified fonts first; the other
    // script's fonts follow as fallbacks.
    QStringList wanted = language == TextLanguage::TraditionalChinese ? traditional + simplified
                                                                      : simplified + traditional;
    wanted << QStringLiteral("WenQuanYi Micro Hei"); // has both
    // Removal keeps the order; if none exists the list is empty.
    wanted.removeIf([&](const QString& family) { return !has(family); });
    return wanted;
}

QStringList ThemeFonts::families() {
    return familiesFor(systemTextLanguage(), [](const QString& family) { return QFontDatabase::hasFamily(family); });
}
