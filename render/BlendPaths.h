// SPDX-FileCopyrightText: 2003-2026 Marvolden Group
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "render/Cells.h"

// The ways a Compositor can go about its blends. They all give the same bytes; a Compositor made
// without one takes the fastest the processor has. Tests hold every path to the rule, and the
// benchmark compares them.
namespace zelkor::render {

// Avx2 and Sse2 blend 32 and 16 colour bytes at a time through the plan worked out from the
// mask, skipping clear stretches and copying opaque ones; Sse2 is there on every processor (on
// one without SSE2, as its own 16-byte vectors or plain bytes). Bytewise applies the rule a byte
// at a time to the whole rectangle, and serves the other two for rectangles narrower than their
// chunks.
enum class BlendPath { Avx2, Sse2, Bytewise };

// The paths this processor can take, fastest first.
std::vector<BlendPath> AvailableBlendPaths();

}  // namespace zelkor::render
