#pragma once
// One logging category per subsystem. Release builds compile debug output out
// (QT_NO_DEBUG_OUTPUT), so nothing below warning level is recorded there.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcService)
Q_DECLARE_LOGGING_CATEGORY(lcTray)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
