#include "platform/GifWriter.h"

#include <QFile>
#include <QHash>

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

int AppendToArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

struct TMapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

/// With no more colours than the palette holds, each keeps its exact value (the quantiser
/// would round them to five bits per channel).
bool ExactPalette(const QImage &argb, int limit, GifColorType *colours, std::vector<GifByteType> &indices)
{
    QHash<QRgb, int> index;
    const int w = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) < 128)
                continue;
            const QRgb c = row[x] | 0xFF000000u;
            auto it = index.find(c);
            if (it == index.end()) {
                if (index.size() >= limit)
                    return false;
                it = index.insert(c, int(index.size()));
                colours[*it] =
                    GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
            }
            indices[size_t(y) * size_t(w) + size_t(x)] = GifByteType(*it);
        }
    }
    return true;
}

} // namespace

QByteArray EncodeGif(const QImage &image)
{
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const unsigned w = unsigned(argb.width()), h = unsigned(argb.height());
    const size_t n = size_t(w) * h;
    std::vector<GifByteType> red(n), green(n), blue(n), indices(n);
    bool transparent = false;
    for (unsigned y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(int(y)));
        for (unsigned x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            red[i] = GifByteType(qRed(row[x]));
            green[i] = GifByteType(qGreen(row[x]));
            blue[i] = GifByteType(qBlue(row[x]));
            transparent = transparent || qAlpha(row[x]) < 128;
        }
    }
    // One entry stays free for the transparent colour.
    int mapSize = transparent ? 255 : 256;
    std::unique_ptr<ColorMapObject, TMapDeleter> map(GifMakeMapObject(256, nullptr));
    if (!map)
        return {};
    if (!ExactPalette(argb, mapSize, map->Colors, indices) &&
        GifQuantizeBuffer(w, h, &mapSize, red.data(), green.data(), blue.data(), indices.data(),
                          map->Colors) == GIF_ERROR)
        return {};
    int transparentIndex = NO_TRANSPARENT_COLOR;
    if (transparent) {
        transparentIndex = 255;
        map->Colors[255] = GifColorType{0, 0, 0};
        for (unsigned y = 0; y < h; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(int(y)));
            for (unsigned x = 0; x < w; ++x)
                if (qAlpha(row[x]) < 128)
                    indices[size_t(y) * w + x] = GifByteType(transparentIndex);
        }
    }
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, AppendToArray, &error);
    if (!gif)
        return {};
    bool ok = EGifPutScreenDesc(gif, int(w), int(h), 8, 0, map.get()) != GIF_ERROR;
    if (ok) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, int(w), int(h), false, nullptr) != GIF_ERROR;
    for (unsigned y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * w, int(w)) != GIF_ERROR;
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    return ok ? out : QByteArray();
}

bool WriteGifFile(const QImage &image, const QString &path)
{
    const QByteArray bytes = EncodeGif(image);
    if (bytes.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
