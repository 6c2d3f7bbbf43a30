#pragma once

#include <QCoreApplication>
#include <QString>
#include <qcoro/qcorotask.h>

// The texts of the consent dialog before a command runs with administrator rights.
namespace ConsentTexts {
inline QString title() { return QCoreApplication::translate("ConsentTexts", "Quorix 需要授权"); }
inline QString message() { return QCoreApplication::translate("ConsentTexts", "Quorix 需要管理员权限,是否继续?"); }
inline QString cancel() { return QCoreApplication::translate("ConsentTexts", "取消"); }
inline QString confirm() { return QCoreApplication::translate("ConsentTexts", "确定"); }
} // namespace ConsentTexts

// A dialog of the client's own with a caution icon, the buttons "取消" and "确定" (the default).
class ConsentPrompt {
public:
    virtual ~ConsentPrompt() = default;
    // True when the user confirmed.
    virtual QCoro::Task<bool> ask() = 0;
};
