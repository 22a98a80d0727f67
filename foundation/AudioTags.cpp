#include "foundation/AudioTags.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>

#include <memory>

namespace
{

// TagLib reports oddities of files on stderr; a media list full of old MP3 files is no error.
class TSilentTagLibListener : public TagLib::DebugListener
{
public:
    void printMessage(const TagLib::String &) override {}
};

void silenceTagLib()
{
    static TSilentTagLibListener listener;
    static const bool installed = [] {
        TagLib::setDebugListener(&listener);
        return true;
    }();
    (void)installed;
}

QString toQString(const TagLib::String &text)
{
    return QString::fromStdWString(text.toWString());
}

} // namespace

TAudioFileType AudioFileTypeOf(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    struct TEntry {
        const char *ext;
        TAudioFileType type;
    };
    static constexpr TEntry table[] = {
        {"mp3", TAudioFileType::Mpeg},      {"mp2", TAudioFileType::Mpeg},
        {"mp1", TAudioFileType::Mpeg},      {"ogg", TAudioFileType::Ogg},
        {"oga", TAudioFileType::Ogg},       {"flac", TAudioFileType::Flac},
        {"fla", TAudioFileType::Flac},      {"ape", TAudioFileType::Ape},
        {"mac", TAudioFileType::Ape},       {"wv", TAudioFileType::WavPack},
        {"mpc", TAudioFileType::Musepack},  {"mp+", TAudioFileType::Musepack},
        {"mpp", TAudioFileType::Musepack},  {"ofr", TAudioFileType::OptimFrog},
        {"ofs", TAudioFileType::OptimFrog}, {"tta", TAudioFileType::TrueAudio},
        {"wma", TAudioFileType::Wma},       {"wav", TAudioFileType::Wav},
        {"m4a", TAudioFileType::Mp4},       {"opus", TAudioFileType::Opus},
    };
    for (const TEntry &entry : table) {
        if (ext == QLatin1String(entry.ext))
            return entry.type;
    }
    return TAudioFileType::NotSupported;
}

TAudioTags ReadAudioTags(const QString &path)
{
    TAudioTags tags;
    tags.type = AudioFileTypeOf(path);
    if (tags.type == TAudioFileType::NotSupported || tags.type == TAudioFileType::OptimFrog ||
        !QFileInfo(path).isFile())
        return tags;
    silenceTagLib();
    // The file kind is told by content where the extension is not one TagLib knows (.fla, .mac).
    const QByteArray name = QFile::encodeName(path);
    const TagLib::FileRef ref(name.constData(), false);
    if (ref.isNull() || !ref.tag())
        return tags;
    const TagLib::Tag *tag = ref.tag();
    tags.artist = toQString(tag->artist());
    tags.title = toQString(tag->title());
    tags.album = toQString(tag->album());
    const TagLib::PropertyMap properties = ref.file()->properties();
    const auto date = properties.find("DATE");
    if (date != properties.end() && !date->second.isEmpty())
        tags.year = toQString(date->second.front());
    else if (tag->year() != 0)
        tags.year = QString::number(tag->year());
    return tags;
}

QString ReadMpegCoverPicture(const QString &path, QByteArray &picture)
{
    picture.clear();
    if (AudioFileTypeOf(path) != TAudioFileType::Mpeg || !QFileInfo(path).isFile())
        return QString();
    silenceTagLib();
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData(), false);
    if (!file.isValid() || !file.hasID3v2Tag())
        return QString();
    const TagLib::ID3v2::FrameList frames = file.ID3v2Tag()->frameListMap()["APIC"];
    for (const TagLib::ID3v2::Frame *frame : frames) {
        const auto *apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (!apic || !apic->description().isEmpty())
            continue;
        const TagLib::ByteVector data = apic->picture();
        picture = QByteArray(data.data(), qsizetype(data.size()));
        const QString type = toQString(apic->mimeType());
        if (!type.isEmpty())
            return type;
        // A frame that names no type: the picture is of the type its bytes show, else none.
        QBuffer bytes(&picture);
        const QByteArray format = QImageReader::imageFormat(&bytes);
        if (!format.isEmpty())
            return QStringLiteral("image/") + QString::fromLatin1(format);
        picture.clear();
        return QString();
    }
    return QString();
}
