// SPDX-License-Identifier: MIT
// Where the helper looks for its pictures: beside itself, in the installed tree
// relative to itself, then in the XDG data folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "env/skin_folder.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(SkinRoot, FoundBesideTheProgramThenInTheTreeThenInTheDataFolders) {
    const struct {
        const char* name;
        std::vector<std::string> skinFolders;  // made under the scratch root
        std::string expected;                  // relative to the root; "" = none found
        bool besideProgram;
    } cases[] = {
        {"build tree", {"prefix/bin/skin", "prefix/share/tavro/skin", "xdg/tavro/skin"}, "prefix/bin/", true},
        {"installed", {"prefix/share/tavro/skin", "xdg/tavro/skin"}, "prefix/share/tavro/", false},
        {"data folders", {"xdg/tavro/skin"}, "xdg/tavro/", false},
        {"other program's data", {"prefix/share/other/skin", "xdg/skin"}, "", false},
        {"nowhere", {}, "", false},
    };
    for (const auto& c : cases) {
        TempDir root;
        fs::create_directories(root.file("prefix/bin"));
        for (const std::string& folder : c.skinFolders) fs::create_directories(root.file(folder));
        ::setenv("XDG_DATA_DIRS", root.file("xdg").c_str(), 1);

        const SkinRoot found = FindSkinRoot(root.file("prefix/bin/"));
        EXPECT_EQ(found.dir, c.expected.empty() ? "" : root.file(c.expected)) << c.name;
        EXPECT_EQ(found.besideProgram, c.besideProgram) << c.name;
    }
}

TEST(SkinRoot, AFileNamedSkinIsNoFolder) {
    TempDir root;
    fs::create_directories(root.file("bin"));
    std::ofstream(root.file("bin/skin")) << "x";
    ::setenv("XDG_DATA_DIRS", root.file("none").c_str(), 1);
    EXPECT_EQ(FindSkinRoot(root.file("bin/")).dir, "");
}

}  // namespace
