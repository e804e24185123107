/*
 * Offers one entry point that hands the playfield's artwork to a Sink.
 */
#pragma once

namespace zelkor::gen {
class Sink;
void GeneratePlayfield(Sink& sink);
}  // namespace zelkor::gen
