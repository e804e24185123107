// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/Music.h"

namespace zelkor::audio {
namespace {

// Records the device calls and answers them as the test says.
class RecordingBackend final : public MidiBackend {
 public:
  // The file name goes into the log, so a start with no argument shows which file it asks for: the
  // tables expect "Open midi.mid".
  bool Open(const std::string& file) override {
    calls.push_back("Open " + file);
    // The answers are read at the moment of the call, so a test can change them between two steps
    // on the same backend.
    return open_ok;
  }
  bool Play() override {
    calls.push_back("Play");
    return play_ok;
  }
  bool Stop() override {
    calls.push_back("Stop");
    return stop_ok;
  }
  bool Close() override {
    calls.push_back("Close");
    return true;
  }

  // Compared as a whole with the expected list, so an extra, missing or reordered call fails the
  // test.
  std::vector<std::string> calls;
  bool open_ok = true;
  bool play_ok = true;
  bool stop_ok = true;
};

using Calls = std::vector<std::string>;

TEST(MusicControl, StartOpensAndPlays) {
  struct Case {
    const char* name;
    bool open_ok, play_ok;
    Calls calls;
    bool opened, playing;
  };
  // In the last row play_ok is true but no "Play" is expected: after a failed open the device must
  // not be asked to play.
  const Case cases[] = {
      {"on", true, true, {"Open midi.mid", "Play"}, true, true},
      {"off: the play failed", true, false, {"Open midi.mid", "Play"}, true, false},
      {"unavailable", false, true, {"Open midi.mid"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingBackend backend;
    backend.open_ok = c.open_ok;
    backend.play_ok = c.play_ok;
    // Declared after the backend, so it is destroyed first and the backend outlives it. The calls
    // are compared before that, so the destructor's own calls can't affect the result.
    MusicControl music(backend);
    EXPECT_TRUE(music.MenuChecked());
    music.Start();
    EXPECT_EQ(backend.calls, c.calls);
    EXPECT_EQ(music.MusicOpened(), c.opened);
    EXPECT_EQ(music.MusicPlaying(), c.playing);
    EXPECT_TRUE(music.MenuChecked()) << "the check mark is on whatever the start achieved";
  }
}

// What happens after a start that left the music on, off or unavailable.
enum class From { On, Off, Unavailable };
enum class Action { Notice, Toggle, Close };

struct Step {
  Action action;
  // One answer serves both calls. A failed notice therefore has its stop and its play refused, and
  // the table still expects the play to be tried after the refused stop.
  bool ok = true;  // the answer of the play or stop that the step makes
};

struct Case {
  const char* name;
  From from;
  std::vector<Step> steps;
  Calls calls;  // made by the steps, after the start
  // Closing leaves both as they were: a close while on still expects playing and checked to be
  // true.
  bool playing, checked;
  // One entry for each toggle, none for notices or closes. It holds the playing state after the
  // toggle, or nullopt when the music is unavailable.
  std::vector<std::optional<bool>> toggled;  // what each toggle answered
};

void RunCase(const Case& c) {
  SCOPED_TRACE(c.name);
  RecordingBackend backend;
  // Off comes from an open that succeeds and a play that fails, so it starts with the check mark
  // on. Unavailable fails at the open.
  backend.open_ok = c.from != From::Unavailable;
  backend.play_ok = c.from == From::On;
  MusicControl music(backend);
  music.Start();
  // Drops the "Open" and "Play" of the start, so that the expected lists hold the steps' calls
  // alone.
  backend.calls.clear();

  std::vector<std::optional<bool>> toggled;
  for (const Step& step : c.steps) {
    // Set anew for each step, so a failure does not carry over: after kFailedNotice, kToggle has
    // its play accepted.
    backend.play_ok = backend.stop_ok = step.ok;
    switch (step.action) {
      case Action::Notice:
        music.MMMciNotify();
        break;
      case Action::Toggle:
        toggled.push_back(music.btnMusicClick());
        break;
      case Action::Close:
        music.Close();
        break;
    }
  }
  EXPECT_EQ(backend.calls, c.calls);
  // Holds after a close as well: the steps are not expected to change whether the music counts as
  // opened.
  EXPECT_EQ(music.MusicOpened(), c.from != From::Unavailable);
  EXPECT_EQ(music.MusicPlaying(), c.playing);
  EXPECT_EQ(music.MenuChecked(), c.checked);
  EXPECT_EQ(toggled, c.toggled);
}

constexpr Step kNotice{Action::Notice};
constexpr Step kToggle{Action::Toggle};
constexpr Step kClose{Action::Close};
constexpr Step kFailedNotice{Action::Notice, false};
constexpr Step kFailedToggle{Action::Toggle, false};

TEST(MusicControl, FollowsTheStateTable) {
  // For example, "off and on again" starts on: the first toggle stops and answers false, the
  // second plays and answers true, and the notice then stops and plays again. That gives Stop,
  // Play, Stop, Play.
  const Case cases[] = {
      {"on, end of play: restarted from the beginning",
       From::On,
       {kNotice, kNotice},
       {"Stop", "Play", "Stop", "Play"},
       true,
       true,
       {}},
      {"on, restart fails: off, check mark left on",
       From::On,
       {kFailedNotice},
       {"Stop", "Play"},
       false,
       true,
       {}},
      {"failed restart, then toggle: plays and sets the check mark from the result",
       From::On,
       {kFailedNotice, kToggle},
       {"Stop", "Play", "Play"},
       true,
       true,
       {true}},
      {"failed restart, then a toggle that fails too: check mark cleared",
       From::On,
       {kFailedNotice, kFailedToggle},
       {"Stop", "Play", "Play"},
       false,
       false,
       {false}},
      {"on, toggle: off, and the notice of that stop leaves it off",
       From::On,
       {kToggle, kNotice},
       {"Stop"},
       false,
       false,
       {false}},
      {"on, toggle whose stop fails: still on, check mark on",
       From::On,
       {kFailedToggle},
       {"Stop"},
       true,
       true,
       {true}},
      {"off and on again: a new play from the beginning",
       From::On,
       {kToggle, kToggle, kNotice},
       {"Stop", "Play", "Stop", "Play"},
       true,
       true,
       {false, true}},
      {"off, toggle whose play fails: off, check mark cleared",
       From::Off,
       {kFailedToggle},
       {"Play"},
       false,
       false,
       {false}},
      {"off, any notice: no change", From::Off, {kNotice, kFailedNotice}, {}, false, true, {}},
      {"unavailable: toggles and notices change nothing",
       From::Unavailable,
       {kToggle, kNotice, kToggle},
       {},
       false,
       true,
       {std::nullopt, std::nullopt}},
      {"close while on: stop, then close", From::On, {kClose}, {"Stop", "Close"}, true, true, {}},
      {"close while off: close only", From::Off, {kClose}, {"Close"}, false, true, {}},
      {"close after toggling off",
       From::On,
       {kToggle, kClose},
       {"Stop", "Close"},
       false,
       false,
       {false}},
      {"close when unavailable: nothing", From::Unavailable, {kClose}, {}, false, true, {}},
  };
  for (const Case& c : cases) {
    RunCase(c);
  }
}

class EventCounter : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == MciNotifyEvent()) {
      ++notices;
    }
    // Counting does not consume the event; QObject still handles it and the others as usual.
    return QObject::event(e);
  }
  int notices = 0;
};

TEST(PostEventTo, DeliversTheNoticeOnTheReceiversThread) {
  EventCounter window;
  const MidiNotify notify = PostEventTo(&window);
  std::thread audio([&] { notify(); });
  // Joined before the count is read, so the notice has been posted by then and the plain int is
  // not read while the other thread runs.
  audio.join();
  EXPECT_EQ(window.notices, 0) << "posted, not sent";
  // No event loop runs here, so this call delivers the window's queued events, on the thread the
  // window was created on.
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(window.notices, 1);
}

}  // namespace
}  // namespace zelkor::audio
