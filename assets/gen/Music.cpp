#include "assets/gen/Music.h"

#include <QByteArray>

#include "assets/gen/Sink.h"

namespace zelkor::gen {

void GenerateMusic(Sink& sink) {
  // A format-0 file with one empty track until the piece is written.
  const char smf[] = "MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xff\x2f\0";
  sink.AddLooseFile("midi.mid", QByteArray(smf, sizeof smf - 1));
}

}  // namespace zelkor::gen
