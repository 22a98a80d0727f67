// Binding a family to the running thread for reading only: the writers take a const family and
// bind it with a TFamilyReadScope, so that what they call below (GetAllData(), the record and
// person writers) reads that family, while nothing they reach can change the family object
// itself. What a finished write means for the family (its file name, its saved state) is the
// caller's step afterwards (NoteFamilyWritten in fileformats/FileFormats.h).
//
// ReadingFamily() is the family bound by the innermost TFamilyReadScope, unless a TFamilyScope
// bound another family inside it (then that one, as CurrentFamily()); without either it is
// CurrentFamily(). CurrentFamily() itself never changes with a read binding: code that runs under
// a writer reads the family through ReadingFamily(), never through CurrentFamily().
#pragma once

class TOpenFamily;

/// The family this thread reads (see above).
const TOpenFamily &ReadingFamily();

/// Binds the family to the running thread for reading, for the scope's lifetime (scopes nest).
class TFamilyReadScope
{
public:
    explicit TFamilyReadScope(const TOpenFamily &family);
    ~TFamilyReadScope();
    TFamilyReadScope(const TFamilyReadScope &) = delete;
    TFamilyReadScope &operator=(const TFamilyReadScope &) = delete;

private:
    const TOpenFamily *m_previous;
    const TOpenFamily *m_previousOver;
};
