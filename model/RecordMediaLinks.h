// The media links of a record node for the media rules of the localisation layer: appending
// a link, the duplicate test, and the file value and alternative folder of a media node.
#pragma once

#include "localisation/MediaLinks.h"

class TMyData;

/// The media links of a record (a place, a source, a family or a person's INDI node).
class TRecordMediaLinks : public TMediaLinkOwner
{
public:
    explicit TRecordMediaLinks(TMyData *record) : m_record(record) {}
    /// True when one of the record's OBJE children has a non-empty file value (FILE, else
    /// _FILE) equal to the path, compared without regard to case.
    bool HasMediaFileName(const QString &path) const override;
    void AddValueAt(const QByteArray &path, const QString &value) override;

private:
    TMyData *m_record;
};

/// The FILE value of a media node, else its _FILE value; empty when it has neither.
QString MediaFileValueOf(const TMyData *node);

/// Fills MediaLinkServices() with what the data model offers: the owner of a record's links
/// and a media node's file value and alternative folder (FILE._ALTPATH). The current person's
/// links (a null record or node) come from `currentPersonIndi`, the current person's INDI node
/// or null; without it they stay unreachable.
void InstallRecordMediaLinkServices(std::function<TMyData *()> currentPersonIndi = {});
