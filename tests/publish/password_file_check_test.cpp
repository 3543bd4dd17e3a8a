#include "publish/password_file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/scratch_folder.h"

namespace zek::publish {
namespace {

TEST(PasswordFileWarning, WarnsWhenGroupOrOthersCanReadTheFile) {
    test::ScratchFolder folder;
    const std::string path = (folder.path() / "ustawienia z hasłem.ini").string();
    std::ofstream(path) << "[mqtt]\nurl=mqtt://u:p@h\n";
    const std::pair<mode_t, bool> cases[] = {
        {0600, false}, {0400, false}, {0700, false}, {0620, false}, {0602, false},
        {0640, true},  {0604, true},  {0644, true},  {0666, true},
    };
    for (const auto& [mode, warned] : cases) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const std::optional<std::string> warning = PasswordFileWarning(path);
        ASSERT_EQ(warning.has_value(), warned);
        EXPECT_TRUE(!warning || warning->find(path) != std::string::npos) << *warning;
    }
    EXPECT_FALSE(PasswordFileWarning((folder.path() / "brak.ini").string()));
}

}  // namespace
}  // namespace zek::publish
