#include "model/FreshFamily.h"

#include "model/AllData.h"

TFreshFamily::TFreshFamily(TOpenFamily &target) : m_target(target)
{
    m_data = std::make_unique<TAllData>(m_family);
    m_family.PlaceIndexSuspended = target.PlaceIndexSuspended;
    m_family.StartPersonMode = target.StartPersonMode;
    m_family.PickedSurname = target.PickedSurname;
    m_family.PickedGivenNames = target.PickedGivenNames;
    m_family.ExportMediaFolder = target.ExportMediaFolder;
    m_family.CsvUsesHashRefn = target.CsvUsesHashRefn;
    m_family.CurrentFileKind = target.CurrentFileKind;
    m_family.CurrentFileEncoding = target.CurrentFileEncoding;
    m_family.CurrentFileName = target.CurrentFileName;
    m_family.FamilyFilePath = target.FamilyFilePath;
    m_family.OperationFileName = target.OperationFileName;
}

TFreshFamily::~TFreshFamily()
{
    // Records still here (a failed read) unlist themselves from the fresh family's database.
    m_data.reset();
}

void TFreshFamily::MoveIntoTarget()
{
    TAllData *targetData = m_target.Database;
    TFamilyNotices &notices = m_target.Notices();
    m_target.FreeingWholeFile = true;
    emit notices.FamilyClosing();
    if (targetData) {
        targetData->FreeUpMemory();
        targetData->TakeRecordsFrom(*m_data);
        targetData->WriteProtected = m_data->WriteProtected;
    }
    m_target.Reset();
    m_target.FreeingWholeFile = false;
    m_target.SwapContents(m_family);
    // The target keeps its own database object; the fresh one stays with the fresh family.
    AttachDatabase(m_family, m_data.get());
    AttachDatabase(m_target, targetData);
    emit notices.ChangedStateFlipped(m_target.DataChanged);
    emit notices.FamilyReplaced();
    if (m_target.CurrentPerson)
        emit notices.CurrentPersonMoved(m_target.CurrentPerson);
}
