// SPDX-License-Identifier: MIT
// Switches the helper sets in its own environment for its toolkit, which must not reach the
// programs it starts: they inherit the session's environment as it was.
#pragma once

// Sets `name` to `value` for this process's toolkit.
void SetToolkitVariable(const char* name, const char* value);

// While it lives, the toolkit's switches are out of the environment: a program started in
// its scope gets the session's environment. The user-interface thread's only.
class WithoutToolkitVariables {
public:
    WithoutToolkitVariables();
    ~WithoutToolkitVariables();
    WithoutToolkitVariables(const WithoutToolkitVariables&) = delete;
    WithoutToolkitVariables& operator=(const WithoutToolkitVariables&) = delete;
};
