#pragma once

namespace zelkor::gen {
class Sink;
void GenerateSounds(Sink& sink);
}  // namespace zelkor::gen
