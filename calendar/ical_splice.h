// SPDX-License-Identifier: MIT
// Our changes put back into the text they were made from. libical rewrites what it
// reads in its own form (a CATEGORIES list split into one property per value, its own
// line folding and parameter quoting), so a copy changed through it would come back
// different in lines we never touched. Spliced, every line whose meaning is unchanged
// goes out as the other program wrote it.
#pragma once

#include <string>
#include <string_view>

// `changed` (libical's writing of `original` after our changes) with each property line
// and each component whose meaning did not change taken from `original` as it was,
// folding and line ends included. `changed` itself when `original` cannot be split
// into components.
std::string SpliceUnchangedLines(std::string_view original, std::string_view changed);
