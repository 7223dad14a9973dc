// SPDX-License-Identifier: MIT
// Where and how large the running time is drawn.
#pragma once

namespace lapsa {

struct Offset {
    int x;
    int y;
    bool operator==(const Offset&) const = default;
};

// The digits stand 25 pixels below the window's outer top edge (frame and caption
// included) at its outer left edge, in digits 90 pixels high.
inline constexpr Offset kDigitsWindowOffset{0, 25};
inline constexpr int kDigitsPixelSize = 90;

// The digits' top-left corner in client coordinates when the client area sits
// (frameLeft, frameTop) inside the outer corner. A frame cannot be drawn on, so a
// position that falls on it moves to the nearest client edge.
Offset DigitsClientOrigin(int frameLeft, int frameTop);

// The largest pixel size up to `nominal` at which a text `widthAtNominal` pixels
// wide at `nominal` fits into `available` pixels, width growing with size. Never below 1.
int FittedPixelSize(int nominal, int widthAtNominal, int available);

}  // namespace lapsa
