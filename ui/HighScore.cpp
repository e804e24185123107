// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/HighScore.h"

#include <QFontMetrics>
#include <algorithm>

#include <qdrawutil.h>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QValidator>

#include "platform/OutlinedLabel.h"
#include "platform/Placement.h"

namespace zelkor {
namespace {

constexpr int kClientWidth = 369;
constexpr int kClientHeight = 309;
constexpr int kFirstRowTop = 40;
constexpr int kRowPitch = 24;
constexpr int kLineHeight = 13;

// A panel with a lowered outer and a raised inner bevel.
class BevelPanel : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, 1);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
  }
};

QFont WindowFont() {
  QFont font;
  // Liberation Sans has the metrics of the font the table was laid out for. Narrowed to the
  // face installed and hinted as a sans-serif face, as every other text of the game, so that
  // a name in a script the face lacks (Japanese, say) comes from the system's fallback for it.
  font.setStyleHint(QFont::SansSerif);
  font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
  font.setPixelSize(11);
  return InstalledFace(font);
}

// A one-line label of fixed size whose text is cut at its edge and never read as markup. Its
// side is the column's whatever the text's direction: a right-to-left name keeps its own
// order of letters but stands where every name of the column starts.
QLabel* Cell(QWidget* parent, const QString& name, const QRect& place, Qt::Alignment align) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setAlignment(align | Qt::AlignAbsolute | Qt::AlignVCenter);
  label->setGeometry(place);
  return label;
}

QLabel* Header(QWidget* parent, const QString& name, const QString& text, const QRect& place,
               Qt::Alignment align) {
  QLabel* label = Cell(parent, name, place, align);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setText(text);
  return label;
}

struct Column {
  int Left;
  int Width;
  Qt::Alignment Align;
};

// Names, scores, accuracies and dates: labels 1-10, 11-20, 21-30 and 31-40.
constexpr Column kColumns[] = {{16, 121, Qt::AlignLeft},
                               {136, 48, Qt::AlignRight},
                               {224, 40, Qt::AlignRight},
                               {296, 49, Qt::AlignLeft}};

QString CellName(int column, int row) {
  return QStringLiteral("Label%1").arg(column * kHighScoreRows + row + 1);
}

}  // namespace

int TfrmHighScores::ShowModal() {
  CentreOnScreen(this);
  return exec();
}

TfrmHighScores::TfrmHighScores(QWidget* parent) : QDialog(parent) {
  setObjectName("frmHighScores");
  setWindowTitle(tr("Best players"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  setFixedSize(kClientWidth, kClientHeight);

  auto* panel = new BevelPanel(this);
  panel->setObjectName("Panel1");
  panel->setGeometry(0, 0, kClientWidth, 281);

  Header(panel, "lblName", tr("Player"), {16, 8, 137, kLineHeight}, Qt::AlignLeft);
  Header(panel, "lblScore", tr("Score"), {136, 8, 48, kLineHeight}, Qt::AlignRight);
  Header(panel, "lblAccuracy", tr("Accuracy"), {210, 8, 54, kLineHeight}, Qt::AlignRight);
  Header(panel, "lblDate", tr("Date"), {296, 8, 48, kLineHeight}, Qt::AlignLeft);

  auto* bevel = new QFrame(panel);
  bevel->setObjectName("Bevel1");
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel->setGeometry(8, 28, 345, 2);

  // The sans-serif face is a little wider than the one the table was laid out for, so a full
  // date such as 2026/12/18 would lose its last digit at the cell's edge: the date column draws
  // its digits just narrower, enough for the widest ten-character date to fit.
  QFont dateFont = font();
  const int widestDate = QFontMetrics(dateFont).horizontalAdvance(QStringLiteral("0000/00/00"));
  const int dateWidth = kColumns[3].Width;
  if (widestDate > dateWidth) dateFont.setStretch(std::max(50, 100 * dateWidth / widestDate));

  for (int column = 0; column < 4; ++column) {
    const Column& c = kColumns[column];
    for (int row = 0; row < kHighScoreRows; ++row) {
      QLabel* cell = Cell(panel, CellName(column, row),
                          {c.Left, kFirstRowTop + kRowPitch * row, c.Width, kLineHeight}, c.Align);
      if (column == 3) cell->setFont(dateFont);
      if (row == 0) {
        QPalette red = cell->palette();
        red.setColor(QPalette::WindowText, QColor(255, 0, 0));
        cell->setPalette(red);
      }
    }
  }

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName("btnOk");
  ok->setGeometry(0, 284, kClientWidth, 25);
  ok->setDefault(true);
  // Esc reaches reject(), so OK, Esc and the close box all close the window alike.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmHighScores::Fill(const HighScores& table) {
  for (int row = 0; row < kHighScoreRows; ++row) {
    const HighScoreRec& rec = table[static_cast<std::size_t>(row)];
    const std::string* texts[] = {&rec.Name, &rec.Score, &rec.Accuracy.str(), &rec.Date.str()};
    for (int column = 0; column < 4; ++column) {
      if (auto* label = findChild<QLabel*>(CellName(column, row))) {
        label->setText(DisplayText(*texts[column]));
      }
    }
  }
}

namespace {

// Wide enough for the whole caption in a window manager's title font, which is commonly the
// interface font in bold, up to a fifth larger, next to its icon and close box.
int PromptWidth(const QString& caption, const QFont& font) {
  QFont title = font;
  title.setBold(true);
  if (title.pointSizeF() > 0) {
    title.setPointSizeF(title.pointSizeF() * 1.2);
  } else {
    title.setPixelSize(title.pixelSize() * 6 / 5);
  }
  constexpr int kIconAndButtons = 120;
  return std::max(360, QFontMetrics(title).horizontalAdvance(caption) + kIconAndButtons);
}

}  // namespace

namespace {

// Keeps the field's text as it will be stored and shown, whatever is typed or pasted into it.
class NameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    const QString entered = NameAsEntered(input);
    if (entered != input) {
      pos = static_cast<int>(std::min(NameAsEntered(input.left(pos)).size(), entered.size()));
      input = entered;
    }
    return Acceptable;
  }
};

}  // namespace

NamePrompt::NamePrompt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  const QString caption = tr("You achieved a High Score result!");
  setWindowTitle(caption);
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(tr("Please input your name"), this);
  prompt->setTextFormat(Qt::PlainText);
  layout->addWidget(prompt);

  // The name that stands for none, in the player's language ("Unknown" in English).
  edit_ = new QLineEdit(tr("Unknown"), this);
  edit_->setMaxLength(static_cast<int>(kMaxNameLength));
  edit_->setValidator(new NameValidator(edit_));
  edit_->selectAll();
  edit_->setMinimumWidth(240);
  layout->addWidget(edit_);
  prompt->setBuddy(edit_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  edit_->setFocus();
  // A fixed size: the close box is the prompt's only caption button.
  const QSize hint = sizeHint();
  setFixedSize(std::max(hint.width(), PromptWidth(caption, font())), hint.height());
}

std::string NamePrompt::Answer() const {
  if (result() != QDialog::Accepted) return tr("Unknown").toStdString();
  return edit_->text().toStdString();
}

std::string NamePrompt::Ask(QWidget* parent) {
  NamePrompt prompt(parent);
  prompt.exec();
  return prompt.Answer();
}

}  // namespace zelkor
