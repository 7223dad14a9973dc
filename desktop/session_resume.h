// SPDX-License-Identifier: MIT
// The session's word that the machine has woken from suspend: logind's PrepareForSleep
// signal on the system bus, where logind is there. Timers on the wall clock are told of a
// resume by the system too; this is the second way, for systems that do not.
#pragma once

#include <functional>

class QObject;

// User-interface thread. `onResume` runs after each resume while `context` lives. Without a
// system bus nothing is watched.
void WatchSessionResume(QObject* context, std::function<void()> onResume);
