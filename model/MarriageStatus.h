// Whether a family counts as married, and the other partner of a family.
#pragma once

class TMyData;
class TPerson;

/// node is a FAM record or a MARR node. A couple counts as married only through a
/// usable MARR (a value, or a non-empty DATE or PLAC) that is not marked "not married".
bool IsMarriedEx(const TMyData *node, bool editorCheck);
inline bool IsMarried(const TMyData *node)
{
    return IsMarriedEx(node, false);
}
/// node is a FAM record or a DIV node. A divorce counts when a DIV holds anything and its value
/// does not say that it did not happen ("N").
bool IsDivorced(const TMyData *node);
/// True when no marriage is recorded or the family is marked not married.
bool IsMarriageMissing(const TMyData *family);
/// The partner of the family that is not the person: for a woman the HUSB first, for
/// a man the WIFE first, then HUSB and WIFE. Null when none.
TPerson *GetOtherPartner(const TMyData *family, const TPerson *person);

/// A family's first HUSB and first WIFE link: whether it has one, and the person it names.
struct TPartnerLinks {
    bool hasHusband = false;
    bool hasWife = false;
    TPerson *husband = nullptr;
    TPerson *wife = nullptr;
};
TPartnerLinks PartnerLinksOf(const TMyData *family);
/// GetOtherPartner over links taken before.
TPerson *GetOtherPartner(const TPartnerLinks &links, const TPerson *person);
