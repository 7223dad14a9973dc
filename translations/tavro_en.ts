<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
    <context>
        <name>CDialogTaskList</name>
        <message>
            <source>开机启动</source>
            <translation>Start at login</translation>
        </message>
        <message>
            <source>菜单</source>
            <translation>Menu</translation>
        </message>
        <message>
            <source>编辑</source>
            <translation>Edit</translation>
        </message>
        <message>
            <source>删除</source>
            <translation>Delete</translation>
        </message>
        <message>
            <source>任务列表</source>
            <translation>Task list</translation>
        </message>
        <message>
            <source>登录桌面时自动启动 TavroHelper</source>
            <translation>Start TavroHelper when you log in</translation>
        </message>
        <message>
            <source>撤销</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>删除这条提醒？
%1</source>
            <translation>Delete this reminder?
%1</translation>
        </message>
        <message>
            <source>重复提醒…</source>
            <translation>Repeat…</translation>
        </message>
        <message>
            <source>这条提醒的重复规则只能用 tavro 修改：%1</source>
            <translation>This reminder repeats by a rule only tavro can change: %1</translation>
        </message>
    </context>
    <context>
        <name>CDlgClose</name>
        <message>
            <source>关闭</source>
            <translation>Close</translation>
        </message>
        <message>
            <source>关闭 TavroHelper</source>
            <translation>Close TavroHelper</translation>
        </message>
        <message>
            <source>秒表</source>
            <translation>Stopwatch</translation>
        </message>
        <message>
            <source>打开秒表 lapsa</source>
            <translation>Open the lapsa stopwatch</translation>
        </message>
        <message>
            <source>新建提醒</source>
            <translation>New reminder</translation>
        </message>
        <message>
            <source>新建一条提醒</source>
            <translation>Add a reminder</translation>
        </message>
        <message>
            <source>任务列表</source>
            <translation>Task list</translation>
        </message>
        <message>
            <source>查看和编辑所有提醒</source>
            <translation>See and change every reminder</translation>
        </message>
    </context>
    <context>
        <name>CDlgMain</name>
        <message>
            <source>搜索</source>
            <translation>Search</translation>
        </message>
        <message>
            <source>打开网址，或用所选网站搜索</source>
            <translation>Open the address, or search on the selected site</translation>
        </message>
        <message>
            <source>百度</source>
            <translation>Baidu</translation>
        </message>
        <message>
            <source>用百度搜索</source>
            <translation>Search with Baidu</translation>
        </message>
        <message>
            <source>打开 hao123 网址导航</source>
            <translation>Open the hao123 web directory</translation>
        </message>
        <message>
            <source>淘宝</source>
            <translation>Taobao</translation>
        </message>
        <message>
            <source>在淘宝搜索</source>
            <translation>Search on Taobao</translation>
        </message>
        <message>
            <source>网址或搜索内容</source>
            <translation>Address or search words</translation>
        </message>
        <message>
            <source>输入网址或要搜索的内容，按回车打开</source>
            <translation>Type an address or words to search for, then press Enter</translation>
        </message>
        <message>
            <source>文字太长，无法打开</source>
            <translation>The text is too long to open</translation>
        </message>
    </context>
    <context>
        <name>CDlgNotice</name>
        <message>
            <source>完成任务</source>
            <translation>Done</translation>
        </message>
        <message>
            <source>继续执行</source>
            <translation>Continue</translation>
        </message>
        <message>
            <source>提交</source>
            <translation>Submit</translation>
        </message>
        <message>
            <source>开始提醒时间</source>
            <translation>Start time</translation>
        </message>
        <message>
            <source>提醒频率</source>
            <translation>Repeat</translation>
        </message>
        <message>
            <source>结束这条提醒</source>
            <translation>End this reminder</translation>
        </message>
        <message>
            <source>按所选频率或所选时间再次提醒</source>
            <translation>Remind again after the chosen interval, or at the chosen time</translation>
        </message>
        <message>
            <source>保存这条新提醒</source>
            <translation>Save this new reminder</translation>
        </message>
        <message>
            <source>提醒内容</source>
            <translation>Reminder text</translation>
        </message>
        <message>
            <source>要提醒的事情</source>
            <translation>What to be reminded of</translation>
        </message>
        <message>
            <source>开始提醒日期</source>
            <translation>Start date</translation>
        </message>
        <message>
            <source>第一次提醒的日期</source>
            <translation>The date of the first reminder</translation>
        </message>
        <message>
            <source>第一次提醒的时刻</source>
            <translation>The time of the first reminder</translation>
        </message>
        <message>
            <source>每隔多久再提醒一次</source>
            <translation>How often to remind again</translation>
        </message>
        <message>
            <source>数据为空</source>
            <translation>The reminder text is empty.</translation>
        </message>
        <message>
            <source>提醒保存失败</source>
            <translation>The reminder could not be saved.</translation>
        </message>
        <message>
            <source>这条提醒已在别处更改，这次的更改未保存</source>
            <translation>This reminder was changed elsewhere in the meantime; this change was not saved.</translation>
        </message>
    </context>
    <context>
        <name>CalendarActions</name>
        <message>
            <source>导出提醒…</source>
            <translation>Export reminders…</translation>
        </message>
        <message>
            <source>导入提醒…</source>
            <translation>Import reminders…</translation>
        </message>
        <message>
            <source>导出提醒</source>
            <translation>Export reminders</translation>
        </message>
        <message>
            <source>导入提醒</source>
            <translation>Import reminders</translation>
        </message>
        <message>
            <source>导出失败：%1</source>
            <translation>Export failed: %1</translation>
        </message>
        <message>
            <source>导入失败，没有导入任何提醒：%1</source>
            <translation>Import failed; nothing was imported: %1</translation>
        </message>
        <message numerus="yes">
            <source>已导出 %n 条提醒到 %1。</source>
            <translation>
                <numerusform>Exported %n reminder to %1.</numerusform>
                <numerusform>Exported %n reminders to %1.</numerusform>
            </translation>
        </message>
        <message>
            <source>已取消</source>
            <translation>cancelled</translation>
        </message>
        <message>
            <source>没有标题</source>
            <translation>without a summary</translation>
        </message>
        <message>
            <source>时间超出 1901 至 2038 年</source>
            <translation>outside the years 1901 to 2038</translation>
        </message>
        <message>
            <source>%1 项%2</source>
            <translation>%1 %2</translation>
        </message>
        <message numerus="yes">
            <source>跳过 %n 项：%1。</source>
            <translation>
                <numerusform>Skipped %n item: %1.</numerusform>
                <numerusform>Skipped %n items: %1.</numerusform>
            </translation>
        </message>
        <message>
            <source>，</source>
            <translation>, </translation>
        </message>
        <message numerus="yes">
            <source>已导入 %n 条提醒：新增 %1 条，更新 %2 条，未变 %3 条。</source>
            <translation>
                <numerusform>Imported %n reminder: %1 added, %2 updated, %3 unchanged.</numerusform>
                <numerusform>Imported %n reminders: %1 added, %2 updated, %3 unchanged.</numerusform>
            </translation>
        </message>
        <message>
            <source>其中 %1 条会弹出提醒，%2 条只列出，%3 条已完成。</source>
            <translation>%1 will pop up, %2 are listed only, %3 are finished.</translation>
        </message>
        <message numerus="yes">
            <source>%n 条提醒的文字含有无法写入的字符，已换成 U+FFFD。</source>
            <translation>
                <numerusform>The text of %n reminder has characters that cannot be written; they were written as U+FFFD.</numerusform>
                <numerusform>The texts of %n reminders have characters that cannot be written; they were written as U+FFFD.</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>DuePopup</name>
        <message>
            <source>到期提醒</source>
            <translation>Reminder due</translation>
        </message>
    </context>
    <context>
        <name>HelperTray</name>
        <message>
            <source>显示</source>
            <translation>Show</translation>
        </message>
        <message>
            <source>新建提醒</source>
            <translation>New reminder</translation>
        </message>
        <message>
            <source>任务列表</source>
            <translation>Task list</translation>
        </message>
        <message>
            <source>秒表</source>
            <translation>Stopwatch</translation>
        </message>
        <message>
            <source>开机启动</source>
            <translation>Start at login</translation>
        </message>
        <message>
            <source>退出</source>
            <translation>Quit</translation>
        </message>
        <message>
            <source>设置…</source>
            <translation>Settings…</translation>
        </message>
        <message>
            <source>新建重复提醒…</source>
            <translation>New repeating reminder…</translation>
        </message>
        <message>
            <source>立即同步</source>
            <translation>Sync now</translation>
        </message>
        <message>
            <source>同步设置…</source>
            <translation>Sync settings…</translation>
        </message>
        <message>
            <source>快速添加…</source>
            <translation>Quick add…</translation>
        </message>
        <message>
            <source>关于</source>
            <translation>About</translation>
        </message>
    </context>
    <context>
        <name>Interval</name>
        <message>
            <source>5分钟</source>
            <translation>5 minutes</translation>
        </message>
        <message>
            <source>10分钟</source>
            <translation>10 minutes</translation>
        </message>
        <message>
            <source>15分钟</source>
            <translation>15 minutes</translation>
        </message>
        <message>
            <source>20分钟</source>
            <translation>20 minutes</translation>
        </message>
        <message>
            <source>30分钟</source>
            <translation>30 minutes</translation>
        </message>
        <message>
            <source>60分钟</source>
            <translation>60 minutes</translation>
        </message>
        <message>
            <source>不提醒</source>
            <translation>No reminder</translation>
        </message>
    </context>
    <context>
        <name>ReminderNotification</name>
        <message>
            <source>显示提醒</source>
            <translation>Show reminder</translation>
        </message>
        <message>
            <source>完成任务</source>
            <translation>Done</translation>
        </message>
        <message>
            <source>提醒：%1 到期</source>
            <translation>Reminder: due %1</translation>
        </message>
        <message>
            <source>提醒：%1 到期，%2</source>
            <translation>Reminder: due %1, %2</translation>
        </message>
        <message numerus="yes">
            <source>%n 分钟前</source>
            <translation>
                <numerusform>%n minute ago</numerusform>
                <numerusform>%n minutes ago</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n 小时前</source>
            <translation>
                <numerusform>%n hour ago</numerusform>
                <numerusform>%n hours ago</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%n 天前</source>
            <translation>
                <numerusform>%n day ago</numerusform>
                <numerusform>%n days ago</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>弹窗排在另一条提醒之后，共 %n 条在等</source>
            <translation>
                <numerusform>Its pop-up waits behind another reminder; %n waiting</numerusform>
                <numerusform>Its pop-up waits behind another reminder; %n waiting</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>弹窗等提醒窗口关闭后出现，共 %n 条在等</source>
            <translation>
                <numerusform>Its pop-up comes once the reminder window is closed; %n waiting</numerusform>
                <numerusform>Its pop-up comes once the reminder window is closed; %n waiting</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>Repeat</name>
        <message>
            <source>每天</source>
            <translation>Every day</translation>
        </message>
        <message>
            <source>工作日</source>
            <translation>Weekdays</translation>
        </message>
        <message>
            <source>每周</source>
            <translation>Every week</translation>
        </message>
        <message>
            <source>每月</source>
            <translation>Every month</translation>
        </message>
        <message>
            <source>每年</source>
            <translation>Every year</translation>
        </message>
        <message>
            <source>一</source>
            <translation>Mon</translation>
        </message>
        <message>
            <source>二</source>
            <translation>Tue</translation>
        </message>
        <message>
            <source>三</source>
            <translation>Wed</translation>
        </message>
        <message>
            <source>四</source>
            <translation>Thu</translation>
        </message>
        <message>
            <source>五</source>
            <translation>Fri</translation>
        </message>
        <message>
            <source>六</source>
            <translation>Sat</translation>
        </message>
        <message>
            <source>日</source>
            <translation>Sun</translation>
        </message>
        <message>
            <source>、</source>
            <translation>, </translation>
        </message>
        <message>
            <source>永不</source>
            <translation>Never</translation>
        </message>
        <message>
            <source>到某天为止</source>
            <translation>On a date</translation>
        </message>
        <message>
            <source>重复几次后</source>
            <translation>After a number of times</translation>
        </message>
        <message>
            <source>每 %1 天</source>
            <translation>Every %1 days</translation>
        </message>
        <message>
            <source>每 %1 周的工作日</source>
            <translation>Weekdays every %1 weeks</translation>
        </message>
        <message>
            <source>每 %1 周</source>
            <translation>Every %1 weeks</translation>
        </message>
        <message>
            <source>每 %1 个月</source>
            <translation>Every %1 months</translation>
        </message>
        <message>
            <source>每 %1 年</source>
            <translation>Every %1 years</translation>
        </message>
        <message>
            <source>，到 %1 为止</source>
            <translation>, until %1</translation>
        </message>
        <message>
            <source>，共 %1 次</source>
            <translation>, %1 times</translation>
        </message>
    </context>
    <context>
        <name>RepeatWindow</name>
        <message>
            <source>重复提醒</source>
            <translation>Repeating reminder</translation>
        </message>
        <message>
            <source>新建重复提醒</source>
            <translation>New repeating reminder</translation>
        </message>
        <message>
            <source>提醒内容</source>
            <translation>Reminder</translation>
        </message>
        <message>
            <source>重复</source>
            <translation>Repeat</translation>
        </message>
        <message>
            <source>星期</source>
            <translation>Days</translation>
        </message>
        <message>
            <source>开始日期</source>
            <translation>Start date</translation>
        </message>
        <message>
            <source>时间</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>提醒频率</source>
            <translation>Remind every</translation>
        </message>
        <message>
            <source>数据为空</source>
            <translation>The text is empty</translation>
        </message>
        <message>
            <source>每周重复时至少选一天</source>
            <translation>Choose at least one day for a weekly repeat</translation>
        </message>
        <message>
            <source>这个重复不会再到来</source>
            <translation>This repeat will not come again</translation>
        </message>
        <message>
            <source>提醒保存失败：%1</source>
            <translation>The reminder could not be saved: %1</translation>
        </message>
        <message>
            <source>天</source>
            <translation>day(s)</translation>
        </message>
        <message>
            <source>周</source>
            <translation>week(s)</translation>
        </message>
        <message>
            <source>个月</source>
            <translation>month(s)</translation>
        </message>
        <message>
            <source>年</source>
            <translation>year(s)</translation>
        </message>
        <message>
            <source>每 </source>
            <translation>every </translation>
        </message>
        <message>
            <source>间隔</source>
            <translation>Interval</translation>
        </message>
        <message>
            <source> 次</source>
            <translation> times</translation>
        </message>
        <message>
            <source>结束</source>
            <translation>Ends</translation>
        </message>
        <message>
            <source>结束日期</source>
            <translation>End date</translation>
        </message>
        <message>
            <source>最后一次可以在这一天</source>
            <translation>The last time may fall on this day</translation>
        </message>
        <message>
            <source>重复次数</source>
            <translation>Number of times</translation>
        </message>
        <message>
            <source>一共来几次，第一次也算在内</source>
            <translation>How many times it comes, the first included</translation>
        </message>
        <message>
            <source>结束日期在开始日期之前</source>
            <translation>The end date is before the start date</translation>
        </message>
        <message>
            <source>星期%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>保存这条重复提醒</source>
            <translation>Store this repeating reminder</translation>
        </message>
        <message>
            <source>不保存，关闭</source>
            <translation>Close without storing</translation>
        </message>
    </context>
    <context>
        <name>SettingsWindow</name>
        <message>
            <source>设置</source>
            <translation>Settings</translation>
        </message>
        <message>
            <source>提醒</source>
            <translation>Reminders</translation>
        </message>
        <message>
            <source>到期时响铃</source>
            <translation>Ring when a reminder is due</translation>
        </message>
        <message>
            <source>通知服务不放提示音时，由 TavroHelper 自己响铃，直到提醒得到答复，最多一分钟</source>
            <translation>Where the notification server plays no sound, TavroHelper rings itself until the reminder is answered, for a minute at most</translation>
        </message>
        <message>
            <source>稍后提醒</source>
            <translation>Remind me later</translation>
        </message>
        <message>
            <source>到期提醒的通知上提供的选项</source>
            <translation>The choices the notification of a due reminder offers</translation>
        </message>
        <message>
            <source>托盘新建提醒的频率</source>
            <translation>Interval of reminders from the tray</translation>
        </message>
        <message>
            <source>从托盘菜单新建提醒时预先选好的提醒频率</source>
            <translation>The interval preselected in a new reminder made from the tray menu</translation>
        </message>
        <message>
            <source>开机启动</source>
            <translation>Start at login</translation>
        </message>
        <message>
            <source>登录桌面时自动启动 TavroHelper</source>
            <translation>Start TavroHelper when you log in</translation>
        </message>
        <message>
            <source>设置保存失败：%1</source>
            <translation>The settings could not be saved: %1</translation>
        </message>
        <message>
            <source>铃声</source>
            <translation>Sound</translation>
        </message>
        <message>
            <source>到期时响的声音：声音主题里的一种，或自己的声音文件</source>
            <translation>What rings when a reminder is due: a sound of the sound theme, or a sound file of your own</translation>
        </message>
        <message>
            <source>自选文件…</source>
            <translation>Choose a file…</translation>
        </message>
        <message>
            <source>试听</source>
            <translation>Try</translation>
        </message>
        <message>
            <source>把选中的铃声放一遍</source>
            <translation>Play the chosen sound once</translation>
        </message>
        <message>
            <source>快速添加</source>
            <translation>Quick add</translation>
        </message>
        <message>
            <source>不用快捷键</source>
            <translation>No shortcut</translation>
        </message>
        <message>
            <source>快捷键</source>
            <translation>Shortcut</translation>
        </message>
        <message>
            <source>快速添加的快捷键</source>
            <translation>Quick add shortcut</translation>
        </message>
        <message>
            <source>在任何程序里按下这组键，打开快速添加</source>
            <translation>Press these keys in any program to open the quick add</translation>
        </message>
        <message>
            <source>快速添加只从托盘菜单打开</source>
            <translation>The quick add opens from the tray menu only</translation>
        </message>
        <message>
            <source>没有快捷键：快速添加从托盘菜单打开。</source>
            <translation>No shortcut: the quick add opens from the tray menu.</translation>
        </message>
        <message>
            <source>按“确定”后，%1 在任何程序里都能打开快速添加。</source>
            <translation>Once you press OK, %1 opens the quick add in any program.</translation>
        </message>
        <message>
            <source>在任何程序里按 %1 打开快速添加。</source>
            <translation>Press %1 in any program to open the quick add.</translation>
        </message>
        <message>
            <source>%1 已被其他程序占用，没有启用；请换一组键。</source>
            <translation>%1 is held by another program and is not in use; please choose other keys.</translation>
        </message>
        <message>
            <source>%1 不能用作全局快捷键：请用 Ctrl、Alt 或 Super 加一个键。</source>
            <translation>%1 cannot be a shortcut for every program: use Ctrl, Alt or Super with a key.</translation>
        </message>
        <message>
            <source>选择铃声文件</source>
            <translation>Choose a sound file</translation>
        </message>
        <message>
            <source>声音文件 (*.oga *.ogg *.wav)</source>
            <translation>Sound files (*.oga *.ogg *.wav)</translation>
        </message>
        <message>
            <source>文件：%1</source>
            <translation>File: %1</translation>
        </message>
        <message>
            <source>这个铃声放不出来：没有声音设备、声音库或这个声音文件。</source>
            <translation>This sound cannot be played: there is no sound device, no sound library or no such sound file.</translation>
        </message>
        <message>
            <source>这个桌面不让程序自己占用全局快捷键：请在桌面的键盘设置里把命令 %1 设为自定义快捷键。</source>
            <translation>This desktop lets no program hold a shortcut of its own: make the command %1 a custom shortcut in the desktop&apos;s keyboard settings.</translation>
        </message>
        <message>
            <source>保存这些设置</source>
            <translation>Keep these settings</translation>
        </message>
        <message>
            <source>不保存，关闭</source>
            <translation>Close without keeping them</translation>
        </message>
    </context>
    <context>
        <name>Snooze</name>
        <message>
            <source>5 分钟后</source>
            <translation>In 5 minutes</translation>
        </message>
        <message>
            <source>10 分钟后</source>
            <translation>In 10 minutes</translation>
        </message>
        <message>
            <source>30 分钟后</source>
            <translation>In 30 minutes</translation>
        </message>
        <message>
            <source>1 小时后</source>
            <translation>In 1 hour</translation>
        </message>
        <message>
            <source>明天 9:00</source>
            <translation>Tomorrow 9:00</translation>
        </message>
    </context>
    <context>
        <name>TaskColumn</name>
        <message>
            <source>添加提醒时间</source>
            <translation>Added</translation>
        </message>
        <message>
            <source>下次提醒时间</source>
            <translation>Next reminder</translation>
        </message>
        <message>
            <source>提醒时间间隔</source>
            <translation>Interval (s)</translation>
        </message>
        <message>
            <source>提醒内容</source>
            <translation>Reminder</translation>
        </message>
        <message>
            <source>重复：%1</source>
            <translation>Repeats: %1</translation>
        </message>
        <message>
            <source>已过时间，不提醒：不会再弹出</source>
            <translation>Its time has passed and it has no reminder: it will not pop up</translation>
        </message>
    </context>
    <context>
        <name>lapsa</name>
        <message>
            <source>重置</source>
            <translation>Reset</translation>
        </message>
        <message>
            <source>结束这一圈，记入 time.txt，从零开始下一圈</source>
            <translation>End this lap, log it to time.txt and start the next from zero</translation>
        </message>
        <message>
            <source>关于 lapsa(&amp;A)...</source>
            <translation>&amp;About lapsa...</translation>
        </message>
        <message>
            <source>关于 lapsa</source>
            <translation>About lapsa</translation>
        </message>
        <message>
            <source>lapsa 1.0 版</source>
            <translation>lapsa version 1.0</translation>
        </message>
        <message>
            <source>每按一次重置，上一圈记入 time.txt</source>
            <translation>Each Reset logs the lap to time.txt</translation>
        </message>
        <message>
            <source>确定</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>关闭这个窗口</source>
            <translation>Close this window</translation>
        </message>
        <message>
            <source>秒表：每次重置结束当前这一圈，并把它记入工作目录中的 time.txt。</source>
            <translation>Stopwatch: each reset ends the current lap and logs it to time.txt in the working folder.</translation>
        </message>
        <message>
            <source>这一圈的用时</source>
            <translation>Time of this lap</translation>
        </message>
    </context>
    <context>
        <name>HelperSync</name>
        <message>
            <source>无法载入同步模块：%1</source>
            <translation>Cannot load the sync module: %1</translation>
        </message>
        <message>
            <source>同步一直没有成功：%1</source>
            <translation>Syncing keeps failing: %1</translation>
        </message>
        <message>
            <source>正在同步…</source>
            <translation>Syncing…</translation>
        </message>
        <message>
            <source>同步失败：%1</source>
            <translation>Sync failed: %1</translation>
        </message>
        <message>
            <source>上次同步：%1</source>
            <translation>Last synced: %1</translation>
        </message>
        <message>
            <source>尚未同步</source>
            <translation>Not synced yet</translation>
        </message>
        <message>
            <source>连接成功；保存时将创建日历“%1”。</source>
            <translation>Connected; the calendar “%1” will be created when you save.</translation>
        </message>
        <message>
            <source>连接成功：日历“%1”。</source>
            <translation>Connected: calendar “%1”.</translation>
        </message>
        <message>
            <source>请在“日历”中填写其中一个的名称。</source>
            <translation> Type the name of one of them under “Calendar”.</translation>
        </message>
        <message>
            <source>请在“服务器地址”中填写那个日历本身的地址，“日历”留空。</source>
            <translation> Type that calendar’s own address as the server address and leave “Calendar” empty.</translation>
        </message>
        <message>
            <source>连接失败：%1。</source>
            <translation>Connection failed: %1.</translation>
        </message>
        <message>
            <source>无法保存：%1。</source>
            <translation>Cannot save: %1.</translation>
        </message>
        <message>
            <source>如果这是服务器自己的证书，请核对上面的指纹，勾选“信任这个证书”后再试。</source>
            <translation> If it is the server’s own certificate, check the fingerprint above, tick “Trust this certificate” and try again.</translation>
        </message>
    </context>
    <context>
        <name>SyncAccountDialog</name>
        <message>
            <source>同步设置</source>
            <translation>Sync settings</translation>
        </message>
        <message>
            <source>服务器地址</source>
            <translation>Server address</translation>
        </message>
        <message>
            <source>CalDAV 服务器的地址，例如 https://dav.example.org/</source>
            <translation>The CalDAV server’s address, for example https://dav.example.org/</translation>
        </message>
        <message>
            <source>用户名</source>
            <translation>User name</translation>
        </message>
        <message>
            <source>在服务器上的用户名</source>
            <translation>Your user name on the server</translation>
        </message>
        <message>
            <source>密码</source>
            <translation>Password</translation>
        </message>
        <message>
            <source>密码保存在桌面的密钥环中</source>
            <translation>The password is kept in the desktop’s keyring</translation>
        </message>
        <message>
            <source>日历</source>
            <translation>Calendar</translation>
        </message>
        <message>
            <source>存放提醒的日历；留空时自动选择</source>
            <translation>The calendar that holds the reminders; leave empty to choose automatically</translation>
        </message>
        <message>
            <source>留空时自动选择</source>
            <translation>Leave empty to choose automatically</translation>
        </message>
        <message>
            <source>服务器地址：</source>
            <translation>Server address:</translation>
        </message>
        <message>
            <source>用户名：</source>
            <translation>User name:</translation>
        </message>
        <message>
            <source>密码：</source>
            <translation>Password:</translation>
        </message>
        <message>
            <source>日历：</source>
            <translation>Calendar:</translation>
        </message>
        <message>
            <source>测试</source>
            <translation>Test</translation>
        </message>
        <message>
            <source>连接服务器，找到日历，不保存</source>
            <translation>Connect to the server and find the calendar, without saving</translation>
        </message>
        <message>
            <source>保存</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>保存账户并开始同步</source>
            <translation>Save the account and start syncing</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>关闭，不作更改</source>
            <translation>Close without changes</translation>
        </message>
        <message>
            <source>请填写服务器地址、用户名和密码。</source>
            <translation>Please fill in the server address, user name and password.</translation>
        </message>
        <message>
            <source>正在连接服务器…</source>
            <translation>Connecting to the server…</translation>
        </message>
        <message>
            <source>信任这个证书</source>
            <translation>Trust this certificate</translation>
        </message>
        <message>
            <source>只有核对过指纹、确认这是服务器自己的证书时才勾选；它将被记住，换了证书会再次询问</source>
            <translation>Tick only once you have checked the fingerprint and know it is the server’s own certificate; it is remembered, and another certificate is asked about again</translation>
        </message>
        <message>
            <source>证书指纹（SHA-256）：%1</source>
            <translation>Certificate fingerprint (SHA-256): %1</translation>
        </message>
        <message>
            <source>也提醒这些日历中的日程</source>
            <translation>Also remind me of the events in these calendars</translation>
        </message>
        <message>
            <source>这个日历中日程的提醒到时在这里弹出；在这里完成或推迟不会写回日历</source>
            <translation>The alarms of this calendar’s events pop up here; finishing or putting one off here is not written back to the calendar</translation>
        </message>
    </context>
    <context>
        <name>SyncText</name>
        <message>
            <source>同步已停止</source>
            <translation>the sync was stopped</translation>
        </message>
        <message>
            <source>服务器的回答超过 %1 MiB</source>
            <translation>the server&apos;s answer is larger than %1 MiB</translation>
        </message>
        <message>
            <source>%1 在 %2 秒内没有回答</source>
            <translation>%1 did not answer within %2 s</translation>
        </message>
        <message>
            <source>%1 在 %2 秒内没有答完</source>
            <translation>%1 did not finish its answer within %2 s</translation>
        </message>
        <message>
            <source>%1 的证书不受信任（SHA-256 %2）</source>
            <translation>the certificate of %1 is not trusted (SHA-256 %2)</translation>
        </message>
        <message>
            <source>无法连接 %1：%2</source>
            <translation>cannot reach %1: %2</translation>
        </message>
        <message>
            <source>%1 的回答被截断（只收到 %3 字节中的 %2）</source>
            <translation>the answer of %1 was cut short (%2 of %3 bytes)</translation>
        </message>
        <message>
            <source>%1 的端口 %2 使用 https：请改用 %3</source>
            <translation>port %2 of %1 speaks https: use %3</translation>
        </message>
        <message>
            <source>服务器拒绝了用户名或密码（401）</source>
            <translation>the server refused the user name or password (401)</translation>
        </message>
        <message>
            <source>服务器不允许这样做（403）</source>
            <translation>the server forbids it (403)</translation>
        </message>
        <message>
            <source>服务器上没有（404）</source>
            <translation>not found on the server (404)</translation>
        </message>
        <message>
            <source>服务器要求等一会儿（429）</source>
            <translation>the server asks to wait (429)</translation>
        </message>
        <message>
            <source>服务器回答了 %1</source>
            <translation>the server answered %1</translation>
        </message>
        <message>
            <source>%1：%2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>查看 %1</source>
            <translation>looking at %1</translation>
        </message>
        <message>
            <source>%1 没有给出当前用户（current-user-principal）</source>
            <translation>%1 names no current-user-principal</translation>
        </message>
        <message>
            <source>%1 上没有 CalDAV 服务器：请给出 CalDAV 服务器本身的地址，例如 %2</source>
            <translation>there is no CalDAV server at %1: give the address of the CalDAV server itself, such as %2</translation>
        </message>
        <message>
            <source>服务器没有给出这个用户的日历主目录（calendar-home-set，于 %1）：这是 CalDAV 服务器的地址吗？</source>
            <translation>the server names no calendar home for this user (calendar-home-set, at %1): is this the address of a CalDAV server?</translation>
        </message>
        <message>
            <source>、</source>
            <translation>, </translation>
        </message>
        <message>
            <source>有几个日历可以存放待办事项（%1）</source>
            <translation>several calendars hold to-dos (%1)</translation>
        </message>
        <message>
            <source>有几个日历都叫“%1”（%2）</source>
            <translation>several calendars are named &quot;%1&quot; (%2)</translation>
        </message>
        <message>
            <source>地址 %1 是日历“%2”本身，不是“%3”</source>
            <translation>the address %1 is the calendar &quot;%2&quot; itself, not &quot;%3&quot;</translation>
        </message>
        <message>
            <source>创建日历“%1”</source>
            <translation>creating the calendar &quot;%1&quot;</translation>
        </message>
        <message>
            <source>服务器的回答不是 WebDAV 多状态回答</source>
            <translation>the server&apos;s answer is not a WebDAV multistatus</translation>
        </message>
        <message>
            <source>服务器发来的 XML 有误（第 %1 行：%2）</source>
            <translation>malformed XML from the server (line %1: %2)</translation>
        </message>
        <message>
            <source>服务器发来的属性超过 %1 MiB</source>
            <translation>the server sent a property of more than %1 MiB</translation>
        </message>
        <message>
            <source>服务器重定向到另一台主机（%1）</source>
            <translation>the server redirects to another host (%1)</translation>
        </message>
        <message>
            <source>服务器从 https 重定向到 http（%1）</source>
            <translation>the server redirects from https to http (%1)</translation>
        </message>
        <message>
            <source>服务器的重定向兜圈子</source>
            <translation>the server redirects in a loop</translation>
        </message>
        <message>
            <source>服务器重定向到一个无法使用的地址</source>
            <translation>the server redirects to an unusable address</translation>
        </message>
        <message>
            <source>服务器指向另一台主机或另一个端口上的 %1；密码只发往 %2</source>
            <translation>the server points to %1, on another host or port; the password goes only to %2</translation>
        </message>
        <message>
            <source>“%1”不是 http 或 https 地址</source>
            <translation>&quot;%1&quot; is not an http or https address</translation>
        </message>
        <message>
            <source>“%1”中没有主机名</source>
            <translation>&quot;%1&quot; names no host</translation>
        </message>
        <message>
            <source>明文 http 只用于本机；请使用 https://%1</source>
            <translation>plain http is used only on this machine; use https://%1</translation>
        </message>
        <message>
            <source>没有给出服务器地址</source>
            <translation>no server address given</translation>
        </message>
        <message>
            <source>“%1”不是服务器地址：前面缺少 https://（本机也可用 http://）</source>
            <translation>&quot;%1&quot; is not a server address: it lacks https:// in front (or http:// for this machine)</translation>
        </message>
        <message>
            <source>地址中含有密码：请给出不含密码的地址（%1），密码另行输入；地址会被保存和显示，密码不会</source>
            <translation>the address holds a password: give it without (%1) and the password apart; an address is stored and shown, a password never is</translation>
        </message>
        <message>
            <source>没有桌面密钥服务：没有会话总线（未设置 DBUS_SESSION_BUS_ADDRESS）；请改用 --password-command</source>
            <translation>no desktop secret service: there is no session bus (DBUS_SESSION_BUS_ADDRESS is unset); use --password-command instead</translation>
        </message>
        <message>
            <source>桌面密钥服务出错：%1</source>
            <translation>the desktop secret service failed: %1</translation>
        </message>
        <message>
            <source>桌面密钥服务需要一个应用程序</source>
            <translation>the desktop secret service needs an application</translation>
        </message>
        <message>
            <source>桌面密钥服务没有回答</source>
            <translation>the desktop secret service did not answer</translation>
        </message>
        <message>
            <source>密码命令中有未闭合的引号</source>
            <translation>the password command has an unclosed quote</translation>
        </message>
        <message>
            <source>密码命令是空的</source>
            <translation>the password command is empty</translation>
        </message>
        <message>
            <source>无法启动密码命令 %1：%2</source>
            <translation>the password command %1 cannot be started: %2</translation>
        </message>
        <message>
            <source>密码命令 %1 被停止了</source>
            <translation>the password command %1 was stopped</translation>
        </message>
        <message>
            <source>密码命令 %1 在 %2 秒内没有结束</source>
            <translation>the password command %1 did not finish within %2 s</translation>
        </message>
        <message>
            <source>密码命令 %1 失败（退出状态 %2）</source>
            <translation>the password command %1 failed (exit status %2)</translation>
        </message>
        <message>
            <source>密码命令 %1 没有输出密码</source>
            <translation>the password command %1 printed no password</translation>
        </message>
        <message>
            <source>账户的密码来源“%1”无法识别</source>
            <translation>the account&apos;s password source &quot;%1&quot; is unknown</translation>
        </message>
        <message>
            <source>“%1”不是证书的 SHA-256 指纹：应为 64 个十六进制数字（冒号可有可无）</source>
            <translation>&quot;%1&quot; is not a certificate&apos;s SHA-256 fingerprint: that is 64 hex digits (with or without colons)</translation>
        </message>
        <message>
            <source>地址中的用户名“%1”与给出的用户名“%2”不同</source>
            <translation>the address names the user &quot;%1&quot;, not &quot;%2&quot; as given</translation>
        </message>
        <message>
            <source>没有给出用户名</source>
            <translation>no user name given</translation>
        </message>
        <message>
            <source>这个存储已有账户（%1，于 %2）：请先用 tavro account remove 删除它</source>
            <translation>this store already has an account (%1 at %2): remove it first with tavro account remove</translation>
        </message>
        <message>
            <source>这个存储正在同步：请稍后再试</source>
            <translation>a sync of this store is running: try again in a moment</translation>
        </message>
        <message>
            <source>这个存储没有账户</source>
            <translation>this store has no account</translation>
        </message>
        <message>
            <source>这个存储的另一次同步正在进行</source>
            <translation>another sync of this store is running</translation>
        </message>
        <message>
            <source>这个存储没有账户：请用 tavro account add 添加</source>
            <translation>this store has no account: add one with tavro account add</translation>
        </message>
        <message>
            <source>“%1”</source>
            <translation>&quot;%1&quot;</translation>
        </message>
        <message>
            <source>%1 的日历无法读取（第 %2 行：%3）</source>
            <translation>the calendar at %1 cannot be read (line %2: %3)</translation>
        </message>
        <message>
            <source>取回 %1</source>
            <translation>fetching %1</translation>
        </message>
        <message>
            <source>没有订阅“%1”</source>
            <translation>no subscription &quot;%1&quot;</translation>
        </message>
        <message>
            <source>没有关注日历“%1”</source>
            <translation>no followed calendar &quot;%1&quot;</translation>
        </message>
        <message>
            <source>订阅地址中不能有用户名：发布的日历不需要登录</source>
            <translation>a subscription&apos;s address takes no user name: a published calendar needs no login</translation>
        </message>
        <message>
            <source>已经订阅了“%1”（%2）</source>
            <translation>already subscribed to &quot;%1&quot; (%2)</translation>
        </message>
        <message>
            <source>账户中没有日历“%1”（有：%2）</source>
            <translation>the account has no calendar &quot;%1&quot; (it has %2)</translation>
        </message>
        <message>
            <source>日历“%1”不存放日程</source>
            <translation>the calendar &quot;%1&quot; holds no events</translation>
        </message>
        <message>
            <source>已经关注了日历“%1”</source>
            <translation>already following the calendar &quot;%1&quot;</translation>
        </message>
        <message>
            <source>询问服务器有哪些更改</source>
            <translation>asking the server what changed</translation>
        </message>
        <message>
            <source>列出日历</source>
            <translation>listing the calendar</translation>
        </message>
        <message>
            <source>下载日历</source>
            <translation>downloading the calendar</translation>
        </message>
        <message>
            <source>下载更改过的任务</source>
            <translation>downloading changed tasks</translation>
        </message>
        <message>
            <source>日历的 %2 个任务中有 %1 个已从服务器上消失；这里没有删除任何任务：运行 tavro sync --confirm-deletes 在这里也删除它们</source>
            <translation>%1 of the calendar&apos;s %2 tasks are gone from the server; nothing was deleted here: run tavro sync --confirm-deletes to delete them here too</translation>
        </message>
        <message>
            <source>日历的 %2 个任务中有 %1 个已从服务器上消失（服务器说它们被删除了）；这里没有删除任何任务：运行 tavro sync --confirm-deletes 在这里也删除它们</source>
            <translation>%1 of the calendar&apos;s %2 tasks are gone from the server (it says they were deleted); nothing was deleted here: run tavro sync --confirm-deletes to delete them here too</translation>
        </message>
        <message>
            <source>检查 %1 的上传</source>
            <translation>checking the upload of %1</translation>
        </message>
        <message>
            <source>上传 %1</source>
            <translation>uploading %1</translation>
        </message>
        <message>
            <source>服务器一再拒绝 %1 的更改（412）</source>
            <translation>the server kept refusing the change of %1 (412)</translation>
        </message>
        <message>
            <source>删除 %1</source>
            <translation>deleting %1</translation>
        </message>
        <message>
            <source>读取日历</source>
            <translation>reading the calendar</translation>
        </message>
        <message>
            <source>服务器没有描述日历 %1</source>
            <translation>the server did not describe the calendar %1</translation>
        </message>
        <message>
            <source>上传 %1 项更改</source>
            <translation>uploading %1 changes</translation>
        </message>
        <message>
            <source>未发送：%1</source>
            <translation>not sent: %1</translation>
        </message>
        <message>
            <source>服务器拒绝了 %1，却没有这个对象</source>
            <translation>the server refused %1 but has no such object</translation>
        </message>
        <message>
            <source>%1：服务器的 ETag 是弱的；这个任务比较过后，更改不带条件地发送了</source>
            <translation>%1: the server&apos;s ETags are weak; the task was compared and its change sent without a condition</translation>
        </message>
        <message>
            <source>第一次同步：下载日历</source>
            <translation>first sync: downloading the calendar</translation>
        </message>
        <message>
            <source>服务器不再认得我们的同步令牌：比较整个日历</source>
            <translation>the server no longer knows our sync token: comparing the whole calendar</translation>
        </message>
        <message>
            <source>下载 %1 项更改</source>
            <translation>downloading %1 changes</translation>
        </message>
        <message>
            <source>收到 %1 个任务</source>
            <translation>received %1 tasks</translation>
        </message>
        <message>
            <source>%1：服务器列出它时给了状态 %2；保持原样</source>
            <translation>%1: the server listed it with status %2; left as it is</translation>
        </message>
        <message>
            <source>服务器在日历之外列出了 %1 个对象，例如 %2：这里没有删除任何任务</source>
            <translation>%1 objects listed outside the calendar, such as %2: nothing was deleted here</translation>
        </message>
        <message>
            <source>%1：服务器发来了 XML 容纳不了的控制字符；没有动它</source>
            <translation>%1: the server sent a control character XML cannot carry; left alone</translation>
        </message>
        <message>
            <source>%1：超过 %2 MiB；没有动它</source>
            <translation>%1: larger than %2 MiB, left alone</translation>
        </message>
        <message>
            <source>%1：服务器没有发来它；下次再要</source>
            <translation>%1: the server did not send it; asked again next time</translation>
        </message>
        <message>
            <source>%1：不在日历之内</source>
            <translation>%1: outside the calendar</translation>
        </message>
        <message>
            <source>%1：UID 为 %2 的第二个对象</source>
            <translation>%1: a second object with UID %2</translation>
        </message>
        <message>
            <source>%1：跳过的任务（%2）</source>
            <translation>%1: a task %2</translation>
        </message>
        <message>
            <source>任务 %1：服务器上的%2取代了这里的</source>
            <translation>task %1: the server&apos;s %2 replaced the one here</translation>
        </message>
        <message>
            <source>提醒 %1“%2”：服务器上的%3取代了这里的</source>
            <translation>reminder %1 &quot;%2&quot;: the server&apos;s %3 replaced the one here</translation>
        </message>
        <message>
            <source>内容</source>
            <translation>text</translation>
        </message>
        <message>
            <source>提醒时间</source>
            <translation>due time</translation>
        </message>
        <message>
            <source>提醒间隔</source>
            <translation>interval</translation>
        </message>
        <message>
            <source>完成状态</source>
            <translation>finished</translation>
        </message>
        <message>
            <source>重复规则</source>
            <translation>repeat rule</translation>
        </message>
        <message>
            <source>日历对象被截断，或者不是 iCalendar</source>
            <translation>the calendar object is cut short or not iCalendar</translation>
        </message>
        <message>
            <source>第 %1 行：%2</source>
            <translation>line %1: %2</translation>
        </message>
        <message>
            <source>没有 UID 的 VTODO</source>
            <translation>a VTODO without UID</translation>
        </message>
        <message>
            <source>有两个 UID 的 VTODO</source>
            <translation>a VTODO with two UIDs</translation>
        </message>
        <message>
            <source>一个对象有两个 UID（%1、%2）</source>
            <translation>one object with two UIDs (%1, %2)</translation>
        </message>
    </context>
    <context>
        <name>AboutWindow</name>
        <message>
            <source>关于 TavroHelper</source>
            <translation>About TavroHelper</translation>
        </message>
        <message>
            <source>浮在桌面上的云朵：网页搜索、定时提醒和秒表。</source>
            <translation>A cloud that floats on the desktop: web search, reminders and a stopwatch.</translation>
        </message>
        <message>
            <source>云朵隐藏以后</source>
            <translation>When the cloud has hidden itself</translation>
        </message>
        <message>
            <source>说明书</source>
            <translation>Manual pages</translation>
        </message>
        <message>
            <source>man TavroHelper、man tavro、man lapsa</source>
            <translation>man TavroHelper, man tavro, man lapsa</translation>
        </message>
        <message>
            <source>man TavroHelper、man tavro、man lapsa（在 %1）</source>
            <translation>man TavroHelper, man tavro, man lapsa (in %1)</translation>
        </message>
        <message>
            <source>提醒和设置存放在</source>
            <translation>Where the reminders and settings are kept</translation>
        </message>
        <message>
            <source>提醒：%1
设置：%2</source>
            <translation>Reminders: %1
Settings: %2</translation>
        </message>
        <message>
            <source>关闭这个窗口</source>
            <translation>Close this window</translation>
        </message>
    </context>
    <context>
        <name>FirstStart</name>
        <message>
            <source>没人理会时，云朵过十秒会自己隐藏。要让它回来：
%1</source>
            <translation>Left alone, the cloud hides itself after ten seconds. To bring it back:
%1</translation>
        </message>
    </context>
    <context>
        <name>QuickAdd</name>
        <message>
            <source>今天 %1</source>
            <translation>Today %1</translation>
        </message>
        <message>
            <source>明天 %1</source>
            <translation>Tomorrow %1</translation>
        </message>
        <message>
            <source>后天 %1</source>
            <translation>The day after tomorrow %1</translation>
        </message>
        <message>
            <source>周%1</source>
            <translation>%1</translation>
        </message>
        <message>
            <source>标出的时间不存在，或不在可以提醒的范围内：请改一改</source>
            <translation>The marked time does not exist or is out of the range reminders can have: please change it</translation>
        </message>
        <message>
            <source>还没有提醒内容</source>
            <translation>No reminder text yet</translation>
        </message>
        <message>
            <source>没有写时间</source>
            <translation>No time given</translation>
        </message>
        <message>
            <source>重复：%1</source>
            <translation>Repeats: %1</translation>
        </message>
        <message>
            <source>不提醒：只列在任务列表里，不会弹出</source>
            <translation>No reminder: listed in the task list only, never pops up</translation>
        </message>
        <message>
            <source>这个时间已经过去，保存后立即提醒</source>
            <translation>This time has passed: it comes up as soon as it is stored</translation>
        </message>
        <message>
            <source>到时每%1提醒一次，直到答复</source>
            <translation>then every %1 until answered</translation>
        </message>
    </context>
    <context>
        <name>QuickAddWindow</name>
        <message>
            <source>快速添加</source>
            <translation>Quick add</translation>
        </message>
        <message>
            <source>明天 9:00 给妈妈打电话</source>
            <translation>tomorrow 9:00 call mum</translation>
        </message>
        <message>
            <source>将保存的提醒</source>
            <translation>Reminder to be stored</translation>
        </message>
        <message>
            <source>重复提醒现在无法保存（缺少日历模块）</source>
            <translation>Repeating reminders cannot be stored now (the calendar module is missing)</translation>
        </message>
        <message>
            <source>提醒保存失败：%1</source>
            <translation>The reminder could not be saved: %1</translation>
        </message>
        <message>
            <source>一行写下时间和内容，如“+10m 喝水”；回车保存，Esc 关闭</source>
            <translation>A time and a text in one line, such as &quot;+10m drink water&quot;; Enter stores it, Esc closes</translation>
        </message>
    </context>
    <context>
        <name>TaskListFilter</name>
        <message>
            <source>筛选：提醒内容或时间</source>
            <translation>Filter: text or time</translation>
        </message>
        <message>
            <source>筛选提醒</source>
            <translation>Filter reminders</translation>
        </message>
        <message>
            <source>只列出内容或下次提醒时间里有这些字的提醒；Esc 清除</source>
            <translation>Lists only the reminders whose text or next time holds these words; Esc clears</translation>
        </message>
        <message>
            <source>筛选</source>
            <translation>Filter</translation>
        </message>
    </context>
    <context>
        <name>ThemeSound</name>
        <message>
            <source>闹钟</source>
            <translation>Alarm clock</translation>
        </message>
        <message>
            <source>铃声</source>
            <translation>Bell</translation>
        </message>
        <message>
            <source>来电</source>
            <translation>Incoming call</translation>
        </message>
        <message>
            <source>新消息</source>
            <translation>New message</translation>
        </message>
        <message>
            <source>完成</source>
            <translation>Complete</translation>
        </message>
        <message>
            <source>请注意</source>
            <translation>Attention</translation>
        </message>
        <message>
            <source>警告</source>
            <translation>Warning</translation>
        </message>
    </context>
    <context>
        <name>WaysBack</name>
        <message>
            <source>在屏幕任何地方按住鼠标左键约一秒；</source>
            <translation>hold the left mouse button down anywhere on the screen for about a second;</translation>
        </message>
        <message>
            <source>点一下托盘里的 TavroHelper 图标；</source>
            <translation>click TavroHelper&apos;s icon in the tray;</translation>
        </message>
        <message>
            <source>或者再启动一次 TavroHelper。</source>
            <translation>or start TavroHelper once more.</translation>
        </message>
    </context>
</TS>
