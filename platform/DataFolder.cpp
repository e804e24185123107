// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/Files.h"

namespace zelkor {
namespace {

// What earlier starts installed as the music: the hash of the copy's bytes, beside it.
constexpr const char* kInstalledRecord = ".midi.mid.installed";

std::optional<std::string> ReadAll(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string HashOf(const std::string& bytes) {
  return QCryptographicHash::hash(
             QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
             QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

std::string Reason(int error) { return std::strerror(error); }

DataFolderFailure Failure(const char* sentence, const std::string& folder = {},
                          const std::string& reason = {}, const std::string& packaged = {}) {
  return {sentence, folder, reason, packaged};
}

// Every folder on the way, made as the XDG rules ask (0700) where missing.
bool MakeFolders(const std::string& path, int& error) {
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = path.find('/', slash + 1);
    const std::string part = path.substr(0, slash);
    struct stat st {};
    if (::stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        error = ENOTDIR;
        return false;
      }
      continue;
    }
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = errno;
      return false;
    }
  }
  return true;
}

// Puts `bytes` at `name` in `folder` whole or not at all: written, on the disk, then renamed
// over what was there. The temporary file has no name until it is whole where the file system
// allows that, so a start that is killed leaves nothing.
bool WriteWhole(const std::string& folder, const std::string& name, const std::string& bytes,
                int& error) {
  const std::string target = folder + "/" + name;
  std::string temp = folder + "/." + name + ".XXXXXX";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  const bool unnamed = fd >= 0;
  if (!unnamed) fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = ::fchmod(fd, 0644) == 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  if (ok && unnamed) {
    // A fresh name for the whole file, then the rename over the target.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    ok = ::mkstemp(temp.data()) >= 0 && ::unlink(temp.c_str()) == 0 &&
         ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  error = ok ? 0 : (errno != 0 ? errno : EIO);
  ::close(fd);
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

QString DataFolderFailure::Text() const {
  // Only as many values as the sentence has places: the toolkit warns of any left over.
  const QString text = QCoreApplication::translate("zelkor::DataFolder", Sentence);
  const QString folder = QString::fromStdString(Folder);
  const QString reason = QString::fromStdString(Reason);
  if (Packaged.empty()) return Folder.empty() ? text : text.arg(folder, reason);
  return text.arg(folder, reason, QString::fromStdString(Packaged));
}

std::string EnsureHome() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir != '/') return {};
  ::setenv("HOME", entry->pw_dir, 1);
  return entry->pw_dir;
}

DataFolder PrepareDataFolder(const std::string& packagedMusic) {
  DataFolder data;
  data.MusicFile = packagedMusic;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome != '/') ::unsetenv("XDG_DATA_HOME");
  if (EnsureHome().empty() && std::getenv("XDG_DATA_HOME") == nullptr) {
    data.Failures.push_back(
        Failure(QT_TRANSLATE_NOOP("zelkor::DataFolder",
                                  "No home folder is known for this user: the Best "
                                  "players table will not be kept")));
    return data;
  }
  data.Folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
      "/zelkor";
  int error = 0;
  if (!MakeFolders(data.Folder, error)) {
    data.Failures.push_back(
        Failure(QT_TRANSLATE_NOOP("zelkor::DataFolder",
                                  "The data folder %1 cannot be made (%2): the Best "
                                  "players table will not be kept"),
                data.Folder, Reason(error)));
    return data;
  }
  if (::chdir(data.Folder.c_str()) != 0) {
    data.Failures.push_back(
        Failure(QT_TRANSLATE_NOOP("zelkor::DataFolder",
                                  "The data folder %1 cannot be opened (%2): the "
                                  "Best players table will not be kept"),
                data.Folder, Reason(errno)));
    return data;
  }
  // A folder that is there but may not be written still shows the table it holds.
  data.InFolder = true;
  if (::access(".", W_OK | X_OK) != 0) {
    data.Failures.push_back(
        Failure(QT_TRANSLATE_NOOP("zelkor::DataFolder",
                                  "The data folder %1 cannot be written (%2): the "
                                  "Best players table will not be kept"),
                data.Folder, Reason(errno)));
  }

  data.MusicFile = kMusicFileName;
  const std::optional<std::string> packaged = ReadAll(packagedMusic);
  if (!packaged) return data;  // nothing to put there: the game plays what it finds
  const std::string installed = std::string(kMusicFileName);
  const std::optional<std::string> present = ReadAll(installed);
  const std::optional<std::string> record = ReadAll(kInstalledRecord);
  struct stat st {};
  const bool missing = ::lstat(installed.c_str(), &st) != 0 && errno == ENOENT;
  const bool ours = present && (*present == *packaged || (record && *record == HashOf(*present)));
  const bool cut = present && present->size() < packaged->size() && packaged->starts_with(*present);
  if (!missing && !ours && !cut) return data;  // the player's own piece, or not a plain file
  if (present && *present == *packaged) {
    if (!record || *record != HashOf(*packaged))
      WriteWhole(".", kInstalledRecord, HashOf(*packaged), error);
    return data;
  }
  if (!WriteWhole(".", installed, *packaged, error)) {
    data.Failures.push_back({QT_TRANSLATE_NOOP("zelkor::DataFolder",
                                               "The music cannot be copied into %1 (%2): it "
                                               "plays from %3 instead"),
                             data.Folder, Reason(error), packagedMusic});
    data.MusicFile = packagedMusic;
    return data;
  }
  // Without the record a later version cannot tell its copy from the player's own.
  WriteWhole(".", kInstalledRecord, HashOf(*packaged), error);
  return data;
}

}  // namespace zelkor
