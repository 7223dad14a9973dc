// SPDX-License-Identifier: MIT
// SIGTERM (a session logging out), SIGINT and SIGHUP end the helper the way its close
// button does, so the scheduler stops and its settings are written back.
#pragma once

#include <functional>

class QObject;

// Calls `onSignal` on the user-interface thread when one of the signals arrives.
// Returns false when the signals cannot be watched (they then end the process as usual).
bool WatchTerminationSignals(QObject* context, std::function<void()> onSignal);
