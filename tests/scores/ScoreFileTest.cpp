// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scores/ScoreFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "scores/IniText.h"

namespace zelkor {
namespace {

// Tests how a high score table is read from INI text and written back, first in memory and then
// through a file on disk. In memory, bytes go into an IniText, ReadHighScores makes a table from
// it, and WriteHighScores puts a changed table back into the same text, whose bytes are compared.
// The Read and Write suites run from tables of cases, and the small builders here supply their
// expected bytes and rows. The disk tests go through ScoreFile and give each test its own
// temporary directory, so they share no files.
std::string EmptySection(int i) {
  return "[" + std::to_string(i) +
         "]\r\nName=--------\r\nDate=----/--/--\r\nScore=---\r\nAccuracy=---%\r\n";
}

// Builds the sections from row `from` to the last one. Cases that spell out row 0 by hand append
// EmptyFile(1), and those that spell out rows 0 and 1 append EmptyFile(2).
std::string EmptyFile(int from = 0) {
  std::string bytes;
  for (int i = from; i < kHighScoreRows; ++i) bytes += EmptySection(i);
  return bytes;
}

HighScoreRec Row(std::string name, std::string_view date, std::string score,
                 std::string_view accuracy) {
  HighScoreRec row;
  row.Name = std::move(name);
  row.Date = date;
  row.Score = std::move(score);
  row.Accuracy = accuracy;
  return row;
}

struct ReadCase {
  const char* Name;
  std::string Bytes;
  std::function<void(HighScores&)> Expect;  // applied to a table of empty rows
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failure would dump the raw bytes of the object.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class Read : public testing::TestWithParam<ReadCase> {};

TEST_P(Read, GivesTheRowsWithTheirDefaults) {
  // Starts from default rows, so a case states just the fields that differ. The whole table is
  // compared, which means a value landing in the wrong row fails too.
  HighScores expected;
  GetParam().Expect(expected);
  EXPECT_EQ(ReadHighScores(IniText(GetParam().Bytes)), expected);
}

// Where a section or key repeats, the first one counts: in FirstSectionAndKeyWin the second [0] is
// passed over whole, so its Score=5 leaves the default in place. Section names must match as text,
// so [00] is not row 0. The last argument turns Name into part of the test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Read,
    testing::Values(
        ReadCase{"NoFile", "", [](HighScores&) {}},
        ReadCase{"WindowsFile",
                 "[0]\r\nName=Ann\r\nDate=18.12.2026\r\nScore=12\r\nAccuracy=80%\r\n"
                 "[9]\r\nName=Bob\r\nDate=1/2/03\r\nScore=1\r\nAccuracy=5%\r\n",
                 [](HighScores& t) {
                   t[0] = Row("Ann", "18.12.2026", "12", "80%");
                   t[9] = Row("Bob", "1/2/03", "1", "5%");
                 }},
        ReadCase{"NamesInAnyCase", "[0]\nNAME=Ann\nscore=3\n",
                 [](HighScores& t) {
                   t[0].Name = "Ann";
                   t[0].Score = "3";
                 }},
        ReadCase{"BlanksAroundNamesAndValues", "  [ 1 ]  \n \tName  =   Ann Lee \t\nScore=  7\n",
                 [](HighScores& t) {
                   // Blanks inside a value stay; those around it, around the key and inside the
                   // section brackets do not count.
                   t[1].Name = "Ann Lee";
                   t[1].Score = "7";
                 }},
        ReadCase{"OnePairOfQuotes",
                 "[0]\nName=\"  Ann \"\n[1]\nName='Bob'\n[2]\nName=\"Cy'\n[3]\nName=\"\"x\"\"\n",
                 [](HighScores& t) {
                   // Blanks outside the quotes are dropped first, then one matching pair of
                   // quotes, so the blanks within survive.
                   t[0].Name = "  Ann ";
                   t[1].Name = "Bob";
                   // The quotes do not match, so both belong to the value.
                   t[2].Name = "\"Cy'";
                   // Just the outer pair goes: \""x"\" would be wrong to expect here, as ""x""
                   // reads as "x" with its inner quotes.
                   t[3].Name = "\"x\"";
                 }},
        ReadCase{"EmptyValuesAreEmptyText", "[0]\nName=\nDate=\nScore=\nAccuracy= \n",
                 [](HighScores& t) { t[0] = Row("", "", "", ""); }},
        ReadCase{"ALoneCarriageReturnEndsALine", "[0]\rName=Ann\rScore=4\r\n[1]\nScore=2",
                 [](HighScores& t) {
                   // A lone \r ends a line just as \n does, while \r\n counts as one end. The last
                   // line needs no end at all.
                   t[0].Name = "Ann";
                   t[0].Score = "4";
                   t[1].Score = "2";
                 }},
        ReadCase{"MissingKeysKeepTheirDefaults", "[4]\r\nScore=9\r\n",
                 [](HighScores& t) { t[4].Score = "9"; }},
        ReadCase{"ByteOrderMarkAndNoLastLineEnd", "\xEF\xBB\xBF[0]\r\nName=Ann",
                 [](HighScores& t) { t[0].Name = "Ann"; }},
        ReadCase{"Windows1252BytesAreKept", "[0]\r\nName=J\xF6rg\r\n",
                 [](HighScores& t) { t[0].Name = "J\xF6rg"; }},
        ReadCase{"DateAndAccuracyAreCut", "[0]\nDate=2026/12/18 Fri\nAccuracy=100%%\n",
                 [](HighScores& t) {
                   // The first 10 characters of the date and the first 4 of the accuracy are kept,
                   // so " Fri" and the second % go.
                   t[0].Date = "2026/12/18";
                   t[0].Accuracy = "100%";
                 }},
        ReadCase{"FirstSectionAndKeyWin", "[0]\nName=A\nName=B\n[0]\nName=C\nScore=5\n",
                 [](HighScores& t) { t[0].Name = "A"; }},
        ReadCase{"OtherLinesAreNotKeys",
                 "Name=Top\n; comment\n[00]\nName=X\n[0]\n;Name=Y\nName\n[ignored\nName=Z\n",
                 [](HighScores& t) { t[0].Name = "Z"; }},
        ReadCase{"JunkAndNulBytes", std::string("\x01\xFF[0]\n[0]\nName=a\0b\n\0\0", 19),
                 [](HighScores& t) { t[0].Name = std::string("a\0b", 3); }}),
    [](const auto& info) { return info.param.Name; });

struct WriteCase {
  const char* Name;
  std::string Before;
  std::function<void(HighScores&)> Change;  // applied to the table read from Before
  std::string After;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.Name; }

class Write : public testing::TestWithParam<WriteCase> {};

TEST_P(Write, ChangesOnlyTheLinesItMust) {
  const WriteCase& c = GetParam();
  // The same IniText is read and then written, because the writer edits the text it is given:
  // comments, foreign keys and spacing in the result come from here.
  IniText text(c.Before);
  HighScores table = ReadHighScores(text);
  c.Change(table);
  WriteHighScores(table, text);
  EXPECT_EQ(text.Bytes(), c.After);
  // Reading the result afresh must give the table that was written, which catches a wrong
  // expectation in After as well as a value that does not survive the trip.
  EXPECT_EQ(ReadHighScores(IniText(text.Bytes())), table);
}

// Uses \n line ends, blank lines, a comment and a foreign section. Lines the writer adds end in
// \r\n, so a line rewritten without need would show up in the comparison.
const std::string kLfFile = [] {
  std::string bytes = "; Zelkor scores\n\n";
  for (int i = 0; i < kHighScoreRows; ++i) {
    bytes +=
        "[" + std::to_string(i) + "]\nName=--------\nDate=----/--/--\nScore=---\nAccuracy=---%\n\n";
  }
  return bytes + "[Other]\nKey=1\n";
}();

// Replaces the first match only, so callers put the section header in `from`: a line such as
// Name=-------- occurs in each row. The text must contain `from`, or replace throws
// std::out_of_range.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
  return bytes.replace(bytes.find(from), from.size(), to);
}

// A line is rewritten when its value has to change, and it then keeps its key spelling and line
// end. Missing keys go after the last key of their section, ahead of blank lines and comments, and
// missing sections go at the end of the file; both get \r\n even in a file of \n lines. Values too
// long for their field are shortened on writing even when Change does nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Write,
    testing::Values(
        WriteCase{"NewFileHoldsEveryRowInOrder", "", [](HighScores&) {}, EmptyFile()},
        WriteCase{"UnchangedFileKeepsEveryByte", kLfFile, [](HighScores&) {}, kLfFile},
        WriteCase{"ChangedValueKeepsTheLineEnd", kLfFile, [](HighScores& t) { t[0].Name = "Ann"; },
                  Replaced(kLfFile, "[0]\nName=--------\n", "[0]\nName=Ann\n")},
        WriteCase{"ChangedValueKeepsTheKeySpelling", "[0]\r\n NAME = Old \r\n",
                  [](HighScores& t) { t[0].Name = "New"; },
                  "[0]\r\n NAME = New\r\nDate=----/--/--\r\nScore=---\r\nAccuracy=---%\r\n" +
                      EmptyFile(1)},
        WriteCase{"ValueThatReadsTheSameKeepsItsSpacingAndQuotes", "[0]\nName = \"Ann\"  \n",
                  [](HighScores& t) { t[0].Name = "Ann"; },
                  "[0]\nName = \"Ann\"  \nDate=----/--/--\r\nScore=---\r\nAccuracy=---%\r\n" +
                      EmptyFile(1)},
        WriteCase{"MissingKeyGoesAfterTheLastKeyOfItsSection",
                  "[0]\r\nName=A\r\nX=1\r\n\r\n; rows\r\n[1]\r\n", [](HighScores&) {},
                  "[0]\r\nName=A\r\nX=1\r\nDate=----/--/--\r\nScore=---\r\nAccuracy=---%\r\n\r\n; "
                  "rows\r\n"
                  "[1]\r\nName=--------\r\nDate=----/--/--\r\nScore=---\r\nAccuracy=---%\r\n" +
                      EmptyFile(2)},
        WriteCase{"LastLineWithoutAnEndGetsOne", "[Other]\nKey=1", [](HighScores&) {},
                  "[Other]\nKey=1\r\n" + EmptyFile()},
        WriteCase{"ByteOrderMarkStays", "\xEF\xBB\xBF" + EmptyFile(),
                  [](HighScores& t) { t[9].Score = "4"; },
                  "\xEF\xBB\xBF" + Replaced(EmptyFile(),
                                            "[9]\r\nName=--------\r\nDate=----/--/--\r\nScore=---",
                                            "[9]\r\nName=--------\r\nDate=----/--/--\r\nScore=4")},
        WriteCase{
            "Windows1252NameMovesDownUnchanged",
            "[0]\r\nName=J\xF6rg\r\nDate=1.1.03\r\nScore=5\r\nAccuracy=50%\r\n" + EmptyFile(1),
            [](HighScores& t) { AddHighScore(t, 0, "Zo\xC3\xAB", "2.1.03", 9, 9); },
            "[0]\r\nName=Zo\xC3\xAB\r\nDate=2.1.03\r\nScore=9\r\nAccuracy=100%\r\n"
            "[1]\r\nName=J\xF6rg\r\nDate=1.1.03\r\nScore=5\r\nAccuracy=50%\r\n" +
                EmptyFile(2)},
        WriteCase{"OverlongValuesAreWrittenBackCut",
                  "[0]\r\nDate=2026/12/18 Fri\r\nAccuracy=100%%\r\n", [](HighScores&) {},
                  "[0]\r\nDate=2026/12/18\r\nAccuracy=100%\r\nName=--------\r\nScore=---\r\n" +
                      EmptyFile(1)}),
    [](const auto& info) { return info.param.Name; });

TEST(Names, ComeBackExactlyAsTyped) {
  // Names that a bare INI value would lose or alter: outer blanks are trimmed on reading and a
  // matching pair of quotes is removed, so the writer has to protect them.
  for (const std::string name : {"", " ", "  Ann  ", "\"Ann\"", "'Ann'", "\"", "\"Ann'", "a=b",
                                 "[0]", "; not a comment", "\tTab", "<b>Ann</b>", "Zo\xC3\xAB"}) {
    IniText text;
    HighScores table;
    table[3].Name = name;
    WriteHighScores(table, text);
    EXPECT_EQ(ReadHighScores(IniText(text.Bytes()))[3].Name, name) << name;
  }
}

TEST(Names, LineBreaksCannotSplitTheFile) {
  IniText text;
  HighScores table;
  // Written as it stands, this name would open a section [1] and give it a score.
  table[0].Name = "Ann\r\n[1]\r\nScore=99";
  WriteHighScores(table, text);
  const HighScores back = ReadHighScores(IniText(text.Bytes()));
  // Each \r and each \n turns into one space, hence two spaces for each \r\n.
  EXPECT_EQ(back[0].Name, "Ann  [1]  Score=99");
  EXPECT_EQ(back[1], HighScoreRec{});
}

// UTF-8 text as UTF-16 with its mark, in either byte order.
std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Walks UTF-16 code units, not characters, so a character above U+FFFF gives two: U+1F6A2
  // becomes D83D DEA2.
  for (const QChar c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
    const auto hi = static_cast<char>(c.unicode() >> 8);
    const auto lo = static_cast<char>(c.unicode() & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

// A table saved by the Windows profile functions into a file of UTF-16 is read, and written
// back in UTF-16, in its byte order, changing only what changed.
TEST(Utf16File, IsReadAndWrittenInUtf16) {
  // Date and Accuracy are left out on purpose of the rows, so the write has to add lines in UTF-16
  // as well as change some.
  const std::string before =
      "; \xE2\x98\x85 kept\r\n[0]\r\nName=\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD "
      "\xF0\x9F\x9A\xA2\r\nScore=7\r\n";
  for (const bool bigEndian : {false, true}) {
    IniText text(Utf16(before, bigEndian));
    EXPECT_TRUE(text.IsUtf16());
    HighScores table = ReadHighScores(text);
    // Values reach the table as UTF-8 whatever the encoding of the file.
    EXPECT_EQ(table[0].Name, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xF0\x9F\x9A\xA2");
    EXPECT_EQ(table[0].Score, "7");
    EXPECT_EQ(text.Bytes(), Utf16(before, bigEndian)) << "reading alone changes nothing";
    HighScoreRec zoe;
    zoe.Name = "Zo\xC3\xAB";
    zoe.Score = "9";
    InsertHighScore(table, 0, zoe);
    WriteHighScores(table, text);
    // The same table is written into the UTF-8 twin of the text, and that result is converted. The
    // two edits must match, leaving the encoding as the sole difference.
    IniText expected(before);
    WriteHighScores(table, expected);
    EXPECT_EQ(text.Bytes(), Utf16(expected.Bytes(), bigEndian)) << bigEndian;
    EXPECT_EQ(ReadHighScores(IniText(text.Bytes())), table);
  }
  // What is not UTF-16 after the mark cannot be written back as it came.
  EXPECT_TRUE(IniText::Readable(Utf16(before, false)));
  // FF FE counts as a mark only at the start; inside a value these are ordinary bytes.
  EXPECT_TRUE(IniText::Readable("[0]\r\nName=\xFF\xFE"));
  EXPECT_FALSE(IniText::Readable(Utf16(before, false) + "x"));                  // odd length
  EXPECT_FALSE(IniText::Readable(std::string("\xFF\xFE\x3D\xD8\x41\x00", 6)));  // half a pair
  // DEA2 is the second half of a pair with no first half before it.
  EXPECT_FALSE(IniText::Readable(std::string("\xFE\xFF\xDE\xA2", 4)));
}

class OnDisk : public testing::Test {
 protected:
  std::string Path(const char* name = "zelkor.ini") const {
    return QDir(dir_.path()).filePath(name).toStdString();
  }
  static void Put(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the code under test opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Hidden files are listed too, so a leftover temporary file with a leading dot would be noticed.
  QStringList Entries() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

  QTemporaryDir dir_;
};

TEST_F(OnDisk, TheTableSurvivesASaveAndALoad) {
  ScoreFile file(Path());
  HighScores table;
  // The file does not exist yet; loading must leave the default rows and not throw.
  LoadHighScores(table, file);
  EXPECT_EQ(table, HighScores{});
  // 7 hits of 9 shots are 77.8 percent, saved as 78%.
  AddHighScore(table, 0, "Ann", "18.12.2026", 7, 9);
  SaveHighScores(table, file);
  EXPECT_EQ(Entries(), QStringList{"zelkor.ini"});  // no temporary file left behind

  HighScores again;
  LoadHighScores(again, file);
  EXPECT_EQ(again, table);
  // The first section is 55 bytes long: 5 for the header, then 10, 17, 9 and 14 for the four keys,
  // line ends included.
  EXPECT_EQ(Get(Path()).substr(0, 55),
            "[0]\r\nName=Ann\r\nDate=18.12.2026\r\nScore=7\r\nAccuracy=78%\r\n");
}

TEST_F(OnDisk, ASaveKeepsWhatElseTheFileHoldsAndItsMode) {
  Put(Path(), "[Mine]\nKept=yes\n");
  // chmod sets the mode exactly, whatever the umask, so the check below can ask for the same bits.
  ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
  ScoreFile file(Path());
  SaveHighScores(HighScores{}, file);
  EXPECT_EQ(Get(Path()), "[Mine]\nKept=yes\n" + EmptyFile());
  struct stat st {};
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(OnDisk, ASaveIntoAMissingDirectoryFailsWithTheFileName) {
  const std::string path = Path("missing") + "/zelkor.ini";
  try {
    ScoreFile file(path);
    SaveHighScores(HighScores{}, file);
    FAIL() << "the save did not fail";
  } catch (const WriteError& e) {
    // The message is compared as well as the type, which is why this is a try block and not
    // EXPECT_THROW.
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
  }
}

// A failing disk: writes past a few bytes fail, whoever runs the test (root included).
class FileSizeLimit {
 public:
  // Lowers a limit of the whole process, so other files written meanwhile are held to it too. Keep
  // the object's scope short.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // A write past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    // Comes after the limit is lifted, so no write can meet the low limit with the default handler
    // back in place.
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(OnDisk, AFailedSaveLeavesTheOldFileAsItWas) {
  const std::string old = "[0]\r\nName=Old\r\nScore=3\r\n[Mine]\r\nKept=yes\r\n";
  Put(Path(), old);
  HighScores table;
  AddHighScore(table, 0, "New", "d", 9, 9);
  {
    // Both the old file and the new table need more than 16 bytes, so the save must fail part-way.
    const FileSizeLimit limit(16);
    try {
      ScoreFile file(Path());
      SaveHighScores(table, file);
      // Unlike FAIL, this does not leave the test, so the file and the directory are still checked
      // below.
      ADD_FAILURE() << "the save did not fail";
    } catch (const WriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + Path());
    }
  }
  EXPECT_EQ(Get(Path()), old);
  EXPECT_EQ(Entries(), QStringList{"zelkor.ini"});
}

TEST_F(OnDisk, TheDefaultNameIsInTheCurrentDirectory) {
  EXPECT_EQ(ScoreFile().FileName(), "./zelkor.ini");
  const QString cwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
  ScoreFile file;
  SaveHighScores(HighScores{}, file);
  // The current directory belongs to the whole process, so it is put back before the temporary
  // directory is removed and later tests run.
  QDir::setCurrent(cwd);
  EXPECT_EQ(Get(Path()), EmptyFile());
}

}  // namespace
}  // namespace zelkor
