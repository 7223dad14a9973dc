// SPDX-License-Identifier: MIT
// The helper's windows and tool strip commands handed to its desktop integration
// (activation socket, tray icon, panels inside the cloud's window where needed).
#pragma once

#include <memory>

class CVeldtDlg;
class HelperDesktop;

// Call once the cloud and its panels are placed and shown.
std::unique_ptr<HelperDesktop> AttachToDesktop(CVeldtDlg& cloud);
