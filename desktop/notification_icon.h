// SPDX-License-Identifier: MIT
// The icon of the helper's notifications: the icon theme name of its desktop entry where
// that icon is installed in the data folders a notification server looks in, else the
// file of the helper's own icon picture.
#pragma once

#include <QString>

QString NotificationIcon();
