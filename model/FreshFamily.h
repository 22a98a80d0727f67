// A family read on its own: a reader fills a fresh family (with a database of its own), and
// only a read that succeeded moves it into the family it was read for. A failed or cancelled read frees the fresh family and leaves the target as it was.
#pragma once

#include "model/OpenFamily.h"

#include <memory>

class TFreshFamily
{
public:
    /// A fresh family for the target, with the target's settings that a read keeps (the start
    /// person mode, the picks of the dialogs, the export folders).
    explicit TFreshFamily(TOpenFamily &target);
    /// Frees whatever the fresh family still holds.
    ~TFreshFamily();
    TFreshFamily(const TFreshFamily &) = delete;
    TFreshFamily &operator=(const TFreshFamily &) = delete;

    /// The fresh family, the one a reader fills.
    TOpenFamily &Family() { return m_family; }

    /// Puts the fresh family in the target's place: announces FamilyClosing, frees the target's
    /// records, moves the records into the target's database and the rest with SwapContents,
    /// and announces the new changed state, FamilyReplaced and the current person. Call it with
    /// no scope of the fresh family bound.
    void MoveIntoTarget();

private:
    TOpenFamily &m_target;
    TOpenFamily m_family;
    std::unique_ptr<TAllData> m_data;
};
