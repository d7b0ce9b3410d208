#pragma once
// A picture of a collection file as a window shows it on the screen: at the screen's
// pixels. The collections hold each picture drawn for scales 2 and 3 beside it ("name@2x",
// see display/ScaledArt.h); the window asks for the picture by its own name and gets the
// finer one where the screen has finer pixels.
#include <QImage>

#include "G32ImageList.h"

// The device pixel ratio the windows' pictures are made for: the finest screen's (Qt's
// application ratio), 1 without a GUI application.
qreal PictureRatio();

// Picture `item` of `pictures` (frame `frame` of its strip, or the whole picture when
// `frame` is negative) for a screen of device pixel ratio `dpr`. Up to a ratio of 1 it is
// the picture itself. Above, it has round(size x dpr) device pixels and `dpr` as its device
// pixel ratio, so that it covers the picture's size in the window's pixels: the "@2x" or
// "@3x" picture at scales 2 and 3, scaled down smoothly from the next one up at 125 % or
// 150 %, or, where the collection has no finer form, the picture enlarged smoothly.
// Key-coloured (magenta) pixels of a picture that is scaled are transparent. A null image
// when the frame is missing.
QImage ScreenPicture(const TPictureCollection& pictures, const TPictureCollectionItem& item,
                     int frame, qreal dpr);

// The picture of that name in `pictures`, or a null image when it has none.
QImage ScreenPicture(const TPictureCollection& pictures, std::string_view name, int frame,
                     qreal dpr);
