// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The installed game's data folder, made and filled in a child process each, as the program
// does it before anything else: the working directory and the environment are the child's own.
#include "platform/DataFolder.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace zelkor {
namespace {

// Runs the data folder's preparation in a scratch directory and compares a one-line description of
// the outcome with the expected text. Prepare forks a child that sets the environment, enters the
// scratch root, calls PrepareDataFolder and sends the description back through a pipe; the parent
// then looks at the files left on disk. Tests that need a read-only or full file system mount one
// that only the child sees, so they judge by the answer alone. Where mounting is refused, the
// answer starts with "skip: " and the test is skipped.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives "(none)", which keeps it apart from an empty one.
std::string Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(none)";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted, because readdir promises no order. Hidden files are listed too, so leftovers show up; a
// folder that cannot be opened gives the same empty text as an empty one.
std::string Listing(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = static_cast<const char*>(entry->d_name);
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += (listing.empty() ? "" : " ") + name;
  return listing;
}

// Lower-case hex without a line end, exactly as the record file beside the music holds it.
std::string Hash(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

// The child's answer: what PrepareDataFolder gave, its working directory, or why it could not
// run here ("skip: ...").
std::string InChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  // After the fork both processes hold both pipe ends. The parent must close its write end before
  // reading, or its read would never see the end of the data.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const std::string answer = body();
    // write may take only part of the answer, so the rest is sent in further rounds. Leaving by
    // _exit afterwards keeps the child from running the test program's own exit handlers and
    // destructors.
    for (std::size_t sent = 0; sent < answer.size();) {
      const ssize_t n = ::write(fds[1], answer.data() + sent, answer.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string answer;
  char chunk[4096];
  // Reading comes before waitpid: a child with an answer larger than the pipe's buffer would
  // otherwise block in write while the parent waited for it.
  for (ssize_t n; (n = ::read(fds[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    answer.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  // The status is not examined, so a child that dies early shows only as an empty or shortened
  // answer.
  int status = 0;
  ::waitpid(child, &status, 0);
  return answer;
}

// Must run in the child, whose working directory it reports. The order and spelling of the fields
// are matched by Fine() and by the literal expectations; with no failures the text ends at
// "failures=".
std::string Described(const DataFolder& data) {
  char cwd[4096] = "";
  if (::getcwd(cwd, sizeof cwd) == nullptr) std::strcpy(cwd, "?");
  std::string failures;
  for (const DataFolderFailure& f : data.Failures) {
    failures += '[';
    failures += f.Text().toStdString();
    failures += ']';
  }
  return "folder=" + data.Folder + " in=" + std::to_string(int{data.InFolder}) +
         " music=" + data.MusicFile + " cwd=" + cwd + " failures=" + failures;
}

class DataFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
    home_ = root_ + "/home";
    folder_ = home_ + "/.local/share/zelkor";
    ASSERT_EQ(::mkdir(home_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root_ + "/share").c_str(), 0755), 0);
    // Comes to 24146 bytes: 42 full rounds of 572 and a last one of 122. That is more than the
    // 16384 bytes of the small file system in the full disk test.
    for (int i = 0; i < 4096; ++i) packagedBytes_ += "MThd" + std::to_string(i % 97);
    packaged_ = root_ + "/share/midi.mid";
    Put(packaged_, packagedBytes_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Prepares the folder in a child with HOME set to the scratch home, XDG_DATA_HOME as given
  // (nullptr: unset), after `before` ran there.
  std::string Prepare(const char* dataHome, const std::function<std::string()>& before = {}) {
    // The mounts made by before must be in place before PrepareDataFolder looks at the home
    // folder; a non-empty result from it stops the child there.
    return InChild([&] {
      if (before) {
        const std::string why = before();
        if (!why.empty()) return "skip: " + why;
      }
      ::setenv("HOME", home_.c_str(), 1);
      // The child inherits the environment of whoever runs the tests, so a value set there has to
      // be removed, not just left alone.
      if (dataHome != nullptr) {
        ::setenv("XDG_DATA_HOME", dataHome, 1);
      } else {
        ::unsetenv("XDG_DATA_HOME");
      }
      if (::chdir(root_.c_str()) != 0) return std::string("skip: cannot enter the scratch folder");
      return Described(PrepareDataFolder(packaged_));
    });
  }

  // The music is named without a path because the working directory is then the data folder
  // itself.
  std::string Fine() const {
    return "folder=" + folder_ + " in=1 music=midi.mid cwd=" + folder_ + " failures=";
  }

  QTemporaryDir dir_;
  std::string root_, home_, folder_, packaged_, packagedBytes_;
};

TEST_F(DataFolderTest, AFirstStartMakesTheFolderAndPutsTheMusicThere) {
  EXPECT_EQ(Prepare(nullptr), Fine());
  EXPECT_EQ(Get(folder_ + "/midi.mid"), packagedBytes_);
  EXPECT_EQ(Listing(folder_), ".midi.mid.installed midi.mid");
  struct stat st {};
  ASSERT_EQ(::stat(folder_.c_str(), &st), 0);
  // The mask drops the file type bits; what remains is access for the owner only.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A relative XDG_DATA_HOME counts as unset; an absolute one is used.
  EXPECT_EQ(Prepare("relative/path"), Fine());
  EXPECT_FALSE(std::filesystem::exists(root_ + "/relative"));
  const std::string xdg = root_ + "/xdg";
  EXPECT_EQ(Prepare(xdg.c_str()),
            "folder=" + xdg + "/zelkor in=1 music=midi.mid cwd=" + xdg + "/zelkor failures=");
}

TEST_F(DataFolderTest, WithoutHomeTheUsersPasswdEntryGivesIt) {
  // Both halves are needed: EnsureHome has to return the folder and also put it into the
  // environment.
  const std::string answer = InChild([] {
    ::unsetenv("HOME");
    const std::string home = EnsureHome();
    const char* set = std::getenv("HOME");
    return home + "|" + (set != nullptr ? set : "(unset)");
  });
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(answer, std::string(entry->pw_dir) + "|" + entry->pw_dir);
}

// A folder that cannot be made: the game starts where it was started, plays the packaged music
// and says that the table will not be kept.
TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsSaidAndTheMusicPlaysFromThePackage) {
  // A path that runs through a regular file cannot be made by any user, so this half needs no
  // mount.
  const std::string file = root_ + "/a-file";
  Put(file, "x");
  EXPECT_EQ(Prepare(file.c_str()),
            "folder=" + file + "/zelkor in=0 music=" + packaged_ + " cwd=" + root_ +
                " failures=[The data folder " + file +
                "/zelkor cannot be made (Not a directory): the Best players table will not be "
                "kept]");
  EXPECT_EQ(Get(file), "x");

  const std::string answer = Prepare(nullptr, [&]() -> std::string {
    // The child gets its own mount namespace, and marking the whole tree private keeps the later
    // mount from spreading back to the system's. This takes privileges that a test run may lack,
    // hence the skip.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("zelkor-test", home_.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0) {
      return std::string("cannot mount a read-only file system here: ") + std::strerror(errno);
    }
    return {};
  });
  if (answer.starts_with("skip: ")) GTEST_SKIP() << answer;
  EXPECT_EQ(answer, "folder=" + folder_ + " in=0 music=" + packaged_ + " cwd=" + root_ +
                        " failures=[The data folder " + folder_ +
                        " cannot be made (Read-only file system): the Best players table will "
                        "not be kept]");
}

// A folder that is there but read-only still shows its table, and says it will not be kept.
TEST_F(DataFolderTest, AReadOnlyFolderShowsItsTableButSaysItWillNotBeKept) {
  const std::string answer = Prepare(nullptr, [&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("zelkor-test", home_.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) {
      return std::string("cannot mount a file system here: ") + std::strerror(errno);
    }
    std::filesystem::create_directories(folder_);
    // With the current music already there nothing has to be copied, so the only failure expected
    // is the one about the table.
    Put(folder_ + "/midi.mid", packagedBytes_);
    Put(folder_ + "/zelkor.ini", "[0]\r\nName=Kept\r\n");
    // The file system is mounted writable first so that it can be filled; the remount changes the
    // flag and keeps the files.
    if (::mount("zelkor-test", home_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      return std::string("cannot make it read-only: ") + std::strerror(errno);
    }
    return {};
  });
  if (answer.starts_with("skip: ")) GTEST_SKIP() << answer;
  EXPECT_EQ(answer, "folder=" + folder_ + " in=1 music=midi.mid cwd=" + folder_ +
                        " failures=[The data folder " + folder_ +
                        " cannot be written (Read-only file system): the Best players table "
                        "will not be kept]");
}

// A full disk leaves no cut copy: the music plays from the package and the next start copies it.
TEST_F(DataFolderTest, AFullDiskLeavesNoCutCopyOfTheMusic) {
  std::string listing;
  const std::string answer = Prepare(nullptr, [&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("zelkor-test", home_.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
      return std::string("cannot mount a small file system here: ") + std::strerror(errno);
    }
    return {};
  });
  if (answer.starts_with("skip: ")) GTEST_SKIP() << answer;
  // The folder is still entered, so the music has to be given by its full path.
  EXPECT_EQ(answer, "folder=" + folder_ + " in=1 music=" + packaged_ + " cwd=" + folder_ +
                        " failures=[The music cannot be copied into " + folder_ +
                        " (No space left on device): it plays from " + packaged_ + " instead]");
}

TEST_F(DataFolderTest, AnOutOfDateOrCutCopyIsReplacedButNeverThePlayersOwnPiece) {
  ASSERT_TRUE(std::filesystem::create_directories(folder_));
  struct Case {
    const char* Name;
    std::string Music;   // what midi.mid holds before
    std::string Record;  // what the record holds before; empty: no record
    std::string After;
  };
  // A copy matching its record, or a cut beginning of the packaged file, is replaced. "mine"
  // matches neither: in the fourth case the record holds the hash of "old music", which shows that
  // the file was changed since.
  const Case cases[] = {
      {"an earlier version's copy", "old music", Hash("old music"), packagedBytes_},
      {"a copy cut by a full disk", packagedBytes_.substr(0, 1000), "", packagedBytes_},
      {"the player's own piece", "mine", "", "mine"},
      {"the player's own piece over our copy", "mine", Hash("old music"), "mine"},
      {"this version's copy", packagedBytes_, "", packagedBytes_},
  };
  for (const Case& c : cases) {
    Put(folder_ + "/midi.mid", c.Music);
    // The cases share one folder, so the record of the case before must go; removing a missing one
    // is no error.
    std::filesystem::remove(folder_ + "/.midi.mid.installed");
    if (!c.Record.empty()) Put(folder_ + "/.midi.mid.installed", c.Record);
    EXPECT_EQ(Prepare(nullptr), Fine()) << c.Name;
    EXPECT_TRUE(Get(folder_ + "/midi.mid") == c.After) << c.Name;
    if (c.After == packagedBytes_) {
      EXPECT_EQ(Get(folder_ + "/.midi.mid.installed"), Hash(packagedBytes_)) << c.Name;
    }
    // Nothing else beside them, no temporary file either.
    const bool recorded = !c.Record.empty() || c.After == packagedBytes_;
    // An old record stays even where the player's piece is kept, so only the third case leaves
    // midi.mid alone.
    EXPECT_EQ(Listing(folder_), recorded ? ".midi.mid.installed midi.mid" : "midi.mid") << c.Name;
  }
  // A link of the player's is left as it is.
  std::filesystem::remove(folder_ + "/midi.mid");
  // The link leads to the packaged bytes, so reading it could not tell it from a copy; is_symlink
  // looks at the link itself.
  std::filesystem::create_symlink(packaged_, folder_ + "/midi.mid");
  EXPECT_EQ(Prepare(nullptr), Fine());
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ + "/midi.mid"));
}

}  // namespace
}  // namespace zelkor
