// SPDX-License-Identifier: MIT
// A desktop notification beside the pop-up of a due reminder, through the freedesktop
// Notifications interface on the session bus. The pop-up stays where the user answers;
// the notification's action brings it to the front, and the notification is withdrawn
// when the pop-up goes. Without a session bus or a notification server nothing happens.
#pragma once

#include <QString>

class QWidget;

// User-interface thread only. `popup` is the shown pop-up of the reminder `text`.
void AnnounceDueReminder(QWidget* popup, const QString& text);
