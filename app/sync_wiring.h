// SPDX-License-Identifier: MIT
// The helper's sync tied into the desktop: its state in the tray's tooltip and entries,
// a lasting failure as a notification, reminders that came down to the scheduler, and
// another program's writes to the store as changes to send.
#pragma once

class DesktopIntegration;
class HelperSync;

// `sync` becomes the desktop integration's child and is started.
void AttachSync(DesktopIntegration& desktop, HelperSync& sync);
