#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

// The ways BlendSprite can go about its work. They all give the same bytes; BlendSprite takes
// the fastest one the processor has. Tests hold every path to the rule, and the benchmark
// compares them.
namespace zelkor::render {

enum class BlendPath { Avx2, Sse2, Bytewise };

// The paths this processor can take, fastest first.
std::vector<BlendPath> AvailableBlendPaths();

// BlendSprite through the given path, which must be one of AvailableBlendPaths().
void BlendSpriteVia(BlendPath path, const QImage& Src, const QImage& Mask, QImage& Dst,
                    uint16_t SrcX, uint16_t SrcY, uint16_t DstX, uint16_t DstY, uint16_t Width,
                    uint16_t Height);

}  // namespace zelkor::render
