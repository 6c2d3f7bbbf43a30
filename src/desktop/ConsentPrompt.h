#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// The texts of the consent dialog before a command runs with administrator rights.
namespace ConsentTexts {
inline const QString title = QStringLiteral("Quorix 需要授权");
inline const QString message = QStringLiteral("Quorix 需要管理员权限,是否继续?");
inline const QString cancel = QStringLiteral("取消");
inline const QString confirm = QStringLiteral("确定");
} // namespace ConsentTexts

// A dialog of the client's own with a caution icon, the buttons "取消" and "确定" (the default).
class ConsentPrompt {
public:
    virtual ~ConsentPrompt() = default;
    // True when the user confirmed.
    virtual QCoro::Task<bool> ask() = 0;
};
