#pragma once
// Every text the controller, its menu and its login flows show, in one place. The labels that
// carry a state are whole texts, one per state.

#include <QString>

namespace TrayTexts {

// Menu labels.
inline const QString deviceOffline = QStringLiteral("设备离线");
inline const QString deviceNeedsLogin = QStringLiteral("设备离线(需要登录)");
inline const QString deviceOnline = QStringLiteral("设备在线");
inline const QString noAddress = QStringLiteral("无有效地址");
inline const QString addressNeedsLogin = QStringLiteral("IP 地址(需要登录)");
inline const QString joinNetwork = QStringLiteral("登录网络");
inline const QString webLogin = QStringLiteral("网页登录");
inline const QString keyLogin = QStringLiteral("密钥登录");
inline const QString leaveNetwork = QStringLiteral("退出网络");
inline const QString restartService = QStringLiteral("重启服务(管理员)");
inline const QString myDevices = QStringLiteral("我的设备");
inline const QString findDevice = QStringLiteral("查找设备...");
inline const QString settings = QStringLiteral("设置");
inline const QString userCentre = QStringLiteral("用户中心");
inline const QString about = QStringLiteral("关于");
inline const QString quit = QStringLiteral("退出");
inline const QString installService = QStringLiteral("安装服务(管理员)");

inline const QString dnsBuilt = QStringLiteral("高级DNS");
inline const QString dnsOn = QStringLiteral("高级DNS(已启用)");
inline const QString dnsOff = QStringLiteral("高级DNS(已禁用)");
inline const QString routesBuilt = QStringLiteral("启用路由");
inline const QString routesOn = QStringLiteral("子网路由(已启用)");
inline const QString routesOff = QStringLiteral("子网路由(已禁用)");
inline const QString launchAtLoginBuilt = QStringLiteral("设置开机启动");
inline const QString launchAtLoginOn = QStringLiteral("开机启动(已启用)");
inline const QString launchAtLoginOff = QStringLiteral("开机启动(已禁用)");
inline const QString autoUpdateBuilt = QStringLiteral("自动更新版本");
inline const QString autoUpdateOn = QStringLiteral("自动更新(已启用)");
inline const QString autoUpdateOff = QStringLiteral("自动更新(已禁用)");

// A device's state in the devices view.
inline const QString online = QStringLiteral("在线");

// Connection kinds of a device entry.
inline const QString kindOffline = QStringLiteral("离线");
inline const QString kindDirect = QStringLiteral("直连");
inline const QString kindIdle = QStringLiteral("空闲");
inline const QString kindRelayed = QStringLiteral("中继");

// Tooltips of the tray icon.
inline const QString toolTipNeedsLogin = QStringLiteral("Quorix: 需要加入网络");
inline const QString toolTipDisconnected = QStringLiteral("Quorix: 未连接");
inline const QString toolTipStatePrefix = QStringLiteral("Quorix: ");

// Notifications.
inline const QString restarted = QStringLiteral("服务重启成功");
inline const QString restartFailed = QStringLiteral("服务重启失败,请重试");
inline const QString installedSuffix = QStringLiteral(" 服务安装成功");
inline const QString installFailed = QStringLiteral("服务安装失败,请重试");
inline const QString dnsEnabled = QStringLiteral("已启用DNS");
inline const QString dnsDisabled = QStringLiteral("已禁用DNS");
inline const QString routesEnabled = QStringLiteral("已启用路由成功");
inline const QString routesDisabled = QStringLiteral("禁用路由成功");
inline const QString launchAtLoginEnabled = QStringLiteral("已启用开机启动");
inline const QString launchAtLoginEnableFailed = QStringLiteral("启用开机启动失败");
inline const QString launchAtLoginDisabled = QStringLiteral("已禁用开机启动");
inline const QString launchAtLoginDisableFailed = QStringLiteral("禁用开机启动失败");
inline const QString autoUpdateEnabled = QStringLiteral("已启用自动更新");
inline const QString autoUpdateDisabled = QStringLiteral("已禁用自动更新");
inline const QString addressCopied = QStringLiteral("IP 地址已经复制到剪贴板");
inline const QString windowUnavailable = QStringLiteral("无法打开窗口,请重新安装 Quorix");

// The login flows.
inline const QString connecting = QStringLiteral("正在连接注册中心,请稍等...");
inline const QString cannotReachControl = QStringLiteral("无法连接注册中心,请重试");
inline const QString keyLoginFailedLine =
    QStringLiteral("登录失败, 请检查您的密钥是否正确或者联系子网管理员!");
inline const QString checkYourKey = QStringLiteral("请检查您的密钥是否正确或者联系子网管理员!");
inline const QString joined = QStringLiteral("您已经成功加入新的网络!");
inline const QString loggedIn = QStringLiteral("登录成功");
inline const QString registered = QStringLiteral("设备注册成功");
inline const QString registrationFailed = QStringLiteral("设备注册失败,请重试");
inline const QString left = QStringLiteral("退出网络成功");
inline const QString leaveFailed = QStringLiteral("退出网络失败,请重试");
inline const QString loginButton = QStringLiteral("登录");
inline const QString loginButtonBusy = QStringLiteral("正在登录...");

} // namespace TrayTexts

// The views the window shows, by the keys the views use.
namespace ViewKey {
inline const QString about = QStringLiteral("about");
inline const QString keyLogin = QStringLiteral("authkey");
inline const QString confirmQuit = QStringLiteral("exit");         // leave the application
inline const QString confirmLeaveNetwork = QStringLiteral("quit"); // leave the network
inline const QString devices = QStringLiteral("devices");          // find a device
// No view: the state a refresh leaves.
inline const QString connected = QStringLiteral("connected");
inline const QString disconnected = QStringLiteral("disconnected");
} // namespace ViewKey
