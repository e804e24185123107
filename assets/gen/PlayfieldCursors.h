#pragma once

namespace zelkor::gen {
class Sink;
// The aiming frame, the shot burst and the pointing hand.
void AddCursors(Sink& sink);
}  // namespace zelkor::gen
