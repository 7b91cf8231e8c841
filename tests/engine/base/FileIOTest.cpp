/*
 * Tests reading a small file, replacing a file whole, and holding a lock file for a folder. They
 * run against real files, pipes, links and a forked child process in a temporary folder, since the
 * behaviour in question depends on the operating system.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/base/FileIO.h"
#include "engine/platform/FolderLock.h"
#include "tests/support/TestEngine.h"

TEST(FileIO, OnlyARegularFileWithinTheCapIsReadAndNothingBlocks) {
    const auto dir = test::TempDir("fileio-read");
    std::ofstream(dir / "small.txt") << "12 quit\n";
    std::ofstream(dir / "large.txt") << std::string(2000, 'x');
    std::filesystem::create_directories(dir / "folder");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir / "small.txt", dir / "link.txt");
    // The cap is 1000 bytes, so the 2000 byte file is refused. A link to a regular file is read
    // like the file itself.
    struct Case {
        std::filesystem::path file;
        const char* said;  // nullptr: read
    } cases[] = {
        {dir / "small.txt", nullptr},        {dir / "link.txt", nullptr}, {dir / "large.txt", "larger than 1000"},
        {dir / "folder", "a folder"},        {dir / "pipe", "a pipe"},    {"/dev/zero", "a device"},
        {dir / "missing", "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string why;
        const auto text = eng::ReadSmallFile(c.file, 1000, &why);
        if (!c.said) {
            ASSERT_TRUE(text) << why;
            EXPECT_EQ(*text, "12 quit\n");
        } else {
            EXPECT_FALSE(text);
            EXPECT_NE(why.find(c.said), std::string::npos) << why;
        }
    }
}

TEST(FileIO, AFileIsReplacedWholeAndNothingIsLeftBeside) {
    const auto dir = test::TempDir("fileio-write");
    const auto file = dir / "answer.json";
    ASSERT_TRUE(eng::WriteFileWhole(file, "first\n"));
    // The second write finds a file in place and must replace its content, not add to it.
    ASSERT_TRUE(eng::WriteFileWhole(file, "second\n"));
    EXPECT_EQ(eng::ReadSmallFile(file, 100).value_or(""), "second\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "answer.json.tmp"));
    std::filesystem::create_directories(dir / "folder.json");
    std::string why;
    EXPECT_FALSE(eng::WriteFileWhole(dir / "folder.json", "x", &why)) << "a folder is not written over";
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.json"));
}

TEST(FolderLock, ASecondHolderIsRefusedAndAKilledOneBlocksNothing) {
    const auto dir = test::TempDir("folder-lock");
    const auto file = dir / "rubberhook.lock";
    {
        // The block ends before the fork, so the child finds the lock free.
        eng::FolderLock first(file);
        ASSERT_TRUE(first.Held());
        eng::FolderLock second(file);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.Busy());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::FolderLock held(file);
        // SIGKILL runs no destructors, so the child never gets to release the lock itself.
        if (held.Held()) ::kill(::getpid(), SIGKILL);
        // Reached only if the lock was not taken; _exit keeps the child from running the parent's
        // exit handlers, and the normal exit fails the signal check below.
        _exit(1);
    }
    int status = 0;
    // The child must be gone before the lock is tried again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child took the lock and was killed holding it";
    eng::FolderLock next(file);
    EXPECT_TRUE(next.Held()) << "a lock a killed copy leaves behind does not block";
}
