// Finding the game's assets: an installed copy beside the program wins over the build's folder,
// and a folder that is missing or is not the game's is named in one line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AssetsFolder.h"

namespace fs = std::filesystem;

namespace {

// Builds small folder trees in a new temporary directory for each test and checks what
// findAssetsFolder and assetsFolderProblem answer about them. SetUp must have made m_root before a
// test adds to it, and TearDown deletes the whole tree. gameAssets makes a folder pass for the
// real one by writing the marker file alone.
class AssetsFolderTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glimmerly-assets-XXXXXX").string();
        // mkdtemp replaces the six X's in the string's own buffer, so pattern holds the real
        // folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    // A folder that looks like the game's assets.
    fs::path gameAssets(const fs::path& dir) {
        // The marker's parent folders have to exist first, because ofstream does not create them.
        fs::create_directories(dir / fs::path(kAssetsMarker).parent_path());
        std::ofstream(dir / kAssetsMarker) << "{}";
        return dir;
    }

protected:
    fs::path m_root;
};

TEST_F(AssetsFolderTest, TheInstalledCopyBesideTheProgramIsFoundElseTheBuildsFolder) {
    const fs::path prefix = m_root / "prefix";
    fs::create_directories(prefix / "bin");
    const std::string bin = (prefix / "bin").string();
    // Must run before gameAssets below, while the installed path does not exist yet.
    EXPECT_EQ(findAssetsFolder(bin, "../share/glimmerly", "/build/assets"), "/build/assets")
        << "nothing installed yet";
    gameAssets(prefix / "share" / "glimmerly");
    // The second argument is taken from the program's folder: prefix/bin plus ../share/glimmerly
    // comes back as prefix/share/glimmerly, with the ".." resolved.
    EXPECT_EQ(findAssetsFolder(bin, "../share/glimmerly", "/build/assets"),
              (prefix / "share" / "glimmerly").string());
    // The installed copy still exists here, so only the empty program folder causes the fallback.
    EXPECT_EQ(findAssetsFolder("", "../share/glimmerly", "/build/assets"), "/build/assets")
        << "the program's folder unknown";
}

TEST_F(AssetsFolderTest, AFolderThatIsNotTheGamesIsNamed) {
    EXPECT_EQ(assetsFolderProblem((m_root / "nowhere").string()),
              "the assets folder " + (m_root / "nowhere").string() + " does not exist");
    std::ofstream(m_root / "a-file") << "x";
    EXPECT_EQ(assetsFolderProblem((m_root / "a-file").string()),
              "the assets folder " + (m_root / "a-file").string() + " is not a folder");
    // The root exists and is a folder, so the answer comes from the missing marker.
    const std::string other = m_root.string();
    EXPECT_EQ(assetsFolderProblem(other),
              other + " is not Glimmerly's assets folder (it has no res-normal/config/home.json)");
    EXPECT_EQ(assetsFolderProblem(gameAssets(m_root / "assets").string()), "");
}

}  // namespace
