#pragma once
// The window's font families: those of our list that this system has, in the order that suits the
// texts' language (Traditional Chinese prefers the Traditional fonts).
//
// The check is by QFontDatabase::hasFamily, which knows a family by its English name too. Qt's list
// of families names CJK fonts in the system's language (文泉驛微米黑 under zh_TW), so a match
// against that list found none of ours under a Chinese locale.

#include "desktop/Language.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>
#include <functional>

class ThemeFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList families READ families CONSTANT)

public:
    // The families of our list that `has` says exist, in the order for `language`.
    static QStringList familiesFor(TextLanguage language, const std::function<bool(const QString&)>& has);
    // The same for the system's text language and fonts.
    static QStringList families();
};
