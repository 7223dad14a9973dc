// SPDX-License-Identifier: MIT
// Where an export's text goes, a piece at a time as it is made.
#pragma once

#include <string>
#include <string_view>

class CalendarOutput {
public:
    virtual ~CalendarOutput() = default;
    // False when the text could not be written; `error` says why.
    virtual bool Write(std::string_view text, std::string& error) = 0;
    // All of it written for good (a file on disk); false as Write.
    virtual bool Complete(std::string& error) = 0;
    // A warning about a reminder, before the text that holds it is written.
    virtual void Warn(const std::string&) {}
};
