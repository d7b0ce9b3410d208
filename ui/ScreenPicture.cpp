/*
 * Chooses a source for the picture by the screen's ratio: the item itself, its finer form or a
 * smooth enlargement. That source is then fitted to the exact device size and marked with the
 * ratio. The overload taking a name looks the item up and joins the same path.
 */
#include "ScreenPicture.h"

#include <QGuiApplication>

#include "ScaledArt.h"
#include "Shape.h"

qreal PictureRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

QImage ScreenPicture(const TPictureCollection& pictures, const TPictureCollectionItem& item,
                     int frame, qreal dpr) {
    const int scale = dpr > 1.0 ? ArtScaleFor(dpr) : 1;
    auto copy = [frame](const TPictureCollectionItem& from, TBitmap32& to) {
        if (frame < 0) from.CopyToBitmap32(to);
        else from.CopyFrame(to, frame);
    };
    TBitmap32 bmp;
    // At scale 1 no finer form is looked up; otherwise a negative index means the collection has
    // none.
    const int fineIndex =
        scale == 1 ? -1 : pictures.PictureIndex(ScaledPictureName(item.Name(), scale));
    if (scale == 1) {
        copy(item, bmp);
    } else if (fineIndex >= 0 && pictures.Items(fineIndex).FrameCount() == item.FrameCount()) {
        copy(pictures.Items(fineIndex), bmp);
    } else {
        // Enlarged with the key colour transparent, so that it lends no colour to the edge.
        TBitmap32 one;
        copy(item, one);
        for (int y = 0; y < one.Height(); ++y)
            for (int x = 0; x < one.Width(); ++x)
                if ((one.Pixel(x, y) & 0xFFFFFF) == (Color32(255, 0, 255) & 0xFFFFFF))
                    one.SetPixel(x, y, 0);
        if (!one.Empty()) EnlargeSmoothly(one, scale, bmp);
    }
    if (bmp.Empty()) return {};
    QImage img = ImageFromBitmap(bmp, QImage::Format_ARGB32);
    if (scale == 1) return img;
    // The picture's size in the window's pixels, and on this screen.
    const QSize logical(bmp.Width() / scale, bmp.Height() / scale);
    // With scale 2 at ratio 1.25, an 80 x 40 source is logically 40 x 20 and becomes 50 x 25
    // device pixels.
    const QSize device(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    // A source that already fits is not resampled and keeps its pixels as they are.
    if (device != img.size()) {
        // The key colour lends no colour to its neighbours when scaled.
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFF) == kMagentaKey) line[x] = 0;
        }
        // Smooth scaling mixes neighbouring pixels; in premultiplied form those with alpha 0 add
        // no colour to the mix.
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                  .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32);
    }
    // Without the ratio Qt would draw the 50 x 25 image at that logical size instead of 40 x 20.
    img.setDevicePixelRatio(dpr);
    return img;
}

QImage ScreenPicture(const TPictureCollection& pictures, std::string_view name, int frame,
                     qreal dpr) {
    const int index = pictures.PictureIndex(name);
    if (index < 0) return {};
    return ScreenPicture(pictures, pictures.Items(index), frame, dpr);
}
