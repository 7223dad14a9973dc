// SPDX-License-Identifier: MIT
// The helper's windows and tool strip commands handed to its desktop integration
// (activation socket, tray icon, panels inside the cloud's window where needed), the quick
// add's key combination, and the first start's word on the ways back to the cloud.
#pragma once

#include <memory>

class CVeldtDlg;
class DesktopIntegration;

// Call once the cloud and its panels are placed and shown; with `quickAdd` the quick add
// opens then too (a start with --quick-add).
std::unique_ptr<DesktopIntegration> AttachToDesktop(CVeldtDlg& cloud, bool quickAdd);
