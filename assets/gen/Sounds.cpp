#include "assets/gen/Sounds.h"

#include "assets/gen/Sink.h"

namespace zelkor::gen {

void GenerateSounds(Sink& /*sink*/) {}

}  // namespace zelkor::gen
