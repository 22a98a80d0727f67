/*
 * Answers the localisation layer's media questions from the record tree. The installed callbacks
 * look up nodes when called, not when installed, and turn a null argument into the current
 * person's INDI node; file values then come from one shared lookup, which the duplicate test uses
 * too.
 */
#include "model/RecordMediaLinks.h"

#include "model/MyData.h"

bool TRecordMediaLinks::HasMediaFileName(const QString &path) const
{
    if (!m_record)
        return false;
    for (int i = 0; i < m_record->GetChildCount(); ++i) {
        if (m_record->GetChildTagAnsi(i) != "OBJE")
            continue;
        const QString value = MediaFileValueOf(m_record->GetChild(i));
        // Without the empty test, an OBJE child with no file value would match an empty path.
        if (!value.isEmpty() && value.compare(path, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TRecordMediaLinks::AddValueAt(const QByteArray &path, const QString &value)
{
    if (m_record)
        m_record->AddValueAt(path, value);
}

QString MediaFileValueOf(const TMyData *node)
{
    if (!node)
        return QString();
    // A FILE child decides even when its value is empty; _FILE counts only when there is no FILE
    // child.
    if (const TMyData *file = node->FindChild("FILE"))
        return file->GetValue();
    const TMyData *file = node->FindChild("_FILE");
    return file ? file->GetValue() : QString();
}

void InstallRecordMediaLinkServices(std::function<TMyData *()> currentPersonIndi)
{
    TMediaLinkServices &services = MediaLinkServices();
    // Captured by copy, as the lambda is called after this function has returned.
    services.ownerFor = [currentPersonIndi](TMyData *record) -> std::unique_ptr<TMediaLinkOwner> {
        if (!record && currentPersonIndi)
            record = currentPersonIndi();
        return record ? std::make_unique<TRecordMediaLinks>(record) : nullptr;
    };
    // A null node stands for the FILE entry of the current person.
    const auto nodeOrPersonFile = [currentPersonIndi](TMyData *node) -> TMyData * {
        if (node || !currentPersonIndi)
            return node;
        TMyData *indi = currentPersonIndi();
        // This is the INDI node itself, so callers search for FILE directly below it.
        return indi ? indi : nullptr;
    };
    services.mediaFileValue = [nodeOrPersonFile](TMyData *node) {
        return MediaFileValueOf(nodeOrPersonFile(node));
    };
    services.mediaAltPath = [nodeOrPersonFile](TMyData *node) {
        TMyData *media = nodeOrPersonFile(node);
        return media ? media->GetValueAt("FILE._ALTPATH") : QString();
    };
}
