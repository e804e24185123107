#include "scores/ScoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>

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

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// New files get the usual mode for the user's umask; a replaced file keeps its own.
mode_t ModeFor(const std::string& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string temp = path + ".XXXXXX";
  Descriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return false;
  const bool written = ::fchmod(fd.get(), ModeFor(path)) == 0 && WriteAll(fd.get(), bytes) &&
                       ::fsync(fd.get()) == 0 && fd.Close() &&
                       ::rename(temp.c_str(), path.c_str()) == 0;
  if (!written) {
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the directory.
  Descriptor dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

}  // namespace

ScoreFile::ScoreFile(std::string fileName) : fileName_(std::move(fileName)) {}

IniText ScoreFile::Read() const { return ReadExisting().value_or(IniText()); }

std::optional<IniText> ScoreFile::ReadExisting() const {
  std::ifstream in(fileName_, std::ios::binary);
  if (!in) {
    if (::access(fileName_.c_str(), F_OK) != 0 && errno == ENOENT) return IniText();
    return std::nullopt;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return IniText(bytes);
}

void ScoreFile::Write(const IniText& text) const {
  if (!ReplaceFile(fileName_, text.Bytes())) throw WriteError("Unable to write to " + fileName_);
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

void LoadHighScores(HighScores& table, const ScoreFile& file) {
  table = ReadHighScores(file.Read());
}

void SaveHighScores(const HighScores& table, const ScoreFile& file) {
  // The file is read again so that whatever else it holds now is kept.
  std::optional<IniText> text = file.ReadExisting();
  if (!text) throw WriteError("Unable to write to " + file.FileName());
  WriteHighScores(table, *text);
  file.Write(*text);
}

}  // namespace zelkor
