#pragma once
// The game window's controls as the window lays them out: flat buttons of its own look,
// plain-text labels and pictures, each placed at fixed window pixels and named as the game
// calls it (tests find controls by name).
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdint>

class TFlatButton;

// A flat button of the window's look; its hint shows in the window's hint label.
TFlatButton* MakeWindowButton(QWidget& parent, const char* name, int x, int y, int w, int h,
                              const char* caption, const char* hint);
// A plain-text label in the window's font, its text in `color` (0x00BBGGRR).
QLabel* MakeWindowLabel(QWidget& parent, const char* name, int x, int y, int w, int h,
                        uint32_t color, Qt::Alignment align);
// A picture, its key colour see-through; sized to the picture (its size in the window,
// UiPictureSize) when `sizeToPicture`.
QLabel* MakeWindowImage(QWidget& parent, const char* name, int x, int y, int w, int h,
                        const QImage& picture, bool sizeToPicture);
// Puts `picture` (when there is one) on `label`, sized to it (UiPictureSize) when `size`.
void PutWindowPicture(QLabel& label, const QImage& picture, bool size);

// A window moved to the middle of the primary screen (where there is one).
void CentreOnScreen(QWidget& window);
