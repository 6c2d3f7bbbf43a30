#pragma once
// Every text the controller, its menu and its login flows show, in one place, each through the
// translation system: the source texts are the Chinese ones, which a Chinese or unset locale shows
// as they are. The labels that carry a state are whole texts, one per state.

#include <QCoreApplication>
#include <QString>

namespace TrayTexts {

// Menu labels.
inline QString deviceOffline() {
    return QCoreApplication::translate("TrayTexts", "设备离线");
}
inline QString deviceNeedsLogin() {
    return QCoreApplication::translate("TrayTexts", "设备离线(需要登录)");
}
inline QString deviceOnline() {
    return QCoreApplication::translate("TrayTexts", "设备在线");
}
inline QString noAddress() {
    return QCoreApplication::translate("TrayTexts", "无有效地址");
}
inline QString addressNeedsLogin() {
    return QCoreApplication::translate("TrayTexts", "IP 地址(需要登录)");
}
inline QString joinNetwork() {
    return QCoreApplication::translate("TrayTexts", "登录网络");
}
inline QString webLogin() {
    return QCoreApplication::translate("TrayTexts", "网页登录");
}
inline QString keyLogin() {
    return QCoreApplication::translate("TrayTexts", "密钥登录");
}
inline QString leaveNetwork() {
    return QCoreApplication::translate("TrayTexts", "退出网络");
}
inline QString restartService() {
    return QCoreApplication::translate("TrayTexts", "重启服务(管理员)");
}
inline QString myDevices() {
    return QCoreApplication::translate("TrayTexts", "我的设备");
}
inline QString findDevice() {
    return QCoreApplication::translate("TrayTexts", "查找设备...");
}
inline QString settings() {
    return QCoreApplication::translate("TrayTexts", "设置");
}
inline QString userCentre() {
    return QCoreApplication::translate("TrayTexts", "用户中心");
}
inline QString about() {
    return QCoreApplication::translate("TrayTexts", "关于");
}
inline QString quit() {
    return QCoreApplication::translate("TrayTexts", "退出");
}
inline QString installService() {
    return QCoreApplication::translate("TrayTexts", "安装服务(管理员)");
}

inline QString dnsBuilt() {
    return QCoreApplication::translate("TrayTexts", "高级DNS");
}
inline QString dnsOn() {
    return QCoreApplication::translate("TrayTexts", "高级DNS(已启用)");
}
inline QString dnsOff() {
    return QCoreApplication::translate("TrayTexts", "高级DNS(已禁用)");
}
inline QString routesBuilt() {
    return QCoreApplication::translate("TrayTexts", "启用路由");
}
inline QString routesOn() {
    return QCoreApplication::translate("TrayTexts", "子网路由(已启用)");
}
inline QString routesOff() {
    return QCoreApplication::translate("TrayTexts", "子网路由(已禁用)");
}
inline QString launchAtLoginBuilt() {
    return QCoreApplication::translate("TrayTexts", "设置开机启动");
}
inline QString launchAtLoginOn() {
    return QCoreApplication::translate("TrayTexts", "开机启动(已启用)");
}
inline QString launchAtLoginOff() {
    return QCoreApplication::translate("TrayTexts", "开机启动(已禁用)");
}
inline QString autoUpdateBuilt() {
    return QCoreApplication::translate("TrayTexts", "自动更新版本");
}
inline QString autoUpdateOn() {
    return QCoreApplication::translate("TrayTexts", "自动更新(已启用)");
}
inline QString autoUpdateOff() {
    return QCoreApplication::translate("TrayTexts", "自动更新(已禁用)");
}

// Pausing: the engine stops carrying traffic and keeps its login (WantRunning false).
inline QString pause() {
    return QCoreApplication::translate("TrayTexts", "断开连接");
}
inline QString resume() {
    return QCoreApplication::translate("TrayTexts", "连接");
}
//: The state line while the device is paused: connected to nothing, still logged in.
inline QString devicePaused() {
    return QCoreApplication::translate("TrayTexts", "设备已断开");
}

// The exit node: one device of the network that carries all other traffic.
inline QString exitNode() {
    return QCoreApplication::translate("TrayTexts", "出口节点");
}
inline QString exitNodeNone() {
    return QCoreApplication::translate("TrayTexts", "不使用");
}
inline QString exitNodeLanAccess() {
    return QCoreApplication::translate("TrayTexts", "允许访问本地网络");
}
//: This device offers itself to the others as their exit node.
inline QString offerExitNode() {
    return QCoreApplication::translate("TrayTexts", "提供出口节点");
}
//: A device the view lists that can serve as the exit node.
inline QString exitNodeOption() {
    return QCoreApplication::translate("TrayTexts", "可作出口节点");
}

// The engine's warnings about the network, shown as the engine words them.
inline QString networkWarnings() {
    return QCoreApplication::translate("TrayTexts", "网络警告");
}

// A device's state in the devices view.
inline QString online() {
    return QCoreApplication::translate("TrayTexts", "在线");
}

// Connection kinds of a device entry.
inline QString kindOffline() {
    return QCoreApplication::translate("TrayTexts", "离线");
}
inline QString kindDirect() {
    return QCoreApplication::translate("TrayTexts", "直连");
}
inline QString kindIdle() {
    return QCoreApplication::translate("TrayTexts", "空闲");
}
inline QString kindRelayed() {
    return QCoreApplication::translate("TrayTexts", "中继");
}

// Tooltips of the tray icon.
inline QString toolTipNeedsLogin() {
    return QCoreApplication::translate("TrayTexts", "Quorix: 需要加入网络");
}
inline QString toolTipDisconnected() {
    return QCoreApplication::translate("TrayTexts", "Quorix: 未连接");
}
//: %1 is the engine's state as the engine names it (Running, Starting), never translated.
inline QString toolTipState() {
    return QCoreApplication::translate("TrayTexts", "Quorix: %1");
}
inline QString toolTipPaused() {
    return QCoreApplication::translate("TrayTexts", "Quorix: 已断开");
}
//: A line of the tooltip; %1 is the name of the network the device is in.
inline QString toolTipNetwork() {
    return QCoreApplication::translate("TrayTexts", "网络:%1");
}
//: A second line of the tooltip; %1 is the exit node's device name.
inline QString toolTipExitNode() {
    return QCoreApplication::translate("TrayTexts", "出口节点:%1");
}
//: A line of the tooltip; %1 is how many warnings the engine reports.
inline QString toolTipWarnings() {
    return QCoreApplication::translate("TrayTexts", "网络警告:%1");
}

// Notifications.
inline QString restarted() {
    return QCoreApplication::translate("TrayTexts", "服务重启成功");
}
inline QString restartFailed() {
    return QCoreApplication::translate("TrayTexts", "服务重启失败,请重试");
}
//: %1 is the name of the background service (quorixd).
inline QString installed() {
    return QCoreApplication::translate("TrayTexts", "%1 服务安装成功");
}
inline QString installFailed() {
    return QCoreApplication::translate("TrayTexts", "服务安装失败,请重试");
}
inline QString dnsEnabled() {
    return QCoreApplication::translate("TrayTexts", "已启用DNS");
}
inline QString dnsDisabled() {
    return QCoreApplication::translate("TrayTexts", "已禁用DNS");
}
inline QString routesEnabled() {
    return QCoreApplication::translate("TrayTexts", "已启用路由成功");
}
inline QString routesDisabled() {
    return QCoreApplication::translate("TrayTexts", "禁用路由成功");
}
inline QString launchAtLoginEnabled() {
    return QCoreApplication::translate("TrayTexts", "已启用开机启动");
}
inline QString launchAtLoginEnableFailed() {
    return QCoreApplication::translate("TrayTexts", "启用开机启动失败");
}
inline QString launchAtLoginDisabled() {
    return QCoreApplication::translate("TrayTexts", "已禁用开机启动");
}
inline QString launchAtLoginDisableFailed() {
    return QCoreApplication::translate("TrayTexts", "禁用开机启动失败");
}
inline QString autoUpdateEnabled() {
    return QCoreApplication::translate("TrayTexts", "已启用自动更新");
}
inline QString autoUpdateDisabled() {
    return QCoreApplication::translate("TrayTexts", "已禁用自动更新");
}
inline QString autoUpdateEnableFailed() {
    return QCoreApplication::translate("TrayTexts", "启用自动更新失败");
}
inline QString autoUpdateDisableFailed() {
    return QCoreApplication::translate("TrayTexts", "禁用自动更新失败");
}
inline QString addressCopied() {
    return QCoreApplication::translate("TrayTexts", "IP 地址已经复制到剪贴板");
}
inline QString launchAtLoginNotFromHere() {
    return QCoreApplication::translate("TrayTexts", "请先将 Quorix 移到“应用程序”文件夹,再启用开机启动");
}
inline QString alreadyRunning() {
    return QCoreApplication::translate("TrayTexts", "Quorix 已在运行,请点击系统托盘中的图标");
}
inline QString trayMissing() {
    return QCoreApplication::translate(
        "TrayTexts", "Quorix 正在运行,但没有系统托盘显示它的图标(GNOME 需要 AppIndicator 扩展)");
}
inline QString addressNotCopied() {
    return QCoreApplication::translate("TrayTexts", "无法复制到剪贴板,IP 地址是:");
}
//: %1 is the device name of the exit node now in use.
inline QString exitNodeChosen() {
    return QCoreApplication::translate("TrayTexts", "出口节点已设为 %1");
}
inline QString exitNodeCleared() {
    return QCoreApplication::translate("TrayTexts", "已停止使用出口节点");
}
inline QString exitNodeFailed() {
    return QCoreApplication::translate("TrayTexts", "设置出口节点失败");
}
inline QString lanAccessEnabled() {
    return QCoreApplication::translate("TrayTexts", "已允许访问本地网络");
}
inline QString lanAccessDisabled() {
    return QCoreApplication::translate("TrayTexts", "已禁止访问本地网络");
}
inline QString lanAccessFailed() {
    return QCoreApplication::translate("TrayTexts", "设置本地网络访问失败");
}
inline QString paused() {
    return QCoreApplication::translate("TrayTexts", "已断开连接");
}
inline QString resumed() {
    return QCoreApplication::translate("TrayTexts", "已连接");
}
inline QString pauseFailed() {
    return QCoreApplication::translate("TrayTexts", "断开连接失败");
}
inline QString resumeFailed() {
    return QCoreApplication::translate("TrayTexts", "连接失败");
}
inline QString exitNodeOffered() {
    return QCoreApplication::translate("TrayTexts", "这台设备已提供为出口节点");
}
inline QString exitNodeNotOffered() {
    return QCoreApplication::translate("TrayTexts", "这台设备已不再提供为出口节点");
}
inline QString offerExitNodeFailed() {
    return QCoreApplication::translate("TrayTexts", "设置提供出口节点失败");
}
inline QString dnsNameCopied() {
    return QCoreApplication::translate("TrayTexts", "DNS 名称已经复制到剪贴板");
}
inline QString dnsNameNotCopied() {
    return QCoreApplication::translate("TrayTexts", "无法复制到剪贴板,DNS 名称是:");
}
inline QString noDnsName() {
    return QCoreApplication::translate("TrayTexts", "这台设备没有 DNS 名称");
}
inline QString windowUnavailable() {
    return QCoreApplication::translate("TrayTexts", "无法打开窗口,请重新安装 Quorix");
}

// The login flows.
inline QString connecting() {
    return QCoreApplication::translate("TrayTexts", "正在连接注册中心,请稍等...");
}
inline QString cannotReachControl() {
    return QCoreApplication::translate("TrayTexts", "无法连接注册中心,请重试");
}
inline QString keyLoginFailedLine() {
    return QCoreApplication::translate("TrayTexts", "登录失败, 请检查您的密钥是否正确或者联系子网管理员!");
}
inline QString checkYourKey() {
    return QCoreApplication::translate("TrayTexts", "请检查您的密钥是否正确或者联系子网管理员!");
}
inline QString joined() {
    return QCoreApplication::translate("TrayTexts", "您已经成功加入新的网络!");
}
inline QString loggedIn() {
    return QCoreApplication::translate("TrayTexts", "登录成功");
}
inline QString registered() {
    return QCoreApplication::translate("TrayTexts", "设备注册成功");
}
inline QString registrationFailed() {
    return QCoreApplication::translate("TrayTexts", "设备注册失败,请重试");
}
inline QString leftNetwork() {
    return QCoreApplication::translate("TrayTexts", "退出网络成功");
}
inline QString leaveFailed() {
    return QCoreApplication::translate("TrayTexts", "退出网络失败,请重试");
}
inline QString loginButton() {
    return QCoreApplication::translate("TrayTexts", "登录");
}
inline QString loginButtonBusy() {
    return QCoreApplication::translate("TrayTexts", "正在登录...");
}

} // namespace TrayTexts
