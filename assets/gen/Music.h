#pragma once

namespace zelkor::gen {
class Sink;
void GenerateMusic(Sink& sink);
}  // namespace zelkor::gen
