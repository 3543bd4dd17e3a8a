/*
 * Checks where the settings file is looked for and when it may be written. The file tests work in
 * a scratch folder: they load a path, hand the LoadedSettings back to SaveSettingsFile with the
 * wanted settings, and look at what is then on disk. A missing file is normal and gives defaults,
 * while a file with a bad line or a path that cannot be read blocks the save, so the user's text
 * is not lost. The result's `written` tells whether a save took place.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_folder.h"

namespace zek::settings {
namespace {

TEST(SettingsPath, FollowsTheEnvironmentInItsOrder) {
    // The explicit file path comes first, then the configuration folder, then .config under the
    // home folder. An empty value counts like an unset one, and with nothing to go on the path is
    // empty.
    EXPECT_EQ(SettingsPathFrom("/tmp/z.conf", "/cfg", "/home/ola"), "/tmp/z.conf");
    EXPECT_EQ(SettingsPathFrom(nullptr, "/cfg", "/home/ola"), "/cfg/zek6418/zek6418.conf");
    EXPECT_EQ(SettingsPathFrom("", "", "/home/ola"), "/home/ola/.config/zek6418/zek6418.conf");
    // A relative XDG_CONFIG_HOME is to be ignored.
    EXPECT_EQ(SettingsPathFrom(nullptr, "cfg", "/home/ola"),
              "/home/ola/.config/zek6418/zek6418.conf");
    EXPECT_EQ(SettingsPathFrom(nullptr, nullptr, nullptr), "");
}

// Googletest builds a new fixture for each test, so every test starts with its own scratch folder
// and no file left by another.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

    std::string PathOf(const std::string& name) const { return (scratch_.path() / name).string(); }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the test goes on to load it. The folder must already exist.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Differs from the defaults in the third sensor only, which is enough for a save to have
    // something to write.
    static Settings Changed() {
        Settings settings;
        settings.names[2] = "Piec";
        settings.shown[2] = true;
        return settings;
    }

private:
    zek::test::ScratchFolder scratch_;
};

TEST_F(SettingsFile, NoFileGivesDefaultsAndAppearsAtTheFirstSaveWithItsFolders) {
    // Neither folder of this path exists yet, so the save has to make both before it can write.
    const std::string path = PathOf("config/zek6418/zek6418.conf");
    LoadedSettings loaded = LoadSettingsFile(path);
    EXPECT_TRUE(loaded.problems.empty());
    EXPECT_FALSE(loaded.unreadable);
    EXPECT_EQ(loaded.settings, Settings{});

    EXPECT_TRUE(SaveSettingsFile(loaded, Changed()).written);
    EXPECT_EQ(LoadSettingsFile(path).settings, Changed());
    struct stat info {};
    ASSERT_EQ(::stat(PathOf("config/zek6418").c_str(), &info), 0);
    // The mask leaves the permission bits, and 0700 lets the owner alone enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700U);
}

TEST_F(SettingsFile, IsWrittenOnlyWhenSomethingChanged) {
    const std::string path = PathOf("zek6418.conf");
    LoadedSettings first = LoadSettingsFile(path);
    ASSERT_TRUE(SaveSettingsFile(first, Changed()).written);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    LoadedSettings second = LoadSettingsFile(path);
    // The settings passed are the ones just loaded, so there is nothing to save and `written` must
    // be false.
    EXPECT_FALSE(SaveSettingsFile(second, second.settings).written);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Had a new file taken the old one's place, the path would lead to another inode.
    EXPECT_EQ(after.st_ino, before.st_ino);  // not replaced
}

TEST_F(SettingsFile, AFileWithABadLineIsNeverWrittenOver) {
    const std::string path = PathOf("zek6418.conf");
    const std::string bytes = "[window]\nwidth=szeroko\n[sensor3]\nname=Piec\n";
    WriteBytes(path, bytes);
    LoadedSettings loaded = LoadSettingsFile(path);
    const std::vector<LineProblem> expected{{2, LineFault::kNotANumber}};
    EXPECT_EQ(loaded.problems, expected);
    EXPECT_EQ(loaded.settings.names[2], "Piec");  // what could be read is used
    // Writing would put a value over the line the user still has to correct, so the save is
    // refused although Changed() holds something new.
    EXPECT_FALSE(SaveSettingsFile(loaded, Changed()).written);
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(SettingsFile, AFolderInTheFilesPlaceIsUnreadableAndLeftAlone) {
    const std::string path = PathOf("zek6418.conf");
    // The path exists but holds no readable file. That must not pass for a missing file, which
    // would give defaults and allow a save.
    std::filesystem::create_directory(path);
    LoadedSettings loaded = LoadSettingsFile(path);
    EXPECT_TRUE(loaded.unreadable);
    EXPECT_FALSE(SaveSettingsFile(loaded, Changed()).written);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(SettingsFile, APathThroughAFileIsUnreadableAndNothingIsMade) {
    const std::string blocker = PathOf("plik");
    WriteBytes(blocker, "x");
    // A regular file stands where a folder is needed, so the path can neither be read nor created.
    // It must count as unreadable and not as a first start without a file.
    LoadedSettings loaded = LoadSettingsFile(blocker + "/zek6418/zek6418.conf");
    EXPECT_TRUE(loaded.unreadable);
    EXPECT_FALSE(SaveSettingsFile(loaded, Changed()).written);
    EXPECT_EQ(ReadBytes(blocker), "x");
}

}  // namespace
}  // namespace zek::settings
