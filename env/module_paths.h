// SPDX-License-Identifier: MIT
// The running program's directory and the run-at-login entry. Qt Core inside only.
#pragma once

#include <string>

// `path` without the " (deleted)" that /proc/self/exe adds once the file is replaced.
std::string WithoutDeletedMarker(std::string path);
// Absolute path of the running program as it was first read; empty when unreadable.
const std::string& ProgramPath();

// Directory of the running program, ending with its separator; cached once filled.
// Empty when the program's path cannot be read.
const char* GetModuleDir();
// GetModuleDir() as wide text.
std::u16string GetModuleDirW();

// UTF-8 ("Ansi", the narrow text of the paths) to wide into a buffer of `capacity` wide characters: 0 when converted,
// -1 on failure (empty source, too long, bad arguments); the buffer is then unchanged.
int AnsiToWide(const char* source, char16_t* dest, int capacity);

// The run-at-login entry is an XDG autostart desktop entry; the functions keep the word
// "shortcut" by which the rest of the program knows them.
// Writes the run-at-login entry at `shortcutPath` starting `target` without arguments.
// 1 when written, 0 when it cannot be set up (never an empty target or another path).
int CreateShortcut(const char* target, const char* shortcutPath);

// Cached path of the run-at-login entry, or null when it cannot be determined.
const char* GetStartupShortcutPath();
int AddStartupShortcut();     // always 0; keeps an existing entry
int RemoveStartupShortcut();  // always 0
bool HasStartupShortcut();
