#include "BenchSupport.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace wzhbench
{

QString testDataDir()
{
    return QStringLiteral(WZH_BENCH_TESTDATA);
}

long long peakMemoryBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

void WritePhotoJpeg(const QString &path, int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor::fromHsv((240 + seed * 37) % 360, 255, 139));
    gradient.setColorAt(1, QColor::fromHsv((60 + seed * 91) % 360, 255, 255));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 200; ++i)
        painter.fillRect((i * 7919 + seed) % width, (i * 104729) % height, width / 20, height / 20,
                         QColor::fromHsv((i * 37 + seed * 53) % 360, 200, 200));
    painter.end();
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.write(image);
}

} // namespace wzhbench

BENCHMARK_MAIN();
