// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QImage>

#include <cstdint>

class QLabel;

namespace zelkor {

class TImage;
class TfcLabel;
class TFlatAnimation;

// The "About..." card: a borderless picture with the product's name and version, links to the
// maker's site and support address, the rights notice and a small flag waving at the warship's
// stern. Almost any left click on it, a press of any button on the flag, or Esc closes it.
class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* parent = nullptr);
  // With the card's picture decoded beforehand (Picture()), e.g. on another thread.
  TfrmAbout(QWidget* parent, const QImage& picture);

  // The card's background picture, as the constructor would load it. Safe on any thread.
  static QImage Picture();

  // Chooses the flag once at start-up: the strip stored under the system's language number
  // when the program carries one, else no picture at all.
  void PrepareAnimation(std::uint16_t langId);
  // Shows the card centred on the screen and returns when it has closed.
  int ShowModal();

  void imgAboutClick();
  void lblWWWClick();
  void lblEmailClick();
  void FlatAnimation1MouseDown();
  void FormShow();
  void FormClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TImage* imgAbout;
  QLabel* lblCopyRight;
  QLabel* lblWWW;
  QLabel* lblEmail;
  QLabel* Label1;
  TfcLabel* lblProgName;
  TfcLabel* lblVersion;
  TfcLabel* lblFree;
  TFlatAnimation* FlatAnimation1;
};

}  // namespace zelkor
