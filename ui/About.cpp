// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/About.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "assets/Resources.h"
#include "platform/ClickFilter.h"
#include "platform/Cursors.h"
#include "platform/FlatAnimation.h"
#include "platform/OutlinedLabel.h"
#include "platform/Picture.h"
#include "platform/Placement.h"
#include "platform/Shell.h"
#include "ui/Config.h"
#include "ui/Version.h"

namespace zelkor {
namespace {

constexpr int kWidth = 405;
constexpr int kHeight = 265;
// The right edge that the product name, version and "Freeware" share.
constexpr int kOutlinedRight = 380;
// Room the rights notice leaves after its first word for the (c) sign.
constexpr int kSignGap = 7;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const QFont& font,
                  const QColor& colour) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QLabel* MakeLink(QWidget* parent, const char* name, const char* text, QRect place) {
  QFont font = SansSerifFont(13);
  font.setUnderline(true);
  QLabel* label = MakeLabel(parent, name, QString::fromLatin1(text), font, QColor(0, 255, 255));
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A longer address than the place was drawn for widens the label about the same middle, so
  // that the whole of it shows and stays clickable.
  const int width =
      std::max(place.width(), QFontMetrics(font).horizontalAdvance(label->text()) + 2);
  label->setGeometry(place.center().x() + 1 - width / 2, place.top(), width, place.height());
  CursorSlot::Bind(label, CursorId::HandPoint);
  return label;
}

TfcLabel* MakeOutlined(QWidget* parent, const char* name, const QString& caption, int pixelHeight,
                       QColor colour, QColor outline, QRect place) {
  auto* label = new TfcLabel(parent);
  label->setObjectName(name);
  label->SetCaption(caption);
  label->SetFont(SansSerifFont(pixelHeight, true));
  label->SetFontColor(colour);
  label->SetOutlineColor(outline);
  label->SetAlignment(Qt::AlignRight);
  // Right-aligned on a shared right edge: a face wider than the place was drawn for grows to
  // the left, outline included.
  const int width =
      std::max(place.width(), QFontMetrics(label->font()).horizontalAdvance(label->Caption()) + 4);
  label->setGeometry(place.right() + 1 - width, place.top(), width, place.height());
  return label;
}

}  // namespace

QImage TfrmAbout::Picture() { return assets::LayoutPicture("TFRMABOUT", "imgAbout"); }

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmAbout(parent, Picture()) {}

TfrmAbout::TfrmAbout(QWidget* parent, const QImage& picture)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("frmAbout");
  setWindowTitle(tr("About..."));
  setModal(true);
  setFixedSize(kWidth, kHeight);

  imgAbout = new TImage(this);
  imgAbout->setObjectName("imgAbout");
  imgAbout->setGeometry(0, 0, kWidth, kHeight);
  // Sized to its picture once it has one; without one it still covers the window.
  imgAbout->SetPicture(picture);
  imgAbout->SetAutoSize(true);
  connect(imgAbout, &TImage::Click, this, &TfrmAbout::imgAboutClick);

  // The (c) sign sits over the gap the notice leaves after its first word, in the notice's
  // own size and on its baseline, 17 pixels below the top of the sign's place.
  const QRect sign(68, 238, 15, 23);
  const int baseline = sign.top() + 17;
  const QFont noticeFont = SansSerifFont(11);
  const QString notice = tr(config::RightsNotice);
  const QFontMetrics noticeMetrics(noticeFont);
  const QString firstWord = notice.section(' ', 0, 0);
  const int gapMiddle = noticeMetrics.horizontalAdvance(firstWord) +
                        noticeMetrics.horizontalAdvance(' ') * kSignGap / 2;
  lblCopyRight = MakeLabel(this, "lblCopyRight", notice, noticeFont, Qt::white);
  lblCopyRight->setGeometry(sign.center().x() - gapMiddle, baseline - noticeMetrics.ascent(),
                            noticeMetrics.horizontalAdvance(notice) + 2, noticeMetrics.height());
  OnClick(lblCopyRight, [this] { imgAboutClick(); });

  lblWWW = MakeLink(this, "lblWWW", config::WebSiteUrl, QRect(128, 120, 154, 16));
  OnClick(lblWWW, [this] { lblWWWClick(); });
  lblEmail = MakeLink(this, "lblEmail", config::SupportEmail, QRect(128, 136, 151, 16));
  OnClick(lblEmail, [this] { lblEmailClick(); });

  Label1 = MakeLabel(this, "Label1", QString(QChar(0x00a9)), noticeFont, Qt::white);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setContentsMargins(0, baseline - noticeMetrics.ascent() - sign.top(), 0, 0);
  Label1->setGeometry(sign);

  const QColor slate(144, 192, 208), navy(0, 0, 128);
  lblProgName = MakeOutlined(this, "lblProgName", "Marvolden Zelkor", 21, slate, navy,
                             QRect(211, 45, kOutlinedRight - 211, 26));
  OnClick(lblProgName, [this] { imgAboutClick(); });
  lblVersion =
      MakeOutlined(this, "lblVersion", tr("Version %1").arg(kShortVersion), 13, QColor(255, 0, 0),
                   QColor(128, 0, 0), QRect(292, 69, kOutlinedRight - 292, 18));
  OnClick(lblVersion, [this] { imgAboutClick(); });
  lblFree = MakeOutlined(this, "lblFree", tr(config::FreewareText), 13, slate, navy,
                         QRect(292, 89, kOutlinedRight - 292, 18));
  OnClick(lblFree, [this] { imgAboutClick(); });

  FlatAnimation1 = new TFlatAnimation(this);
  FlatAnimation1->setObjectName("FlatAnimation1");
  FlatAnimation1->setGeometry(80, 190, 17, 11);
  FlatAnimation1->SetFrameCount(4);
  FlatAnimation1->SetFrameWidth(17);
  FlatAnimation1->SetInterval(100);
  connect(FlatAnimation1, &TFlatAnimation::MouseDown, this, &TfrmAbout::FlatAnimation1MouseDown);
}

void TfrmAbout::PrepareAnimation(std::uint16_t langId) {
  FlatAnimation1->SetPicture(QImage());
  if (assets::HasBitmap(langId)) FlatAnimation1->SetPicture(assets::LoadBitmap(langId));
}

int TfrmAbout::ShowModal() {
  CentreOnScreen(this);
  return exec();
}

void TfrmAbout::imgAboutClick() { close(); }

void TfrmAbout::lblWWWClick() { ShellOpen(QString::fromLatin1(config::WebSiteUrl)); }

void TfrmAbout::lblEmailClick() {
  ShellOpen("mailto:" + QString::fromLatin1(config::SupportEmail));
}

void TfrmAbout::FlatAnimation1MouseDown() { imgAboutClick(); }

void TfrmAbout::FormShow() { FlatAnimation1->SetActive(true); }

void TfrmAbout::FormClose() { FlatAnimation1->SetActive(false); }

void TfrmAbout::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

// However the card goes away (a click, Esc, the end of a modal showing), it is hidden, not
// destroyed, and the flag stops with it.
void TfrmAbout::hideEvent(QHideEvent* event) {
  FormClose();
  QDialog::hideEvent(event);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
  // Esc is the only key the card answers; Enter and the rest are not passed to the dialog's
  // own handling, which would close it as well.
  if (event->key() == Qt::Key_Escape) close();
}

}  // namespace zelkor
