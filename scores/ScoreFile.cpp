// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scores/ScoreFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include "scores/Log.h"

namespace zelkor {
namespace {

constexpr std::string_view kName = "Name";
constexpr std::string_view kDate = "Date";
constexpr std::string_view kScore = "Score";
constexpr std::string_view kAccuracy = "Accuracy";

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  bool Close() {
    const bool ok = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }

 private:
  int fd_;
};

bool WriteAllAt(int fd, std::string_view bytes) {
  off_t at = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const ScoreFile& file) {
  throw WriteError(QCoreApplication::translate("zelkor::ScoreFile", "Unable to write to %1")
                       .arg(QString::fromStdString(file.FileName()))
                       .toStdString());
}

// The file's bytes and what was seen of it. Only a regular file is opened at all, so that a
// pipe, a device or a socket of that name is never waited on or disturbed.
struct Snapshot {
  ScoreFile::State State;
  std::string Bytes;
  uint64_t Links = 0;
  uid_t Owner = 0;
  gid_t Group = 0;
  mode_t Mode = 0;
};

Snapshot ReadSnapshot(const std::string& path) {
  using Kind = ScoreFile::State::Kind;
  Snapshot seen;
  const auto failed = [&seen](bool missing) {
    seen = Snapshot{};
    seen.State.Type = missing ? Kind::Missing : Kind::Unreadable;
    return seen;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return failed(errno == ENOENT);
  if (!S_ISREG(st.st_mode)) return failed(false);
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return failed(errno == ENOENT);
  // The name may have been given to something else since the look.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return failed(false);
  seen.Bytes.reserve(static_cast<std::size_t>(st.st_size));
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(false);
    if (n == 0) break;
    seen.Bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  // A file that could not be written back as it is read is as good as unreadable.
  if (!IniText::Readable(seen.Bytes)) return failed(false);
  seen.State.Type = Kind::Regular;
  seen.State.Device = st.st_dev;
  seen.State.Inode = st.st_ino;
  seen.State.Size = seen.Bytes.size();
  seen.State.ModifiedNs =
      static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  seen.State.Hash = std::hash<std::string_view>{}(seen.Bytes);
  seen.Links = st.st_nlink;
  seen.Owner = st.st_uid;
  seen.Group = st.st_gid;
  seen.Mode = st.st_mode;
  return seen;
}

// The file that `path` names once its symbolic links are followed; it need not exist.
std::optional<std::string> LinkTarget(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    const std::string_view link(buffer.data(), static_cast<std::size_t>(n));
    if (link.starts_with('/')) {
      path = link;
    } else {
      path = DirectoryOf(path).append("/").append(link);
    }
  }
  return std::nullopt;  // a loop of links
}

// SIGTERM, SIGINT and SIGHUP, which end the program, wait while the file is written and end it
// right after, so that a logout or a kill during the save never leaves the file half-written
// or a temporary file behind.
class TerminationDeferred {
 public:
  TerminationDeferred() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      struct sigaction held {};
      held.sa_handler = &TerminationDeferred::Note;
      sigemptyset(&held.sa_mask);
      replaced_[i] = ::sigaction(kSignals[i], nullptr, &old_[i]) == 0 &&
                     old_[i].sa_handler == SIG_DFL && ::sigaction(kSignals[i], &held, nullptr) == 0;
    }
  }
  TerminationDeferred(const TerminationDeferred&) = delete;
  TerminationDeferred& operator=(const TerminationDeferred&) = delete;
  ~TerminationDeferred() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      if (replaced_[i]) ::sigaction(kSignals[i], &old_[i], nullptr);
    }
    if (const int signal = pending_; signal != 0) {
      pending_ = 0;
      ::raise(signal);
    }
  }

 private:
  static void Note(int signal) { pending_ = signal; }

  static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};
  static inline volatile std::sig_atomic_t pending_ = 0;
  std::array<struct sigaction, kSignals.size()> old_{};
  std::array<bool, kSignals.size()> replaced_{};
};

// Two copies of the game that close at the same moment save one after the other: each holds
// a lock on the score file's folder from reading the file again to writing it. A folder that
// cannot be opened or locked at all (a file system without locks) is written without the lock;
// a lock that another copy keeps for long (stopped, or on a very slow disk) is not waited for
// for ever, and the save then writes nothing, as a stale table of that copy could still replace
// what this one wrote.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_.get() < 0) return;
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    timedOut_ = true;
  }

  bool TimedOut() const { return timedOut_; }

 private:
  Descriptor fd_;  // closing it releases the lock
  bool timedOut_ = false;
};

// A save's temporary file beside the target "<name>" is "." + "<name>" + kTemporaryMarker +
// six letters or digits: hidden, and of a kind no player gives a copy, so that the clean-up
// never takes a file of theirs. Its writer holds a lock on it from its creation to its rename.
constexpr std::string_view kTemporaryMarker = ".saving.";
constexpr std::size_t kRandomLength = 6;

std::string TemporaryPrefix(const std::string& path) {
  std::string prefix = DirectoryOf(path);
  return prefix.append("/.").append(BaseNameOf(path)).append(kTemporaryMarker);
}

bool IsTemporaryName(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix) || entry.size() != prefix.size() + kRandomLength) return false;
  return std::ranges::all_of(entry.substr(prefix.size()),
                             [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Removes what saves that were killed left of their temporary files beside the target: a
// plain file of this user with a temporary file's name and no other link, that no save is
// still writing (its writer's lock is gone with it).
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  Descriptor dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() < 0) return;
  DIR* dir = ::fdopendir(::dup(dirFd.get()));
  if (dir == nullptr) return;
  const std::string prefix = "." + name + std::string(kTemporaryMarker);
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName(static_cast<const char*>(entry->d_name));
    if (IsTemporaryName(entryName, prefix)) candidates.emplace_back(entryName);
  }
  ::closedir(dir);
  for (const std::string& entryName : candidates) {
    const Descriptor fd(::openat(dirFd.get(), entryName.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    struct stat named {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid() || st.st_nlink != 1 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    // The name must still be the file that was found unlocked.
    if (::fstatat(dirFd.get(), entryName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_ino == st.st_ino && named.st_dev == st.st_dev) {
      ::unlinkat(dirFd.get(), entryName.c_str(), 0);
    }
  }
}

void SyncFolder(const std::string& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// Whether the file at `path` is still the one a save read, just before the save puts its text
// in its place. Another program may have written it meanwhile: one that ignores the lock (a
// text editor, an old version of the game) or a copy of the game whose wait for the lock
// timed out before this version refused to write.
bool Unchanged(const std::string& path, const Snapshot& old) {
  return ReadSnapshot(path).State == old.State;
}

enum class Replaced : uint8_t { Done, Failed, TryNamed, Changed };

// A file with several hard links is rewritten where it is. The room for the new text is taken
// first, so a full disk fails before a byte changes; a write that fails half-way puts the old
// text back.
Replaced RewriteInPlace(const std::string& path, std::string_view bytes, const Snapshot& old) {
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_ino != old.State.Inode || st.st_dev != old.State.Device) {
    return Replaced::Failed;
  }
  if (bytes.size() > old.Bytes.size() &&
      ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return Replaced::Failed;
  }
  if (!Unchanged(path, old)) return Replaced::Changed;
  if (!WriteAllAt(fd.get(), bytes) ||
      ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd.get()) != 0) {
    // The old text back, as far as the disk takes it; the save fails either way.
    if (WriteAllAt(fd.get(), old.Bytes) &&
        ::ftruncate(fd.get(), static_cast<off_t>(old.Bytes.size())) == 0) {
      ::fsync(fd.get());
    }
    return Replaced::Failed;
  }
  return fd.Close() ? Replaced::Done : Replaced::Failed;
}

// The mode a new file gets: the usual one for the user's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary file's name beside `path` that nothing has yet, for linking an unnamed file into
// the folder. Should every try be taken, the link fails on the last one and the save with it.
std::string FreshTemporaryName(const std::string& path) {
  static constexpr std::string_view kChars =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
  const std::string prefix = TemporaryPrefix(path);
  std::string name;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    for (std::size_t i = 0; i < kRandomLength; ++i) name += kChars[pick(random)];
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) break;
  }
  return name;
}

// The new file's owner and group are the old file's as far as the system lets this user give
// them. A group that cannot be given keeps no rights: the group the file gets instead is
// not one the player chose to share it with.
mode_t GiveOwnership(int fd, const Snapshot& old) {
  mode_t mode = old.Mode & 07777;
  if (::fchown(fd, old.Owner, old.Group) == 0) return mode;
  struct stat st {};
  if (::fchown(fd, static_cast<uid_t>(-1), old.Group) != 0 &&
      (::fstat(fd, &st) != 0 || st.st_gid != old.Group)) {
    mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
  }
  return mode;
}

// One attempt at replacing the file: the new text goes to a temporary file beside the target,
// with the old file's permissions, owner and group, reaches the disk and is renamed over the
// target, unless the target has changed since the save read it. With `unnamed` the temporary
// file has no name until it is whole, so that a save that is killed leaves nothing behind;
// file systems without unnamed files get a named one, which the next save removes.
Replaced TryReplace(const std::string& path, std::string_view bytes, const Snapshot& old,
                    bool unnamed) {
  const std::string folder = DirectoryOf(path);
  std::string temp = unnamed ? std::string() : TemporaryPrefix(path) + "XXXXXX";
  Descriptor fd(unnamed ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)
                        : ::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    // A file system without unnamed files answers that it does not know the flag.
    const bool unsupported = errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
    temp.clear();  // mkostemp made nothing
    return unnamed && unsupported ? Replaced::TryNamed : Replaced::Failed;
  }
  // Held until the file is renamed or removed, so that no clean-up takes it meanwhile.
  ::flock(fd.get(), LOCK_EX | LOCK_NB);
  const bool exists = old.State.Type == ScoreFile::State::Kind::Regular;
  const mode_t mode = exists ? GiveOwnership(fd.get(), old) : NewFileMode();
  bool ok = ::fchmod(fd.get(), mode) == 0 && WriteAllAt(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  if (ok && unnamed) {
    temp = FreshTemporaryName(path);
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      // Without /proc the unnamed file cannot be given a name.
      return errno == ENOENT ? Replaced::TryNamed : Replaced::Failed;
    }
  }
  Replaced result = Replaced::Failed;
  if (ok && !Unchanged(path, old)) {
    result = Replaced::Changed;
  } else if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
    result = Replaced::Done;
  }
  if (result != Replaced::Done && !temp.empty()) ::unlink(temp.c_str());
  if (!fd.Close() && result == Replaced::Done) return Replaced::Failed;
  // The rename itself reaches the disk with the folder.
  if (result == Replaced::Done) SyncFolder(folder);
  return result;
}

Replaced ReplaceFile(const std::string& path, std::string_view bytes, const Snapshot& old) {
  const Replaced result = TryReplace(path, bytes, old, true);
  return result == Replaced::TryNamed ? TryReplace(path, bytes, old, false) : result;
}

}  // namespace

ScoreFile::ScoreFile(std::string fileName) : fileName_(std::move(fileName)) {}

IniText ScoreFile::Read() {
  Snapshot seen = ReadSnapshot(fileName_);
  if (seen.State.Type == State::Kind::Unreadable) {
    qCInfo(lcScores, "The score file %s cannot be read: the table starts empty", fileName_.c_str());
  }
  seen_ = seen.State;
  return IniText(seen.Bytes);
}

void ScoreFile::Update(const std::function<void(IniText& text, bool changed)>& edit) {
  const std::optional<std::string> target = LinkTarget(fileName_);
  if (!target) Fail(*this);
  const std::string folder = DirectoryOf(*target);
  const TerminationDeferred deferred;
  const FolderLock lock(folder);
  if (lock.TimedOut()) {
    throw WriteError(QCoreApplication::translate("zelkor::ScoreFile",
                                                 "Unable to write to %1: another copy of the game "
                                                 "kept it busy, so the results of this game were "
                                                 "not saved")
                         .arg(QString::fromStdString(fileName_))
                         .toStdString());
  }

  // A file that another program writes meanwhile is read and edited again, a few times.
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    const Snapshot now = ReadSnapshot(*target);
    // A file that cannot be read is never replaced: it may hold what the player wants kept.
    if (now.State.Type == State::Kind::Unreadable) Fail(*this);
    const bool exists = now.State.Type == State::Kind::Regular;
    // Permissions are asked of the system as they bind this user (root passes).
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0 ||
        (exists && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)) {
      Fail(*this);
    }

    IniText text(now.Bytes);
    edit(text, seen_.has_value() && now.State != *seen_);
    const std::string bytes = text.Bytes();

    RemoveStaleTemporaries(folder, BaseNameOf(*target));
    const Replaced result = exists && now.Links > 1 ? RewriteInPlace(*target, bytes, now)
                                                    : ReplaceFile(*target, bytes, now);
    if (result == Replaced::Changed && attempt < kAttempts) continue;
    if (result != Replaced::Done) Fail(*this);
    seen_ = ReadSnapshot(*target).State;
    return;
  }
}

HighScores ReadHighScores(const IniText& text) {
  HighScores table;
  for (int i = 0; i < kHighScoreRows; ++i) {
    const std::string section = std::to_string(i);
    HighScoreRec& row = table[static_cast<std::size_t>(i)];
    row.Name = text.Value(section, kName).value_or(std::string(kEmptyName));
    row.Date = text.Value(section, kDate).value_or(std::string(kEmptyDate));
    row.Score = text.Value(section, kScore).value_or(std::string(kEmptyScore));
    row.Accuracy = text.Value(section, kAccuracy).value_or(std::string(kEmptyAccuracy));
  }
  return table;
}

void WriteHighScores(const HighScores& table, IniText& text) {
  for (int i = 0; i < kHighScoreRows; ++i) {
    const std::string section = std::to_string(i);
    const HighScoreRec& row = table[static_cast<std::size_t>(i)];
    text.SetValue(section, kName, row.Name);
    text.SetValue(section, kDate, row.Date.str());
    text.SetValue(section, kScore, row.Score);
    text.SetValue(section, kAccuracy, row.Accuracy.str());
  }
}

void LoadHighScores(HighScores& table, ScoreFile& file) { table = ReadHighScores(file.Read()); }

void SaveHighScores(const HighScores& table, ScoreFile& file,
                    std::span<const HighScoreRec> newResults) {
  file.Update([&](IniText& text, bool changed) {
    if (!changed) {
      WriteHighScores(table, text);
      return;
    }
    // Another copy of the game saved its table meanwhile: this run's results go into that one.
    HighScores theirs = ReadHighScores(text);
    for (const HighScoreRec& row : newResults) {
      int32_t at = 0;
      try {
        if (IsHighScore(theirs, StrToInt(row.Score), at)) InsertHighScore(theirs, at, row);
      } catch (const ConvertError&) {
        // A row above that is not a number: as in a game, the result does not enter.
      }
    }
    WriteHighScores(theirs, text);
  });
}

}  // namespace zelkor
