<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AboutView</name>
    <message>
        <source>桌面版本</source>
        <translation>Desktop version</translation>
    </message>
    <message>
        <source>桌面版本 %1</source>
        <extracomment>%1 is this client&apos;s version (1.0.1.5), as the view shows it.</extracomment>
        <translation>Desktop version %1</translation>
    </message>
    <message>
        <source>核心版本</source>
        <translation>Core version</translation>
    </message>
    <message>
        <source>不可用</source>
        <translation>unavailable</translation>
    </message>
    <message>
        <source>核心版本 %1</source>
        <extracomment>%1 is the network engine&apos;s version, as the engine gives it.</extracomment>
        <translation>Core version %1</translation>
    </message>
    <message>
        <source>访问官网</source>
        <translation>Visit website</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ConsentTexts</name>
    <message>
        <source>Quorix 需要授权</source>
        <translation>Quorix needs authorization</translation>
    </message>
    <message>
        <source>Quorix 需要管理员权限,是否继续?</source>
        <translation>Quorix needs administrator rights. Continue?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DevicesView</name>
    <message>
        <source>名称、地址或系统</source>
        <translation>Name, address or OS</translation>
    </message>
    <message>
        <source>查找设备</source>
        <translation>Find a device</translation>
    </message>
    <message>
        <source>设备列表</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>没有匹配的设备</source>
        <translation>No matching devices</translation>
    </message>
    <message>
        <source>没有其他设备</source>
        <translation>No other devices</translation>
    </message>
    <message>
        <source>本设备未连接网络</source>
        <translation>This device is not connected</translation>
    </message>
    <message>
        <source>出口</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Enter 复制 IP 地址,Shift+Enter 复制 DNS 名称</source>
        <translation>Enter copies the IP address, Shift+Enter the DNS name</translation>
    </message>
</context>
<context>
    <name>ExitView</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>您确定要退出?</source>
        <comment>leaving the network</comment>
        <translation>Leave the network?</translation>
    </message>
    <message>
        <source>您确定要退出?</source>
        <comment>quitting the client</comment>
        <translation>Quit Quorix?</translation>
    </message>
    <message>
        <source>退出后将会断开 Quorix 网络!
如需加入需要重新授权!</source>
        <comment>leaving the network</comment>
        <translation>Leaving disconnects this device from the Quorix network.
To join again, you need a new authorization.</translation>
    </message>
    <message>
        <source>退出后将会断开 Quorix 网络!</source>
        <comment>quitting the client</comment>
        <translation>Quitting disconnects this device from the Quorix network.</translation>
    </message>
    <message>
        <source>确认退出</source>
        <comment>leaving the network</comment>
        <translation>Leave</translation>
    </message>
    <message>
        <source>确认退出</source>
        <comment>quitting the client</comment>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>KeyLoginView</name>
    <message>
        <source>请输入有效的授权密钥</source>
        <translation>Please enter a valid authorization key</translation>
    </message>
    <message>
        <source>授权密钥登录</source>
        <translation>Log in with an authorization key</translation>
    </message>
    <message>
        <source>请输入有效的子网授权密钥</source>
        <translation>Enter a valid authorization key for your network</translation>
    </message>
    <message>
        <source>授权密钥</source>
        <translation>Authorization key</translation>
    </message>
    <message>
        <source>正在登录...</source>
        <translation>Logging in...</translation>
    </message>
</context>
<context>
    <name>TrayTexts</name>
    <message>
        <source>设备离线</source>
        <translation>Device offline</translation>
    </message>
    <message>
        <source>设备离线(需要登录)</source>
        <translation>Device offline (login required)</translation>
    </message>
    <message>
        <source>设备在线</source>
        <translation>Device online</translation>
    </message>
    <message>
        <source>无有效地址</source>
        <translation>No valid address</translation>
    </message>
    <message>
        <source>IP 地址(需要登录)</source>
        <translation>IP address (login required)</translation>
    </message>
    <message>
        <source>登录网络</source>
        <translation>Join network</translation>
    </message>
    <message>
        <source>网页登录</source>
        <translation>Log in with a browser</translation>
    </message>
    <message>
        <source>密钥登录</source>
        <translation>Log in with a key</translation>
    </message>
    <message>
        <source>退出网络</source>
        <translation>Leave network</translation>
    </message>
    <message>
        <source>重启服务(管理员)</source>
        <translation>Restart service (admin)</translation>
    </message>
    <message>
        <source>我的设备</source>
        <translation>My devices</translation>
    </message>
    <message>
        <source>查找设备...</source>
        <translation>Find a device...</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>用户中心</source>
        <translation>User center</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>安装服务(管理员)</source>
        <translation>Install service (admin)</translation>
    </message>
    <message>
        <source>高级DNS</source>
        <translation>Advanced DNS</translation>
    </message>
    <message>
        <source>高级DNS(已启用)</source>
        <translation>Advanced DNS (on)</translation>
    </message>
    <message>
        <source>高级DNS(已禁用)</source>
        <translation>Advanced DNS (off)</translation>
    </message>
    <message>
        <source>启用路由</source>
        <translation>Subnet routes</translation>
    </message>
    <message>
        <source>子网路由(已启用)</source>
        <translation>Subnet routes (on)</translation>
    </message>
    <message>
        <source>子网路由(已禁用)</source>
        <translation>Subnet routes (off)</translation>
    </message>
    <message>
        <source>设置开机启动</source>
        <translation>Launch at login</translation>
    </message>
    <message>
        <source>开机启动(已启用)</source>
        <translation>Launch at login (on)</translation>
    </message>
    <message>
        <source>开机启动(已禁用)</source>
        <translation>Launch at login (off)</translation>
    </message>
    <message>
        <source>自动更新版本</source>
        <translation>Automatic updates</translation>
    </message>
    <message>
        <source>自动更新(已启用)</source>
        <translation>Automatic updates (on)</translation>
    </message>
    <message>
        <source>自动更新(已禁用)</source>
        <translation>Automatic updates (off)</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>online</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>直连</source>
        <translation>direct</translation>
    </message>
    <message>
        <source>空闲</source>
        <translation>idle</translation>
    </message>
    <message>
        <source>中继</source>
        <translation>relayed</translation>
    </message>
    <message>
        <source>Quorix: 需要加入网络</source>
        <translation>Quorix: not in a network yet</translation>
    </message>
    <message>
        <source>Quorix: 未连接</source>
        <translation>Quorix: not connected</translation>
    </message>
    <message>
        <source>Quorix: %1</source>
        <extracomment>%1 is the engine&apos;s state as the engine names it (Running, Starting), never translated.</extracomment>
        <translation>Quorix: %1</translation>
    </message>
    <message>
        <source>服务重启成功</source>
        <translation>Service restarted</translation>
    </message>
    <message>
        <source>服务重启失败,请重试</source>
        <translation>Service restart failed, please try again</translation>
    </message>
    <message>
        <source>%1 服务安装成功</source>
        <extracomment>%1 is the name of the background service (quorixd).</extracomment>
        <translation>%1 service installed</translation>
    </message>
    <message>
        <source>服务安装失败,请重试</source>
        <translation>Service installation failed, please try again</translation>
    </message>
    <message>
        <source>已启用DNS</source>
        <translation>Advanced DNS enabled</translation>
    </message>
    <message>
        <source>已禁用DNS</source>
        <translation>Advanced DNS disabled</translation>
    </message>
    <message>
        <source>已启用路由成功</source>
        <translation>Subnet routes enabled</translation>
    </message>
    <message>
        <source>禁用路由成功</source>
        <translation>Subnet routes disabled</translation>
    </message>
    <message>
        <source>已启用开机启动</source>
        <translation>Launch at login enabled</translation>
    </message>
    <message>
        <source>启用开机启动失败</source>
        <translation>Could not enable launch at login</translation>
    </message>
    <message>
        <source>已禁用开机启动</source>
        <translation>Launch at login disabled</translation>
    </message>
    <message>
        <source>禁用开机启动失败</source>
        <translation>Could not disable launch at login</translation>
    </message>
    <message>
        <source>已启用自动更新</source>
        <translation>Automatic updates enabled</translation>
    </message>
    <message>
        <source>已禁用自动更新</source>
        <translation>Automatic updates disabled</translation>
    </message>
    <message>
        <source>IP 地址已经复制到剪贴板</source>
        <translation>IP address copied to the clipboard</translation>
    </message>
    <message>
        <source>无法打开窗口,请重新安装 Quorix</source>
        <translation>Cannot open the window, please reinstall Quorix</translation>
    </message>
    <message>
        <source>正在连接注册中心,请稍等...</source>
        <translation>Connecting to the control server, please wait...</translation>
    </message>
    <message>
        <source>无法连接注册中心,请重试</source>
        <translation>Cannot reach the control server, please try again</translation>
    </message>
    <message>
        <source>登录失败, 请检查您的密钥是否正确或者联系子网管理员!</source>
        <translation>Login failed. Check your key or contact your network administrator!</translation>
    </message>
    <message>
        <source>请检查您的密钥是否正确或者联系子网管理员!</source>
        <translation>Check your key or contact your network administrator!</translation>
    </message>
    <message>
        <source>您已经成功加入新的网络!</source>
        <translation>You have joined the network!</translation>
    </message>
    <message>
        <source>登录成功</source>
        <translation>Logged in</translation>
    </message>
    <message>
        <source>设备注册成功</source>
        <translation>Device registered</translation>
    </message>
    <message>
        <source>设备注册失败,请重试</source>
        <translation>Device registration failed, please try again</translation>
    </message>
    <message>
        <source>退出网络成功</source>
        <translation>Left the network</translation>
    </message>
    <message>
        <source>退出网络失败,请重试</source>
        <translation>Leaving the network failed, please try again</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>正在登录...</source>
        <translation>Logging in...</translation>
    </message>
    <message>
        <source>启用自动更新失败</source>
        <translation>Could not enable automatic updates</translation>
    </message>
    <message>
        <source>禁用自动更新失败</source>
        <translation>Could not disable automatic updates</translation>
    </message>
    <message>
        <source>无法复制到剪贴板,IP 地址是:</source>
        <translation>Could not copy to the clipboard; the IP address is:</translation>
    </message>
    <message>
        <source>Quorix 已在运行,请点击系统托盘中的图标</source>
        <translation>Quorix is already running: click its icon in the system tray</translation>
    </message>
    <message>
        <source>Quorix 正在运行,但没有系统托盘显示它的图标(GNOME 需要 AppIndicator 扩展)</source>
        <translation>Quorix is running, but no system tray shows its icon (GNOME needs the AppIndicator extension)</translation>
    </message>
    <message>
        <source>请先将 Quorix 移到“应用程序”文件夹,再启用开机启动</source>
        <translation>Move Quorix to the Applications folder first, then enable launch at login</translation>
    </message>
    <message>
        <source>出口节点</source>
        <translation>Exit node</translation>
    </message>
    <message>
        <source>不使用</source>
        <translation>None</translation>
    </message>
    <message>
        <source>允许访问本地网络</source>
        <translation>Allow local network access</translation>
    </message>
    <message>
        <source>可作出口节点</source>
        <extracomment>A device the view lists that can serve as the exit node.</extracomment>
        <translation>can be the exit node</translation>
    </message>
    <message>
        <source>网络警告</source>
        <translation>Network warnings</translation>
    </message>
    <message>
        <source>出口节点:%1</source>
        <extracomment>A second line of the tooltip; %1 is the exit node&apos;s device name.</extracomment>
        <translation>Exit node: %1</translation>
    </message>
    <message>
        <source>网络警告:%1</source>
        <extracomment>A line of the tooltip; %1 is how many warnings the engine reports.</extracomment>
        <translation>Network warnings: %1</translation>
    </message>
    <message>
        <source>出口节点已设为 %1</source>
        <extracomment>%1 is the device name of the exit node now in use.</extracomment>
        <translation>Exit node set to %1</translation>
    </message>
    <message>
        <source>已停止使用出口节点</source>
        <translation>Exit node turned off</translation>
    </message>
    <message>
        <source>设置出口节点失败</source>
        <translation>Could not set the exit node</translation>
    </message>
    <message>
        <source>已允许访问本地网络</source>
        <translation>Local network access allowed</translation>
    </message>
    <message>
        <source>已禁止访问本地网络</source>
        <translation>Local network access blocked</translation>
    </message>
    <message>
        <source>设置本地网络访问失败</source>
        <translation>Could not change local network access</translation>
    </message>
    <message>
        <source>DNS 名称已经复制到剪贴板</source>
        <translation>DNS name copied to the clipboard</translation>
    </message>
    <message>
        <source>无法复制到剪贴板,DNS 名称是:</source>
        <translation>Could not copy to the clipboard. The DNS name is:</translation>
    </message>
    <message>
        <source>这台设备没有 DNS 名称</source>
        <translation>This device has no DNS name</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>设备已断开</source>
        <extracomment>The state line while the device is paused: connected to nothing, still logged in.</extracomment>
        <translation>Device disconnected</translation>
    </message>
    <message>
        <source>提供出口节点</source>
        <extracomment>This device offers itself to the others as their exit node.</extracomment>
        <translation>Offer as exit node</translation>
    </message>
    <message>
        <source>Quorix: 已断开</source>
        <translation>Quorix: Disconnected</translation>
    </message>
    <message>
        <source>网络:%1</source>
        <extracomment>A line of the tooltip; %1 is the name of the network the device is in.</extracomment>
        <translation>Network: %1</translation>
    </message>
    <message>
        <source>已断开连接</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>断开连接失败</source>
        <translation>Could not disconnect</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Could not connect</translation>
    </message>
    <message>
        <source>这台设备已提供为出口节点</source>
        <translation>This device is now offered as an exit node</translation>
    </message>
    <message>
        <source>这台设备已不再提供为出口节点</source>
        <translation>This device is no longer offered as an exit node</translation>
    </message>
    <message>
        <source>设置提供出口节点失败</source>
        <translation>Could not change whether this device is offered as an exit node</translation>
    </message>
</context>
<context>
    <name>UpdateTexts</name>
    <message>
        <source>Quorix %1 可以下载了</source>
        <extracomment>%1 is the version that can be downloaded (2.1.0).</extracomment>
        <translation>Quorix %1 is available</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
</context>
</TS>
