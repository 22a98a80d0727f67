// Media thumbnails and metadata: a thumbnail of a large photo costs a small part of decoding
// the whole photo, and reading a picture's title costs about as much for any picture size.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "foundation/MediaMetadata.h"
#include "foundation/MediaThumbnails.h"

namespace
{

// A photo-like JPEG of the given size (a gradient with some structure), made once.
QString photo(int width, int height)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo_%1x%2.jpg").arg(width).arg(height));
    if (!QFile::exists(path))
        wzhbench::WritePhotoJpeg(path, width, height);
    return path;
}

void BM_Thumbnail100(benchmark::State &state)
{
    const QString path = photo(int(state.range(0)), int(state.range(0)) * 2 / 3);
    QImage picture;
    for (auto _ : state) {
        LoadMediaThumbnailImage(picture, path, 100, 100, false, Qt::white, true);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_Thumbnail100)->Arg(1500)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_FullDecode(benchmark::State &state)
{
    const QString path = photo(int(state.range(0)), int(state.range(0)) * 2 / 3);
    for (auto _ : state) {
        QImage picture(path);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_FullDecode)->Arg(1500)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_MediaTitle(benchmark::State &state)
{
    const QString path = photo(int(state.range(0)), int(state.range(0)) * 2 / 3);
    const QStringList masks = {QStringLiteral("OLYMPUS DIGITAL*")};
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMediaFileTitleWith(path, masks));
}
BENCHMARK(BM_MediaTitle)->Arg(1500)->Arg(6000)->Unit(benchmark::kMicrosecond);

} // namespace
