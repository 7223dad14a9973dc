// SPDX-License-Identifier: MIT
// Twice-as-large ("@2x") versions of skin pictures, for screens scaled by two. A picture
// keeps its own size everywhere (layouts, masks and hit tests use it); only drawing on a
// scaled surface takes its sharp version, when one was loaded beside it.
#pragma once

#include <QImage>
#include <string>

// "<name>@2x<extension>" beside `path`.
std::u16string SharpPicturePath(const std::u16string& path);

// Whether some screen asks for more than one device pixel per pixel.
bool ScreensWantSharpPictures();

// Keeps `sharp` (device pixel ratio 2) as the sharp version of `picture`.
void RememberSharpPicture(const QImage& picture, QImage sharp);
// Drops what was kept for `picture`, before it is released or replaced.
void ForgetSharpPicture(const QImage& picture);
// The sharp version of `picture`; empty when there is none.
QImage SharpPictureOf(const QImage& picture);
