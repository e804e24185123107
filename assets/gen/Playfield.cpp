#include "assets/gen/Playfield.h"

#include "assets/gen/Sink.h"

namespace zelkor::gen {

void GeneratePlayfield(Sink& /*sink*/) {}

}  // namespace zelkor::gen
