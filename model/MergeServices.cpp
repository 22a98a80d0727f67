#include "model/MergeServices.h"

#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QDir>
#include <QFileInfo>

namespace
{

QString slashes(QString path)
{
    return path.replace(u'\\', u'/');
}

/// The path of an existing file, else empty.
QString existing(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    return info.isFile() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

QString defaultFindMediaFile(const QString &familyFile, const QString &name, const QString &folder,
                             const QString &altFolder)
{
    if (name.isEmpty())
        return {};
    if (IsUrl(folder + name))
        return folder + name;
    const QString familyFolder =
        familyFile.isEmpty() ? QString() : QFileInfo(slashes(familyFile)).absolutePath();
    auto inFolder = [&](const QString &dir) -> QString {
        if (dir.isEmpty())
            return {};
        QString d = slashes(dir);
        if (QDir::isRelativePath(d)) {
            if (familyFolder.isEmpty())
                return {};
            d = familyFolder + u'/' + d;
        }
        return existing(QDir(d).filePath(name));
    };
    QString found = inFolder(folder);
    if (found.isEmpty())
        found = inFolder(altFolder);
    if (found.isEmpty() && !familyFolder.isEmpty())
        found = existing(QDir(familyFolder).filePath(name));
    return found;
}

bool sexesConflict(const TPerson *a, const TPerson *b)
{
    const TSexCode x = a->GetSex();
    const TSexCode y = b->GetSex();
    return x != SexOther && y != SexOther && x != y;
}

} // namespace

TMergeServices &MergeServices()
{
    static TMergeServices services;
    return services;
}

int CompareMergeCandidates(TPerson *a, TPerson *b, TPersonList *distinctFirst, TPersonList *distinctSecond)
{
    if (auto test = MergeServices().ComparePersons)
        return test(a, b, distinctFirst, distinctSecond);
    if (!a || !b)
        return 0;
    if (a == b)
        return 1;
    if (IsPairInPairLists(a, b, distinctFirst, distinctSecond) || sexesConflict(a, b))
        return 0;
    const QString surname = a->GetSurname().trimmed();
    const QString given = RemoveUnderscores(a->GetGivenNames()).trimmed();
    if (surname.isEmpty() && given.isEmpty())
        return 0;
    if (surname.compare(b->GetSurname().trimmed(), Qt::CaseInsensitive) != 0 ||
        given.compare(RemoveUnderscores(b->GetGivenNames()).trimmed(), Qt::CaseInsensitive) != 0)
        return 0;
    return -1;
}

QString MergeFactCaption(const TMyData *fact)
{
    if (!fact)
        return {};
    if (auto caption = MergeServices().FactCaption)
        return caption(fact);
    if (fact->GetTagId() == KnownTag::TYPE)
        return fact->GetValue();
    if (fact->GetTagId() == KnownTag::EVEN || fact->GetTagId() == KnownTag::FACT) {
        const QString type = fact->GetValueAt("TYPE");
        if (!type.isEmpty())
            return type;
    }
    return LookupLangText(QByteArrayView(fact->GetTag()), false);
}

QString ReadableNodeText(const TMyData *node, QByteArrayView tagFilter)
{
    if (!node)
        return {};
    if (auto text = MergeServices().NodeText)
        return text(node, tagFilter);
    return NodeContentText(node, QString());
}

QString MediaFoundPath(const TOpenFamily &family, const TMyData *mediaNode)
{
    const QString file = MediaFileValue(mediaNode);
    if (file.isEmpty())
        return {};
    const QString name = ExtractNamePart(file);
    const QString folder = ExtractFolderPart(file);
    const QString alt = mediaNode->GetValueAt("FILE._ALTPATH");
    if (auto find = MergeServices().FindMediaFile)
        return find(name, folder, alt);
    return defaultFindMediaFile(family.CurrentFileName, name, folder, alt);
}
