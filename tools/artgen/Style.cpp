#include "Style.h"

namespace art {

void panel(Image& img, const Sdf& shape, const Paint& paint, float bw, float strength, float drop) {
    if (drop > 0) {
        Image sh = Image::like(img);
        sh.fill(translate(shape, 1.0f, 1.5f), rgb(0x000000, drop));
        sh.blur(2.0f);
        img.draw(sh, 0, 0);
    }
    img.fill(shape, [&](float x, float y) {
        Color c = paint(x, y);
        float b = bevel(shape, x, y, bw);
        return shade(c, strength * b);
    });
    // A crisp line along the edge: dark for raised panels' lower right and sunken panels' upper left.
    img.fill(ring(offset(shape, -0.5f), 0.5f), [&](float x, float y) {
        float gx, gy;
        gradient(shape, x, y, gx, gy);
        float lit = -(gx + gy) * 0.7071f;  // 1 facing the upper left
        float k = strength > 0 ? lit : -lit;
        return k > 0 ? rgb(0xffffff, 0.35f * k) : rgb(0x000000, -0.45f * k);
    });
}

void cutToShape(Image& img, const Sdf& shape, Color outline, Color innerLight) {
    img.fill(ring(offset(shape, -1.8f), 0.7f), innerLight);
    img.fill(ring(offset(shape, -0.6f), 0.9f), outline);
    Color key{1, 0, 1, 1};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (shape(img.logical(x), img.logical(y)) >= 0) {
                img.set(x, y, key);
                continue;
            }
            Color c = img.get(x, y);
            // Whatever is not fully covered is completed with the outline colour, never magenta.
            Color o = mix(outline, c, c.a);
            o.a = 1;
            img.set(x, y, o);
        }
}

}  // namespace art
