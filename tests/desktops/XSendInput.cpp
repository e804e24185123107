// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends a window a click or a key press as events of its own, without moving the pointer or
// going through the XTEST extension, which weston's XWayland does not survive:
//   xsend-input WINDOW click X Y      a left press and release at window point (X, Y)
//   xsend-input WINDOW key KEYCODE    a key press and release (9 is Esc on a PC keyboard)
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Send(xcb_connection_t* x, xcb_window_t window, uint8_t type, uint8_t detail, int16_t px,
          int16_t py, uint16_t state) {
  xcb_button_press_event_t event;  // key events have the same layout
  std::memset(&event, 0, sizeof event);
  event.response_type = type;
  event.detail = detail;
  event.time = XCB_CURRENT_TIME;
  event.root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  event.event = window;
  event.child = XCB_NONE;
  event.event_x = px;
  event.event_y = py;
  event.state = state;
  event.same_screen = 1;
  // Where the window is on the screen, for the pointer's root position.
  if (xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
          x, xcb_translate_coordinates(x, window, event.root, px, py), nullptr)) {
    event.root_x = at->dst_x;
    event.root_y = at->dst_y;
    std::free(at);
  }
  const uint32_t mask = type == XCB_BUTTON_PRESS     ? XCB_EVENT_MASK_BUTTON_PRESS
                        : type == XCB_BUTTON_RELEASE ? XCB_EVENT_MASK_BUTTON_RELEASE
                        : type == XCB_KEY_PRESS      ? XCB_EVENT_MASK_KEY_PRESS
                                                     : XCB_EVENT_MASK_KEY_RELEASE;
  xcb_send_event(x, 0, window, mask, reinterpret_cast<const char*>(&event));
}

}  // namespace

int main(int argc, char** argv) {
  const bool click = argc == 5 && std::strcmp(argv[2], "click") == 0;
  const bool key = argc == 4 && std::strcmp(argv[2], "key") == 0;
  if (!click && !key) {
    std::fprintf(stderr, "usage: xsend-input WINDOW click X Y | WINDOW key KEYCODE\n");
    return 2;
  }
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) return 1;
  const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  if (click) {
    const auto px = static_cast<int16_t>(std::atoi(argv[3]));
    const auto py = static_cast<int16_t>(std::atoi(argv[4]));
    Send(x, window, XCB_BUTTON_PRESS, 1, px, py, 0);
    Send(x, window, XCB_BUTTON_RELEASE, 1, px, py, XCB_BUTTON_MASK_1);
  } else {
    const auto code = static_cast<uint8_t>(std::atoi(argv[3]));
    Send(x, window, XCB_KEY_PRESS, code, 0, 0, 0);
    Send(x, window, XCB_KEY_RELEASE, code, 0, 0, 0);
  }
  xcb_flush(x);
  xcb_disconnect(x);
  return 0;
}
