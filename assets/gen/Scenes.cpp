#include "assets/gen/Scenes.h"

#include "assets/gen/Sink.h"

namespace zelkor::gen {

void GenerateScenes(Sink& /*sink*/) {}

}  // namespace zelkor::gen
