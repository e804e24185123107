// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// The score file on a real file system: links, pipes, folders, rights, a full disk and a
// second copy of the game. Each case runs in a child process of its own, which can take the
// rights of an ordinary user or a small file system of its own, and which the test stops if a
// read or a save hangs.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../support/LogCapture.h"
#include "scores/ScoreFile.h"

namespace zelkor {
namespace {

constexpr uid_t kPlayer = 65534;  // nobody
constexpr gid_t kPlayerGroup = 65534;

HighScoreRec Row(std::string name, std::string score, std::string_view accuracy) {
  HighScoreRec row;
  row.Name = std::move(name);
  row.Date = "2.1.03";
  row.Score = std::move(score);
  row.Accuracy = accuracy;
  return row;
}

const HighScoreRec kOld = Row("Old", "5", "50%");
const HighScoreRec kNew = Row("New", "9", "100%");     // what the game under test enters
const HighScoreRec kOther = Row("Other", "9", "90%");  // what another copy enters meanwhile

// A whole file as the game writes it, with these rows at the top.
std::string FileOf(const std::vector<HighScoreRec>& rows) {
  HighScores table;
  std::copy(rows.begin(), rows.end(), table.begin());
  IniText text;
  WriteHighScores(table, text);
  return text.Bytes();
}

// The scratch folder: "game" is the working directory of the game, "other" another folder.
struct Scratch {
  std::string Root;
  std::string Path(const std::string& relative) const { return Root + "/" + relative; }
};

void Put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << bytes;
  ::chmod(path.c_str(), mode);
}

std::string Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a path is on disk, in a few words and the bytes of a file.
std::string Describe(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) {
    std::vector<char> target(4096);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    return "link to " +
           std::string(target.data(), static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  }
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISDIR(st.st_mode)) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = static_cast<const char*>(entry->d_name);
        if (name != "." && name != "..") names.push_back(name);
      }
      ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::string listing = "folder:";
    for (const std::string& name : names) listing += " " + name;
    return listing;
  }
  char mode[8];
  std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
  return "file " + std::string(mode) + " links=" + std::to_string(st.st_nlink) + "\n" + Get(path);
}

std::string File(const std::string& mode, int links, const std::string& bytes) {
  return "file " + mode + " links=" + std::to_string(links) + "\n" + bytes;
}

// What a case saw and left behind, passed from the child as a list of texts.
struct Outcome {
  std::string Skip;  // why the case cannot run here; empty when it ran
  std::string Reader;
  std::string Save;
  std::map<std::string, std::string> Disk;
};

void Pack(std::string& out, const std::string& field) {
  out += std::to_string(field.size()) + ":" + field;
}

std::string Packed(const Outcome& o) {
  std::string out;
  for (const std::string* f : {&o.Skip, &o.Reader, &o.Save}) Pack(out, *f);
  for (const auto& [path, state] : o.Disk) {
    Pack(out, path);
    Pack(out, state);
  }
  return out;
}

Outcome Unpacked(std::string_view in) {
  std::vector<std::string> fields;
  while (!in.empty()) {
    const std::size_t colon = in.find(':');
    const std::size_t size = std::stoul(std::string(in.substr(0, colon)));
    fields.emplace_back(in.substr(colon + 1, size));
    in.remove_prefix(colon + 1 + size);
  }
  Outcome o;
  o.Skip = fields.at(0);
  o.Reader = fields.at(1);
  o.Save = fields.at(2);
  for (std::size_t i = 3; i + 1 < fields.size(); i += 2) o.Disk[fields[i]] = fields[i + 1];
  return o;
}

struct ChildResult {
  Outcome Seen;
  int Status = 0;       // as waitpid gives it
  std::string Failure;  // the child did not report or did not end
};

// Runs `body` in a child process and waits for it, for a minute at most: a read or a save
// that hangs fails the case instead of the test run.
ChildResult InChild(const std::function<Outcome()>& body) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {{}, 0, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const std::string report = Packed(body());
    std::size_t sent = 0;
    while (sent < report.size()) {
      const ssize_t n = ::write(pipeFds[1], report.data() + sent, report.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  ChildResult result;
  std::string report;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{pipeFds[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) == 0) {
      ::kill(child, SIGKILL);
      result.Failure = "the child did not finish within a minute: a read or a save hangs";
      break;
    }
    char chunk[4096];
    const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    report.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  ::waitpid(child, &result.Status, 0);
  if (result.Failure.empty() && !report.empty()) result.Seen = Unpacked(report);
  return result;
}

// Takes the rights of an ordinary user where the test runs as root, for whom file permissions
// do not bind; anyone else is bound by them already. Answers why not, or nothing.
std::string BecomeThePlayer() {
  if (::geteuid() != 0) return {};
  if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayerGroup) != 0 || ::setuid(kPlayer) != 0) {
    return std::string("cannot become the unprivileged user nobody: ") + std::strerror(errno);
  }
  return {};
}

// Gives the player a folder: the root's files in it stay the root's.
void GiveToThePlayer(const std::string& path) {
  if (::geteuid() == 0) ::chown(path.c_str(), kPlayer, kPlayerGroup);
}

// A 16 KiB file system of the child's own on `path`, gone with the child.
std::string MountSmallFileSystem(const std::string& path) {
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("zelkor-test", path.c_str(), "tmpfs", 0, "size=16k,mode=0755") != 0) {
    return std::string("cannot mount a small file system here: ") + std::strerror(errno);
  }
  return {};
}

void FillTheFileSystem(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
}

// The game under test: reads the table, enters a result of 9, lets another program act and
// saves at close.
void PlayAGame(Outcome& out, const Scratch& s,
               const std::function<void(const Scratch&)>& meanwhile) {
  ScoreFile file;  // "./zelkor.ini", in the working directory
  HighScores table;
  LoadHighScores(table, file);
  out.Reader = table[0].Name + " " + table[0].Score;
  std::vector<HighScoreRec> entered;
  int32_t at = 0;
  if (IsHighScore(table, 9, at)) {
    AddHighScore(table, at, kNew.Name, kNew.Date.str(), 9, 9);
    entered.push_back(table[static_cast<std::size_t>(at)]);
  }
  if (meanwhile) meanwhile(s);
  try {
    SaveHighScores(table, file, entered);
    out.Save = "saved";
  } catch (const WriteError& e) {
    out.Save = e.what();
  }
}

// Another copy of the game in the same folder, which enters a result of 9 and saves.
void AnotherCopySaves(const Scratch&) {
  ScoreFile file;
  HighScores table;
  LoadHighScores(table, file);
  int32_t at = 0;
  if (IsHighScore(table, 9, at)) AddHighScore(table, at, kOther.Name, kOther.Date.str(), 9, 10);
  std::vector<HighScoreRec> entered{table[static_cast<std::size_t>(at)]};
  SaveHighScores(table, file, entered);
}

enum class Setting { AsIs, Player, SmallFileSystem };

struct FileCase {
  const char* Name;
  Setting Where;
  std::function<void(const Scratch&)> Prepare;  // with the tester's rights
  std::function<void(const Scratch&)> Meanwhile;
  std::string Reader;                       // row 0's name and score as the game shows them
  std::string Save;                         // "saved" or the error
  std::map<std::string, std::string> Disk;  // what each path is afterwards
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.Name; }

const std::string kRefused = "Unable to write to ./zelkor.ini";

// ASCII text as UTF-16, little-endian after its mark, as Windows writes it.
std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}
const std::string kOldFile = FileOf({kOld});

class OnAFileSystem : public testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    scratch_.Root = dir_.path().toStdString();
    // The player must reach the folders.
    ::chmod(scratch_.Root.c_str(), 0755);
    for (const char* sub : {"game", "other"}) {
      ASSERT_EQ(::mkdir(scratch_.Path(sub).c_str(), 0755), 0);
    }
  }
  void TearDown() override {
    // A folder a case made read-only is emptied by its owner. Names that are not UTF-8 are
    // beyond QTemporaryDir, so the folder goes byte by byte.
    ::chmod(scratch_.Path("game").c_str(), 0755);
    std::error_code ignored;
    std::filesystem::remove_all(scratch_.Root, ignored);
  }

  QTemporaryDir dir_;
  Scratch scratch_;
};

TEST_P(OnAFileSystem, ReadsSavesAndLeavesTheFiles) {
  const FileCase& c = GetParam();
  const ChildResult r = InChild([&] {
    Outcome out;
    ::umask(022);
    if (c.Where == Setting::SmallFileSystem) out.Skip = MountSmallFileSystem(scratch_.Path("game"));
    if (!out.Skip.empty()) return out;
    c.Prepare(scratch_);
    if (c.Where == Setting::Player) out.Skip = BecomeThePlayer();
    if (!out.Skip.empty()) return out;
    if (::chdir(scratch_.Path("game").c_str()) != 0) {
      out.Skip = "cannot enter the game's folder";
      return out;
    }
    PlayAGame(out, scratch_, c.Meanwhile);
    for (const auto& [path, state] : c.Disk) out.Disk[path] = Describe(scratch_.Path(path));
    return out;
  });
  ASSERT_TRUE(r.Failure.empty()) << r.Failure;
  ASSERT_TRUE(WIFEXITED(r.Status) && WEXITSTATUS(r.Status) == 0) << "the child ended badly";
  if (!r.Seen.Skip.empty()) GTEST_SKIP() << r.Seen.Skip;
  EXPECT_EQ(r.Seen.Reader, c.Reader);
  EXPECT_EQ(r.Seen.Save, c.Save);
  for (const auto& [path, state] : c.Disk) EXPECT_EQ(r.Seen.Disk.at(path), state) << path;
}

// Every case: what it makes, what the game shows, what the save says and what is on disk after.
const FileCase kCases[] = {
    {"RegularFile",
     Setting::AsIs,
     [](const Scratch& s) { Put(s.Path("game/zelkor.ini"), kOldFile, 0640); },
     nullptr,
     "Old 5",
     "saved",
     {{"game", "folder: zelkor.ini"}, {"game/zelkor.ini", File("640", 1, FileOf({kNew, kOld}))}}},
    {"NoFile",
     Setting::AsIs,
     [](const Scratch&) {},
     nullptr,
     "-------- ---",
     "saved",
     {{"game/zelkor.ini", File("644", 1, FileOf({kNew}))}}},
    {"Directory",
     Setting::AsIs,
     [](const Scratch& s) {
       ::mkdir(s.Path("game/zelkor.ini").c_str(), 0755);
       Put(s.Path("game/zelkor.ini/inside"), "x");
     },
     nullptr,
     "-------- ---",
     kRefused,
     {{"game", "folder: zelkor.ini"},
      {"game/zelkor.ini", "folder: inside"},
      {"game/zelkor.ini/inside", File("644", 1, "x")}}},
    {"Pipe",
     Setting::AsIs,
     [](const Scratch& s) { ::mkfifo(s.Path("game/zelkor.ini").c_str(), 0644); },
     nullptr,
     "-------- ---",
     kRefused,
     {{"game", "folder: zelkor.ini"}, {"game/zelkor.ini", "pipe"}}},
    {"LinkToAFileInAnotherFolder",
     Setting::AsIs,
     [](const Scratch& s) {
       Put(s.Path("other/real.ini"), kOldFile, 0600);
       ::symlink("../other/real.ini", s.Path("game/zelkor.ini").c_str());
     },
     nullptr,
     "Old 5",
     "saved",
     {{"game", "folder: zelkor.ini"},
      {"game/zelkor.ini", "link to ../other/real.ini"},
      {"other", "folder: real.ini"},
      {"other/real.ini", File("600", 1, FileOf({kNew, kOld}))}}},
    // File names are bytes: a folder named in Windows-1252 is no obstacle.
    {"LinkIntoAFolderNamedInWindows1252",
     Setting::AsIs,
     [](const Scratch& s) {
       ::mkdir(s.Path("other/J\xF6rg").c_str(), 0755);
       Put(s.Path("other/J\xF6rg/real.ini"), kOldFile);
       ::symlink("../other/J\xF6rg/real.ini", s.Path("game/zelkor.ini").c_str());
     },
     nullptr,
     "Old 5",
     "saved",
     {{"other/J\xF6rg", "folder: real.ini"},
      {"other/J\xF6rg/real.ini", File("644", 1, FileOf({kNew, kOld}))}}},
    {"DanglingLink",
     Setting::AsIs,
     [](const Scratch& s) { ::symlink("../other/later.ini", s.Path("game/zelkor.ini").c_str()); },
     nullptr,
     "-------- ---",
     "saved",
     {{"game/zelkor.ini", "link to ../other/later.ini"},
      {"other/later.ini", File("644", 1, FileOf({kNew}))}}},
    {"HardLink",
     Setting::AsIs,
     [](const Scratch& s) {
       Put(s.Path("other/twin.ini"), kOldFile, 0640);
       ::link(s.Path("other/twin.ini").c_str(), s.Path("game/zelkor.ini").c_str());
     },
     nullptr,
     "Old 5",
     "saved",
     {{"game", "folder: zelkor.ini"},
      {"game/zelkor.ini", File("640", 2, FileOf({kNew, kOld}))},
      {"other/twin.ini", File("640", 2, FileOf({kNew, kOld}))}}},
    {"WriteProtectedFileOfAnotherUser",
     Setting::Player,
     [](const Scratch& s) {
       GiveToThePlayer(s.Path("game"));
       Put(s.Path("game/zelkor.ini"), kOldFile, 0444);
     },
     nullptr,
     "Old 5",
     kRefused,
     {{"game", "folder: zelkor.ini"}, {"game/zelkor.ini", File("444", 1, kOldFile)}}},
    {"ReadOnlyFolder",
     Setting::Player,
     [](const Scratch& s) {
       Put(s.Path("game/zelkor.ini"), kOldFile, 0666);
       ::chmod(s.Path("game").c_str(), 0555);
     },
     nullptr,
     "Old 5",
     kRefused,
     {{"game", "folder: zelkor.ini"}, {"game/zelkor.ini", File("666", 1, kOldFile)}}},
    {"FullFileSystem",
     Setting::SmallFileSystem,
     [](const Scratch& s) {
       Put(s.Path("game/zelkor.ini"), kOldFile);
       FillTheFileSystem(s.Path("game/filler"));
     },
     nullptr,
     "Old 5",
     kRefused,
     {{"game", "folder: filler zelkor.ini"}, {"game/zelkor.ini", File("644", 1, kOldFile)}}},
    // The other copy's equal score came first and stays above.
    {"AnotherCopySavedMeanwhile",
     Setting::AsIs,
     [](const Scratch& s) { Put(s.Path("game/zelkor.ini"), kOldFile); },
     AnotherCopySaves,
     "Old 5",
     "saved",
     {{"game", "folder: zelkor.ini"},
      {"game/zelkor.ini", File("644", 1, FileOf({kOther, kNew, kOld}))}}},
    // Of the files beside the score file only a temporary file of a killed save goes: hidden,
    // of the save's own kind and no longer being written. A player's copies stay, whatever
    // they are called, and so does a file that a save still holds.
    {"FilesBesideTheFile",
     Setting::AsIs,
     [](const Scratch& s) {
       Put(s.Path("game/zelkor.ini"), kOldFile);
       for (const char* copy : {"bak001", "orig01", "save12", "Dec18a", "k3Xq9Z", "backup"}) {
         Put(s.Path("game/zelkor.ini.") + copy, "mine", 0600);
       }
       Put(s.Path("game/.zelkor.ini.saving.k3Xq9Z"), "[0]\r\nName=Ha", 0600);
       Put(s.Path("game/.zelkor.ini.saving.Busy01"), "[0]\r\nName=Ha", 0600);
       // Left open on purpose: the lock lasts as long as the child.
       const int busy = ::open(s.Path("game/.zelkor.ini.saving.Busy01").c_str(), O_RDONLY);
       ::flock(busy, LOCK_EX);
     },
     nullptr,
     "Old 5",
     "saved",
     {{"game",
       "folder: .zelkor.ini.saving.Busy01 zelkor.ini zelkor.ini.Dec18a zelkor.ini.backup "
       "zelkor.ini.bak001 zelkor.ini.k3Xq9Z zelkor.ini.orig01 zelkor.ini.save12"},
      {"game/zelkor.ini", File("644", 1, FileOf({kNew, kOld}))},
      {"game/zelkor.ini.bak001", File("600", 1, "mine")},
      {"game/zelkor.ini.Dec18a", File("600", 1, "mine")}}},
    // The Windows profile functions write a file of UTF-16 in UTF-16; one that is not
    // well-formed UTF-16 cannot be written back as it came, and stays as it is.
    {"Utf16File",
     Setting::AsIs,
     [](const Scratch& s) { Put(s.Path("game/zelkor.ini"), Utf16Le(kOldFile)); },
     nullptr,
     "Old 5",
     "saved",
     {{"game", "folder: zelkor.ini"},
      {"game/zelkor.ini", File("644", 1, Utf16Le(FileOf({kNew, kOld})))}}},
    {"BrokenUtf16File",
     Setting::AsIs,
     [](const Scratch& s) { Put(s.Path("game/zelkor.ini"), Utf16Le(kOldFile) + "x"); },
     nullptr,
     "-------- ---",
     kRefused,
     {{"game", "folder: zelkor.ini"},
      {"game/zelkor.ini", File("644", 1, Utf16Le(kOldFile) + "x")}}},
    // Another copy holds the folder's lock for longer than a save waits (it was stopped inside
    // its own save): this save writes nothing, as that copy could still put its older table in
    // place, and says that the results are lost.
    {"LockKeptByAStoppedCopy",
     Setting::AsIs,
     [](const Scratch& s) {
       Put(s.Path("game/zelkor.ini"), kOldFile);
       const int folder = ::open(s.Path("game").c_str(), O_RDONLY | O_DIRECTORY);
       ::flock(folder, LOCK_EX);
     },
     nullptr,
     "Old 5",
     "Unable to write to ./zelkor.ini: another copy of the game kept it busy, so the results of "
     "this game were not saved",
     {{"game", "folder: zelkor.ini"}, {"game/zelkor.ini", File("644", 1, kOldFile)}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OnAFileSystem, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.Name; });

// A program that ignores the lock (an editor, an older copy of the game) writes the file while
// a save is under way: the save reads and edits it again instead of putting its text over it.
TEST(ChangedDuringTheSave, IsReadAndEditedAgain) {
  for (const bool hardLinked : {false, true}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("zelkor.ini")).toStdString();
    Put(path, kOldFile);
    if (hardLinked) {
      ASSERT_EQ(::link(path.c_str(), (path + ".twin").c_str()), 0);
    }
    ScoreFile file(path);
    file.Read();
    std::vector<std::string> seen;
    file.Update([&](IniText& text, bool changed) {
      const HighScores theirs = ReadHighScores(text);
      seen.push_back(theirs[0].Name + (changed ? " changed" : ""));
      if (seen.size() == 1) {
        // In place (truncated and written), as many editors save, so a hard link stays one.
        Put(path, FileOf({kOther, kOld}));
      }
      HighScores table = theirs;
      InsertHighScore(table, 0, kNew);
      WriteHighScores(table, text);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Old", "Other changed"})) << hardLinked;
    EXPECT_EQ(Get(path), FileOf({kNew, kOther, kOld})) << hardLinked;
  }
}

// A logout or a kill while the file is being written: the program still ends by the signal,
// but only once the file is whole, and nothing is left beside it.
TEST(EndingSignals, WaitUntilTheSavedFileIsWhole) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("zelkor.ini")).toStdString();
    Put(path, kOldFile);
    const ChildResult r = InChild([&] {
      ScoreFile file(path);
      file.Read();
      file.Update([&](IniText& text, bool) {
        ::kill(::getpid(), signal);
        WriteHighScores(ReadHighScores(IniText(FileOf({kNew, kOld}))), text);
      });
      return Outcome{"the signal did not end the child", "", "", {}};
    });
    ASSERT_TRUE(r.Failure.empty()) << r.Failure;
    EXPECT_TRUE(WIFSIGNALED(r.Status) && WTERMSIG(r.Status) == signal)
        << strsignal(signal) << ": " << r.Seen.Skip;
    EXPECT_EQ(Describe(dir.path().toStdString()), "folder: zelkor.ini") << strsignal(signal);
    EXPECT_EQ(Get(path), FileOf({kNew, kOld})) << strsignal(signal);
  }
}

// A file that cannot be read leaves the table empty for the player without a word, and says
// why in one line that a developer can turn on.
TEST(UnreadableScoreFile, IsLoggedOnceWhenTurnedOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.filePath(QStringLiteral("zelkor.ini")).toStdString();
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  test::LogCapture log(QStringLiteral("zelkor.scores.info=true"));
  ScoreFile file(path);
  HighScores table;
  LoadHighScores(table, file);
  EXPECT_EQ(table, HighScores{});
  EXPECT_EQ(log.Take(),
            QStringList{QString::fromStdString("zelkor.scores: The score file " + path +
                                               " cannot be read: the table starts empty")});

  // A file that reads says nothing, and without the rule nothing is said at all.
  const std::string readable = dir.filePath(QStringLiteral("other.ini")).toStdString();
  Put(readable, kOldFile);
  ScoreFile other(readable);
  LoadHighScores(table, other);
  EXPECT_EQ(log.Take(), QStringList());
  QLoggingCategory::setFilterRules(QStringLiteral("zelkor.scores.info=false"));
  LoadHighScores(table, file);
  EXPECT_EQ(log.Take(), QStringList());
}

}  // namespace
}  // namespace zelkor
