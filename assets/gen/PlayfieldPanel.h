#pragma once

namespace zelkor::gen {
class Sink;
// The title strip, the six title-bar pictures, the counter face and both digit lists.
void AddPanelPictures(Sink& sink);
}  // namespace zelkor::gen
