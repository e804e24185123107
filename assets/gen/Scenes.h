#pragma once

namespace zelkor::gen {
class Sink;
void GenerateScenes(Sink& sink);
}  // namespace zelkor::gen
