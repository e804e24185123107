// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Placement.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace zelkor {

namespace {

// How long the manager may take to say how big its borders will be: it answers at once when it
// runs at all, and a window that opens a little later beats one that jumps.
constexpr int kExtentsWaitMs = 1000;

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  const XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(
          x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The 32-bit items of a window property, or nothing when the window lacks it.
std::optional<std::vector<uint32_t>> Property(xcb_connection_t* x, xcb_window_t window,
                                              xcb_atom_t property, xcb_atom_t type,
                                              uint32_t maxItems) {
  const XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, maxItems),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32 || reply->type != type) return std::nullopt;
  const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::vector<uint32_t>(items, items + count);
}

}  // namespace

QPoint CentredIn(const QRect& area, QSize size) {
  const int x = area.x() + (area.width() - size.width()) / 2;
  const int y = area.y() + (area.height() - size.height()) / 2;
  return {std::max(x, area.x()), std::max(y, area.y())};
}

std::optional<QMargins> FrameExtentsBeforeMapping(QWidget* window) {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // Only the X11 platform has a connection to ask on; the offscreen one answers without.
  xcb_connection_t* x = x11 != nullptr ? x11->connection() : nullptr;
  if (x == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
      !window->isWindow()) {
    return std::nullopt;
  }
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const xcb_atom_t request = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(x, "_NET_FRAME_EXTENTS");
  const xcb_atom_t supported = Atom(x, "_NET_SUPPORTED");
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return std::nullopt;
  // Only a manager that says it answers is asked; without one, the wait would be in vain.
  const auto listed = Property(x, root, supported, XCB_ATOM_ATOM, 4096);
  if (!listed || std::find(listed->begin(), listed->end(), request) == listed->end()) {
    return std::nullopt;
  }

  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(x, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(x);

  // The manager answers by setting the property; the toolkit reads every event on this
  // connection, so the property is asked for until it is there.
  const QDeadlineTimer deadline(kExtentsWaitMs);
  unsigned long pauseUs = 200;
  while (true) {
    if (const auto e = Property(x, id, extents, XCB_ATOM_CARDINAL, 4); e && e->size() == 4) {
      // left, right, top, bottom; a manager's borders are small.
      constexpr uint32_t kMost = 1000;
      if (std::any_of(e->begin(), e->end(), [](uint32_t v) { return v > kMost; })) {
        return std::nullopt;
      }
      // In the screen's pixels; the toolkit's are larger at a scale above 1.
      const qreal scale = window->devicePixelRatioF();
      auto logical = [scale](uint32_t pixels) { return qRound(pixels / scale); };
      return QMargins(logical((*e)[0]), logical((*e)[2]), logical((*e)[1]), logical((*e)[3]));
    }
    if (deadline.hasExpired()) return std::nullopt;
    QThread::usleep(pauseUs);
    pauseUs = std::min(pauseUs * 2, 5000UL);
  }
}

void CentreOnScreen(QWidget* window) {
  const QWidget* owner = window->parentWidget();
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QMargins frame;
  if (window->testAttribute(Qt::WA_WState_Created)) {
    frame = FrameExtentsBeforeMapping(window).value_or(QMargins());
  } else {
    // A window not made yet is asked about through a stand-in of its kind, which the manager
    // frames alike: the window itself is then made where it opens.
    QWidget standIn(window->parentWidget(), window->windowFlags());
    standIn.setFixedSize(window->size());
    frame = FrameExtentsBeforeMapping(&standIn).value_or(QMargins());
  }
  const QPoint frameAt = CentredIn(screen->availableGeometry(), window->size().grownBy(frame));
  if (window->testAttribute(Qt::WA_WState_Created)) {
    // Made before: the toolkit places the window itself exactly where it is asked to.
    window->setGeometry(QRect(frameAt + QPoint(frame.left(), frame.top()), window->size()));
  } else {
    // Placed before it is made, the window is made with the frame's corner as its place (the
    // manager's north-west gravity), so a move the manager is asked for later means the frame
    // too.
    window->move(frameAt);
  }
}

}  // namespace zelkor
