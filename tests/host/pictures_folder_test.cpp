// Where the desktop puts photos: the XDG pictures folder from the environment, else from
// user-dirs.dirs (as desktops write it), else ~/Pictures, over a table of environments and files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "PicturesFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs xdgPicturesFolder over a table in which each row gives the environment, the text of
// user-dirs.dirs and the folder expected. The fixture makes a new temporary home for each row; the
// test then writes the file into the config folder the row asks for and answers variable lookups
// from a map, so the variables of the machine running the tests are not handed to the function. A
// separate test covers an empty home and calls userDirsValue directly.
enum class Config { Home, Own, Relative };  // which XDG_CONFIG_HOME the case uses

// The pointers are kept as they are, so a row needs text that lives as long as the tests, such as
// string literals, and not the c_str() of a temporary string.
struct Case {
    const char* name;
    const char* variable;  // XDG_PICTURES_DIR, or null when unset
    Config config;
    const char* file;      // user-dirs.dirs text, null for no file, "<dir>" for a folder there
    std::string expected;  // "~" stands for the home folder
};

class PicturesFolderTable : public ::testing::TestWithParam<Case> {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glimmerly-xdg-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_home = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_home, ec);
    }

protected:
    std::string m_home;
};

TEST_P(PicturesFolderTable, FollowsTheUserDirsConvention) {
    const Case& c = GetParam();
    std::map<std::string, std::string> env;
    if (c.variable) env["XDG_PICTURES_DIR"] = c.variable;
    fs::path configDir = fs::path(m_home) / ".config";
    // The file is written only to "elsewhere" here, so the row's ~/Fotos can be found only by
    // following XDG_CONFIG_HOME.
    if (c.config == Config::Own) {
        configDir = fs::path(m_home) / "elsewhere";
        env["XDG_CONFIG_HOME"] = configDir.string();
    } else if (c.config == Config::Relative) {
        // configDir stays at ~/.config, so the file written below lies where the fallback has to
        // look.
        env["XDG_CONFIG_HOME"] = "relative/config";  // not valid: ~/.config is used
    }
    if (c.file) {
        fs::create_directories(configDir);
        // Made into a std::string so that the characters are compared; == on two char pointers
        // would compare addresses.
        if (std::string(c.file) == "<dir>") {
            fs::create_directories(configDir / "user-dirs.dirs");
        } else {
            std::ofstream(configDir / "user-dirs.dirs", std::ios::binary) << c.file;
        }
    }
    // Gives null for an unset name, as getenv does. The text returned belongs to env, which must
    // stay unchanged while the lookup is in use.
    const EnvironmentLookup lookup = [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    std::string expected = c.expected;
    // The home's name is known only at run time, so the table writes "~". rfind from position 0
    // matches only at the start: "~/Bilder" becomes the home plus "/Bilder", and "~" alone becomes
    // the home itself.
    if (expected.rfind("~", 0) == 0) expected = m_home + expected.substr(1);
    EXPECT_EQ(xdgPicturesFolder(lookup, m_home), expected);
}

// The pictures line stands between other keys, so the reader has to choose by key and not by
// position.
const char* const kGerman =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
    "XDG_MUSIC_DIR=\"$HOME/Musik\"\n";

// A slash at the end is dropped, so "/data/pictures/" gives "/data/pictures". A relative variable
// falls through to the file, and a relative or broken value in the file falls through to
// ~/Pictures. The row's name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Environments, PicturesFolderTable,
    ::testing::Values(
        Case{"AbsoluteVariableWins", "/data/pictures/", Config::Home, kGerman, "/data/pictures"},
        Case{"RelativeVariableIsIgnored", "Pictures2", Config::Home, kGerman, "~/Bilder"},
        Case{"NoFileMeansPictures", nullptr, Config::Home, nullptr, "~/Pictures"},
        Case{"HomeIsExpanded", nullptr, Config::Home, kGerman, "~/Bilder"},
        Case{"QuotedAbsolutePath", nullptr, Config::Home, "XDG_PICTURES_DIR=\"/srv/family photos/\"\n",
             "/srv/family photos"},
        Case{"UnquotedValue", nullptr, Config::Home, "XDG_PICTURES_DIR=$HOME/Images\n", "~/Images"},
        Case{"EscapedQuoteInside", nullptr, Config::Home, "XDG_PICTURES_DIR=\"$HOME/Kid\\\"s\"\n",
             "~/Kid\"s"},
        Case{"RelativeValueIsNotValid", nullptr, Config::Home, "XDG_PICTURES_DIR=\"Bilder\"\n", "~/Pictures"},
        Case{"HomeAloneIsHome", nullptr, Config::Home, "XDG_PICTURES_DIR=\"$HOME\"\n", "~"},
        Case{"UnterminatedQuoteIsBroken", nullptr, Config::Home, "XDG_PICTURES_DIR=\"$HOME/Bilder\n",
             "~/Pictures"},
        Case{"OtherKeysOnly", nullptr, Config::Home, "XDG_MUSIC_DIR=\"$HOME/Musik\"\nnonsense\n",
             "~/Pictures"},
        Case{"BinaryGarbage", nullptr, Config::Home, "\x89PNG\r\n\x1a\n\x00\x01=\"", "~/Pictures"},
        Case{"AFolderInsteadOfTheFile", nullptr, Config::Home, "<dir>", "~/Pictures"},
        Case{"OwnConfigHome", nullptr, Config::Own, "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "~/Fotos"},
        Case{"RelativeConfigHomeIsIgnored", nullptr, Config::Relative, kGerman, "~/Bilder"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PicturesFolder, NoHomeAndNothingSetGivesNoFolder) {
    const EnvironmentLookup none = [](const char*) -> const char* { return nullptr; };
    // Without a home even the last fallback, ~/Pictures, cannot be built, so the answer is empty.
    EXPECT_EQ(xdgPicturesFolder(none, ""), "");
    EXPECT_EQ(userDirsValue("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "XDG_PICTURES_DIR", ""), "")
        << "$HOME cannot be expanded without a home";
}

}  // namespace
