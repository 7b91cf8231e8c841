#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/FontLookup.h"

// The game's families are found by name where the desktop keeps them, each
// weight its own drawn face.
TEST(FontLookup, FindsTheGamesFamiliesByName) {
    struct Case {
        const char* pattern;
        bool bold;
        const char* file;
    };
    for (const Case& c :
         {Case{"Quicksand Medium", false, "Quicksand-Medium.ttf"}, Case{"Quicksand:bold", true, "Quicksand-Bold.ttf"},
          Case{"DejaVu Sans", false, "DejaVuSans.ttf"}, Case{"dejavu sans:bold", true, "DejaVuSans-Bold.ttf"}}) {
        const std::string found = eng::FontLookup::Find(c.pattern, c.bold);
        EXPECT_EQ(std::filesystem::path(found).filename(), c.file) << c.pattern;
        EXPECT_TRUE(std::filesystem::exists(found)) << c.pattern;
    }
}

// fontconfig always answers with something; another family, or a face it
// would only embolden, is not what was asked for, and the caller's fallback
// (or its own emboldening) must take over.
TEST(FontLookup, TakesNoOtherFamilyAndNoMadeUpBold) {
    EXPECT_EQ(eng::FontLookup::Find("No Such Family Anywhere", false), "");
    EXPECT_EQ(eng::FontLookup::Find("Quicksand Medium:bold", true), "");
}

TEST(FontLookup, TellsFamilyNamesFromFiles) {
    for (const char* family : {"Quicksand", "Noto Sans:bold", "Font.Name"})
        EXPECT_TRUE(eng::FontLookup::IsFamilyName(family)) << family;
    for (const char* file : {"Font/Title.ttf", "Title.OTF", "wqy.ttc", ""})
        EXPECT_FALSE(eng::FontLookup::IsFamilyName(file)) << file;
}
