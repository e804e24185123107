// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/Counters.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

namespace zelkor::render {
namespace {

constexpr QRect kTensCell(1, 1, 16, 21);
constexpr QRect kOnesCell(17, 1, 16, 21);

// A digit replaces its whole cell and nothing else: a picture of the wrong size is cut to the
// cell, and what it leaves uncovered is the black of the face's interior.
void DrawDigit(QPainter& painter, const QImage& digit, const QRect& cell) {
  painter.setClipRect(cell);
  painter.fillRect(cell, Qt::black);
  if (!digit.isNull()) painter.drawImage(cell.topLeft(), digit);
}

void DrawDigits(QImage& face, const DigitList& digits, int32_t value) {
  QPainter painter(&face);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  DrawDigit(painter, digits[static_cast<size_t>(value / 10)], kTensCell);
  DrawDigit(painter, digits[static_cast<size_t>(value % 10)], kOnesCell);
}

}  // namespace

void DrawTimeCounter(QImage& face, const DigitList& digits, int32_t timeLeft) {
  DrawDigits(face, digits, std::clamp(timeLeft, 0, 99));
}

void DrawScoreCounter(QImage& face, const DigitList& digits, int32_t score) {
  DrawDigits(face, digits, score < 0 ? 0 : score % 100);
}

}  // namespace zelkor::render
