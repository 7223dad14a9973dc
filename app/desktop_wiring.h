// SPDX-License-Identifier: MIT
// The helper's windows and tool strip commands handed to its desktop integration
// (activation socket, tray icon, panels inside the cloud's window where needed).
#pragma once

#include <memory>

class CVeldtDlg;
class DesktopIntegration;

// Call once the cloud and its panels are placed and shown.
std::unique_ptr<DesktopIntegration> AttachToDesktop(CVeldtDlg& cloud);
