#include "BenchSupport.h"

#include "fileformats/GedcomImport.h"
#include "foundation/MessageBox.h"
#include "mainwindow/ProgramFamily.h"
#include "model/GedcomTagInfo.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"

#include "platform/HugePageHeap.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace wzhbench
{

QString testDataDir()
{
    // A worktree outside the main checkout names the shared data through the environment.
    const QString fromEnvironment = qEnvironmentVariable("WZH_TESTDATA");
    return fromEnvironment.isEmpty() ? QStringLiteral(WZH_BENCH_TESTDATA) : fromEnvironment;
}

QString WriteGeneratedGedcom(const QString &path, int persons)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return QStringLiteral("python3 is missing: no generated GEDCOM file");
    const QString script = testDataDir() + QStringLiteral("/../bench/gen_gedcom.py");
    if (!QFile::exists(script))
        return QStringLiteral("the GEDCOM generator is missing: ") + script;
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(python, {script, QStringLiteral("-n"), QString::number(persons), QStringLiteral("-s"),
                             QStringLiteral("1"), QStringLiteral("--eol"), QStringLiteral("lf"),
                             QStringLiteral("-o"), path});
    if (!generator.waitForFinished(-1) || generator.exitStatus() != QProcess::NormalExit ||
        generator.exitCode() != 0)
        return QStringLiteral("the GEDCOM generator failed");
    return QString();
}

bool WriteWideRecordGedcom(const QString &path, TWideRecord shape, int n)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "0 HEAD\n1 SOUR PROBE\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
    if (shape == TWideRecord::GivenNames) {
        static const char *const names[] = {"Hans", "Karl", "Wilhelm", "Friedrich", "Otto", "Maximilian"};
        text += "0 @I1@ INDI\n1 NAME";
        for (int i = 0; i < n; ++i)
            text += QByteArray(" ") + names[i % 6];
        text += " /Viel/\n";
    } else if (shape == TWideRecord::Children) {
        text += "0 @I0@ INDI\n1 NAME Vater /Viel/\n1 SEX M\n1 FAMS @F1@\n"
                "0 @I1@ INDI\n1 NAME Mutter /Viel/\n1 SEX F\n1 FAMS @F1@\n";
        for (int i = 2; i < n + 2; ++i)
            text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Kind" + QByteArray::number(i) +
                    " /Viel/\n1 FAMC @F1@\n";
        text += "0 @F1@ FAM\n1 HUSB @I0@\n1 WIFE @I1@\n";
        for (int i = 2; i < n + 2; ++i)
            text += "1 CHIL @I" + QByteArray::number(i) + "@\n";
    } else {
        text += "0 @I0@ INDI\n1 NAME Mann /Oft/\n1 SEX M\n";
        for (int i = 1; i <= n; ++i)
            text += "1 FAMS @F" + QByteArray::number(i) + "@\n";
        for (int i = 1; i <= n; ++i)
            text += "0 @F" + QByteArray::number(i) + "@ FAM\n1 HUSB @I0@\n1 MARR\n2 DATE " +
                    QByteArray::number(1800 + (i - 1) % 200 + 1) + "\n";
    }
    text += "0 TRLR\n";
    return file.write(text) == text.size();
}

bool WriteWideOldOwnFile(const QString &path, TOldWideFamily shape, int n)
{
    const int persons = n + 1;
    // Person references of four bytes past 65 535 persons, else of two; numbers little endian.
    const bool wide = persons > 65535;
    const auto number = [](quint32 value, int size) {
        QByteArray data;
        for (int i = 0; i < size; ++i)
            data += char((value >> (8 * i)) & 0xFF);
        return data;
    };
    QByteArray bytes = "qz" + number(105, 2);
    const auto item = [&](quint8 code, const QByteArray &data) {
        bytes += char(code) + number(quint32(data.size()), 2) + data;
    };
    const auto numberItem = [&](quint8 code, quint32 value, int size) { item(code, number(value, size)); };
    const int refSize = wide ? 4 : 2;
    bytes += char(2);
    numberItem(204, quint32(persons), wide ? 4 : 2);
    bytes += char(1);
    for (int p = 0; p < persons; ++p) {
        bytes += char(3);
        item(101, QByteArray("Viel\0", 5)); // one surname, given names of their own, as in the GEDCOM ones
        item(102, (p == 0 ? QByteArray("Vater") : "Kind" + QByteArray::number(p)) + '\0');
        numberItem(125, p % 2 ? 2 : 1, 2);
        if (p == 0) {
            for (int k = n; k >= 1; --k) // the children, the last read first
                numberItem(shape == TOldWideFamily::Children ? 155 : 153, quint32(k), refSize);
        } else if (shape == TOldWideFamily::Children) {
            numberItem(151, 0, refSize);
        }
        bytes += char(1);
        bytes += char(1);
    }
    bytes += char(99);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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

TPrivateHome::TPrivateHome()
{
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
}

TWidePersonFamily::TWidePersonFamily(TWideRecord shape, int n)
    : m_previous(SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDYES; }))
{
    const QString path = m_folder.filePath(QStringLiteral("wide.ged"));
    m_db = std::make_unique<TProgramDatabase>();
    AttachDatabase(CurrentFamily(), m_db.get());
    if (WriteWideRecordGedcom(path, shape, n) &&
        ImportGedcomFile(CurrentFamily(), path, TGedcomImportMode::Open, true) == 1)
        m_person = GetFirstPersonInChain(CurrentFamily());
}

TWidePersonFamily::~TWidePersonFamily()
{
    CloseFamilyData(CurrentFamily());
    AttachDatabase(CurrentFamily(), nullptr);
    SetMessageBoxHandler(m_previous);
}

TTagCatalogue::TTagCatalogue()
{
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    TGedcomTagInfoSources s = TGedcomTagInfoSources::Default();
    s.PersonFolder = m_home.filePath(QStringLiteral("EVEN_INDI"));
    s.FamilyFolder = m_home.filePath(QStringLiteral("EVEN_FAM"));
    SetGedcomTagInfo(new TGedcomTagInfo(s));
}

TTagCatalogue::~TTagCatalogue()
{
    FreeGedcomTagInfo();
}

bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && clear.write("5") == 1;
}

long long minorPageFaults()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt : 0;
}

double systemSeconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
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

// The benchmarks run with the heap as the program has it.
int main(int argc, char **argv)
{
    RestartWithHugePageHeap(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
