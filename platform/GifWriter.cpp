#include "platform/GifWriter.h"

#include "platform/ColourQuantiser.h"

#include <QFile>
#include <QHash>

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <utility>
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

} // namespace

QByteArray EncodeGif(const QImage &image)
{
    if (image.isNull() || image.width() > 65535 || image.height() > 65535)
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const unsigned w = unsigned(argb.width()), h = unsigned(argb.height());
    bool transparent = false;
    for (unsigned y = 0; y < h && !transparent; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(int(y)));
        for (unsigned x = 0; x < w && !transparent; ++x)
            transparent = qAlpha(row[x]) < 128;
    }
    // One entry stays free for the transparent colour.
    const int transparentIndex = transparent ? 255 : NO_TRANSPARENT_COLOR;
    const int mapSize = transparent ? 255 : 256;
    std::unique_ptr<ColorMapObject, TMapDeleter> map(GifMakeMapObject(256, nullptr));
    if (!map)
        return {};
    // A picture of more colours than the palette holds gets a palette of its own colours, the
    // rest made up by dithering.
    TIndexedPicture reduced = QuantiseColours(argb, mapSize, GifByteType(transparent ? 255 : 0));
    std::vector<GifByteType> indices = std::move(reduced.indices);
    for (qsizetype i = 0; i < reduced.palette.size(); ++i) {
        const QRgb c = reduced.palette[i];
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    if (transparent)
        map->Colors[255] = GifColorType{0, 0, 0};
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
