<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>AboutView</name>
    <message>
        <source>桌面版本</source>
        <translation>桌面版本</translation>
    </message>
    <message>
        <source>桌面版本 %1</source>
        <extracomment>%1 is this client&apos;s version (1.0.1.5), as the view shows it.</extracomment>
        <translation>桌面版本 %1</translation>
    </message>
    <message>
        <source>核心版本</source>
        <translation>核心版本</translation>
    </message>
    <message>
        <source>不可用</source>
        <translation>無法使用</translation>
    </message>
    <message>
        <source>核心版本 %1</source>
        <extracomment>%1 is the network engine&apos;s version, as the engine gives it.</extracomment>
        <translation>核心版本 %1</translation>
    </message>
    <message>
        <source>访问官网</source>
        <translation>造訪官方網站</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>ConsentTexts</name>
    <message>
        <source>Quorix 需要授权</source>
        <translation>Quorix 需要授權</translation>
    </message>
    <message>
        <source>Quorix 需要管理员权限,是否继续?</source>
        <translation>Quorix 需要管理員權限，是否繼續？</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>DevicesView</name>
    <message>
        <source>名称、地址或系统</source>
        <translation>名稱、位址或系統</translation>
    </message>
    <message>
        <source>查找设备</source>
        <translation>尋找裝置</translation>
    </message>
    <message>
        <source>设备列表</source>
        <translation>裝置清單</translation>
    </message>
    <message>
        <source>本设备未连接网络</source>
        <translation>本裝置未連線到網路</translation>
    </message>
    <message>
        <source>没有匹配的设备</source>
        <translation>沒有符合的裝置</translation>
    </message>
    <message>
        <source>没有其他设备</source>
        <translation>沒有其他裝置</translation>
    </message>
    <message>
        <source>出口</source>
        <translation>出口</translation>
    </message>
    <message>
        <source>Enter 复制 IP 地址,Shift+Enter 复制 DNS 名称</source>
        <translation>Enter 複製 IP 位址，Shift+Enter 複製 DNS 名稱</translation>
    </message>
</context>
<context>
    <name>ExitView</name>
    <message>
        <source>您确定要退出?</source>
        <comment>leaving the network</comment>
        <translation>確定要離開網路嗎？</translation>
    </message>
    <message>
        <source>您确定要退出?</source>
        <comment>quitting the client</comment>
        <translation>確定要結束 Quorix 嗎？</translation>
    </message>
    <message>
        <source>退出后将会断开 Quorix 网络!
如需加入需要重新授权!</source>
        <comment>leaving the network</comment>
        <translation>離開後將中斷 Quorix 網路連線！
若要再次加入，需要重新授權！</translation>
    </message>
    <message>
        <source>退出后将会断开 Quorix 网络!</source>
        <comment>quitting the client</comment>
        <translation>結束後將中斷 Quorix 網路連線！</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>确认退出</source>
        <comment>leaving the network</comment>
        <translation>確認離開</translation>
    </message>
    <message>
        <source>确认退出</source>
        <comment>quitting the client</comment>
        <translation>確認結束</translation>
    </message>
</context>
<context>
    <name>KeyLoginView</name>
    <message>
        <source>请输入有效的授权密钥</source>
        <translation>請輸入有效的授權金鑰</translation>
    </message>
    <message>
        <source>授权密钥登录</source>
        <translation>授權金鑰登入</translation>
    </message>
    <message>
        <source>请输入有效的子网授权密钥</source>
        <translation>請輸入有效的子網路授權金鑰</translation>
    </message>
    <message>
        <source>授权密钥</source>
        <translation>授權金鑰</translation>
    </message>
    <message>
        <source>正在登录...</source>
        <translation>正在登入...</translation>
    </message>
</context>
<context>
    <name>TrayTexts</name>
    <message>
        <source>设备离线</source>
        <translation>裝置離線</translation>
    </message>
    <message>
        <source>设备离线(需要登录)</source>
        <translation>裝置離線（需要登入）</translation>
    </message>
    <message>
        <source>设备在线</source>
        <translation>裝置已連線</translation>
    </message>
    <message>
        <source>无有效地址</source>
        <translation>沒有有效位址</translation>
    </message>
    <message>
        <source>IP 地址(需要登录)</source>
        <translation>IP 位址（需要登入）</translation>
    </message>
    <message>
        <source>登录网络</source>
        <translation>加入網路</translation>
    </message>
    <message>
        <source>网页登录</source>
        <translation>網頁登入</translation>
    </message>
    <message>
        <source>密钥登录</source>
        <translation>金鑰登入</translation>
    </message>
    <message>
        <source>退出网络</source>
        <translation>離開網路</translation>
    </message>
    <message>
        <source>重启服务(管理员)</source>
        <translation>重新啟動服務（管理員）</translation>
    </message>
    <message>
        <source>我的设备</source>
        <translation>我的裝置</translation>
    </message>
    <message>
        <source>查找设备...</source>
        <translation>尋找裝置...</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>用户中心</source>
        <translation>使用者中心</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>安装服务(管理员)</source>
        <translation>安裝服務（管理員）</translation>
    </message>
    <message>
        <source>高级DNS</source>
        <translation>進階 DNS</translation>
    </message>
    <message>
        <source>高级DNS(已启用)</source>
        <translation>進階 DNS（已啟用）</translation>
    </message>
    <message>
        <source>高级DNS(已禁用)</source>
        <translation>進階 DNS（已停用）</translation>
    </message>
    <message>
        <source>启用路由</source>
        <translation>啟用路由</translation>
    </message>
    <message>
        <source>子网路由(已启用)</source>
        <translation>子網路路由（已啟用）</translation>
    </message>
    <message>
        <source>子网路由(已禁用)</source>
        <translation>子網路路由（已停用）</translation>
    </message>
    <message>
        <source>设置开机启动</source>
        <translation>開機時啟動</translation>
    </message>
    <message>
        <source>开机启动(已启用)</source>
        <translation>開機時啟動（已啟用）</translation>
    </message>
    <message>
        <source>开机启动(已禁用)</source>
        <translation>開機時啟動（已停用）</translation>
    </message>
    <message>
        <source>自动更新版本</source>
        <translation>自動更新版本</translation>
    </message>
    <message>
        <source>自动更新(已启用)</source>
        <translation>自動更新（已啟用）</translation>
    </message>
    <message>
        <source>自动更新(已禁用)</source>
        <translation>自動更新（已停用）</translation>
    </message>
    <message>
        <source>在线</source>
        <translation>線上</translation>
    </message>
    <message>
        <source>离线</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>直连</source>
        <translation>直連</translation>
    </message>
    <message>
        <source>空闲</source>
        <translation>閒置</translation>
    </message>
    <message>
        <source>中继</source>
        <translation>中繼</translation>
    </message>
    <message>
        <source>Quorix: 需要加入网络</source>
        <translation>Quorix：需要加入網路</translation>
    </message>
    <message>
        <source>Quorix: 未连接</source>
        <translation>Quorix：未連線</translation>
    </message>
    <message>
        <source>Quorix: %1</source>
        <extracomment>%1 is the engine&apos;s state as the engine names it (Running, Starting), never translated.</extracomment>
        <translation>Quorix：%1</translation>
    </message>
    <message>
        <source>服务重启成功</source>
        <translation>服務已重新啟動</translation>
    </message>
    <message>
        <source>服务重启失败,请重试</source>
        <translation>服務重新啟動失敗，請再試一次</translation>
    </message>
    <message>
        <source>%1 服务安装成功</source>
        <extracomment>%1 is the name of the background service (quorixd).</extracomment>
        <translation>%1 服務安裝成功</translation>
    </message>
    <message>
        <source>服务安装失败,请重试</source>
        <translation>服務安裝失敗，請再試一次</translation>
    </message>
    <message>
        <source>已启用DNS</source>
        <translation>已啟用進階 DNS</translation>
    </message>
    <message>
        <source>已禁用DNS</source>
        <translation>已停用進階 DNS</translation>
    </message>
    <message>
        <source>已启用路由成功</source>
        <translation>已啟用子網路路由</translation>
    </message>
    <message>
        <source>禁用路由成功</source>
        <translation>已停用子網路路由</translation>
    </message>
    <message>
        <source>已启用开机启动</source>
        <translation>已啟用開機時啟動</translation>
    </message>
    <message>
        <source>启用开机启动失败</source>
        <translation>無法啟用開機時啟動</translation>
    </message>
    <message>
        <source>已禁用开机启动</source>
        <translation>已停用開機時啟動</translation>
    </message>
    <message>
        <source>禁用开机启动失败</source>
        <translation>無法停用開機時啟動</translation>
    </message>
    <message>
        <source>已启用自动更新</source>
        <translation>已啟用自動更新</translation>
    </message>
    <message>
        <source>已禁用自动更新</source>
        <translation>已停用自動更新</translation>
    </message>
    <message>
        <source>IP 地址已经复制到剪贴板</source>
        <translation>IP 位址已複製到剪貼簿</translation>
    </message>
    <message>
        <source>无法打开窗口,请重新安装 Quorix</source>
        <translation>無法開啟視窗，請重新安裝 Quorix</translation>
    </message>
    <message>
        <source>正在连接注册中心,请稍等...</source>
        <translation>正在連線到註冊中心，請稍候...</translation>
    </message>
    <message>
        <source>无法连接注册中心,请重试</source>
        <translation>無法連線到註冊中心，請再試一次</translation>
    </message>
    <message>
        <source>登录失败, 请检查您的密钥是否正确或者联系子网管理员!</source>
        <translation>登入失敗，請確認您的金鑰是否正確，或聯絡子網路管理員！</translation>
    </message>
    <message>
        <source>请检查您的密钥是否正确或者联系子网管理员!</source>
        <translation>請確認您的金鑰是否正確，或聯絡子網路管理員！</translation>
    </message>
    <message>
        <source>您已经成功加入新的网络!</source>
        <translation>您已成功加入新的網路！</translation>
    </message>
    <message>
        <source>登录成功</source>
        <translation>登入成功</translation>
    </message>
    <message>
        <source>设备注册成功</source>
        <translation>裝置註冊成功</translation>
    </message>
    <message>
        <source>设备注册失败,请重试</source>
        <translation>裝置註冊失敗，請再試一次</translation>
    </message>
    <message>
        <source>退出网络成功</source>
        <translation>已離開網路</translation>
    </message>
    <message>
        <source>退出网络失败,请重试</source>
        <translation>離開網路失敗，請再試一次</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>正在登录...</source>
        <translation>正在登入...</translation>
    </message>
    <message>
        <source>启用自动更新失败</source>
        <translation>無法啟用自動更新</translation>
    </message>
    <message>
        <source>禁用自动更新失败</source>
        <translation>無法停用自動更新</translation>
    </message>
    <message>
        <source>无法复制到剪贴板,IP 地址是:</source>
        <translation>無法複製到剪貼簿，IP 位址是：</translation>
    </message>
    <message>
        <source>Quorix 已在运行,请点击系统托盘中的图标</source>
        <translation>Quorix 已在執行，請按一下系統匣中的圖示</translation>
    </message>
    <message>
        <source>Quorix 正在运行,但没有系统托盘显示它的图标(GNOME 需要 AppIndicator 扩展)</source>
        <translation>Quorix 正在執行，但沒有系統匣顯示它的圖示（GNOME 需要 AppIndicator 擴充功能）</translation>
    </message>
    <message>
        <source>请先将 Quorix 移到“应用程序”文件夹,再启用开机启动</source>
        <translation>請先將 Quorix 移到「應用程式」資料夾，再啟用開機時啟動</translation>
    </message>
    <message>
        <source>出口节点</source>
        <translation>出口節點</translation>
    </message>
    <message>
        <source>不使用</source>
        <translation>不使用</translation>
    </message>
    <message>
        <source>允许访问本地网络</source>
        <translation>允許存取區域網路</translation>
    </message>
    <message>
        <source>可作出口节点</source>
        <extracomment>A device the view lists that can serve as the exit node.</extracomment>
        <translation>可作為出口節點</translation>
    </message>
    <message>
        <source>网络警告</source>
        <translation>網路警告</translation>
    </message>
    <message>
        <source>出口节点:%1</source>
        <extracomment>A second line of the tooltip; %1 is the exit node&apos;s device name.</extracomment>
        <translation>出口節點：%1</translation>
    </message>
    <message>
        <source>网络警告:%1</source>
        <extracomment>A line of the tooltip; %1 is how many warnings the engine reports.</extracomment>
        <translation>網路警告：%1</translation>
    </message>
    <message>
        <source>出口节点已设为 %1</source>
        <extracomment>%1 is the device name of the exit node now in use.</extracomment>
        <translation>出口節點已設為 %1</translation>
    </message>
    <message>
        <source>已停止使用出口节点</source>
        <translation>已停止使用出口節點</translation>
    </message>
    <message>
        <source>设置出口节点失败</source>
        <translation>設定出口節點失敗</translation>
    </message>
    <message>
        <source>已允许访问本地网络</source>
        <translation>已允許存取區域網路</translation>
    </message>
    <message>
        <source>已禁止访问本地网络</source>
        <translation>已禁止存取區域網路</translation>
    </message>
    <message>
        <source>设置本地网络访问失败</source>
        <translation>設定區域網路存取失敗</translation>
    </message>
    <message>
        <source>DNS 名称已经复制到剪贴板</source>
        <translation>DNS 名稱已複製到剪貼簿</translation>
    </message>
    <message>
        <source>无法复制到剪贴板,DNS 名称是:</source>
        <translation>無法複製到剪貼簿，DNS 名稱是：</translation>
    </message>
    <message>
        <source>这台设备没有 DNS 名称</source>
        <translation>這台裝置沒有 DNS 名稱</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>中斷連線</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>设备已断开</source>
        <extracomment>The state line while the device is paused: connected to nothing, still logged in.</extracomment>
        <translation>裝置已中斷連線</translation>
    </message>
    <message>
        <source>提供出口节点</source>
        <extracomment>This device offers itself to the others as their exit node.</extracomment>
        <translation>提供出口節點</translation>
    </message>
    <message>
        <source>Quorix: 已断开</source>
        <translation>Quorix：已中斷連線</translation>
    </message>
    <message>
        <source>网络:%1</source>
        <extracomment>A line of the tooltip; %1 is the name of the network the device is in.</extracomment>
        <translation>網路：%1</translation>
    </message>
    <message>
        <source>已断开连接</source>
        <translation>已中斷連線</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>断开连接失败</source>
        <translation>中斷連線失敗</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>連線失敗</translation>
    </message>
    <message>
        <source>这台设备已提供为出口节点</source>
        <translation>這台裝置已提供為出口節點</translation>
    </message>
    <message>
        <source>这台设备已不再提供为出口节点</source>
        <translation>這台裝置已不再提供為出口節點</translation>
    </message>
    <message>
        <source>设置提供出口节点失败</source>
        <translation>設定提供出口節點失敗</translation>
    </message>
</context>
<context>
    <name>UpdateTexts</name>
    <message>
        <source>Quorix %1 可以下载了</source>
        <extracomment>%1 is the version that can be downloaded (2.1.0).</extracomment>
        <translation>Quorix %1 已可下載</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>下載</translation>
    </message>
</context>
</TS>
