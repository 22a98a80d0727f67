/*
 * Keeps what the boxes showed for a person in a map that owns the entries, next to a reverse index
 * from a relative to the persons whose entries name it. Storing fills both and removing clears
 * both, so a change of one person finds the entries that mention it without a search. The
 * generation count rises with invalidations and lets the view tell that its boxes were filled
 * before the last one. The hooks at the end turn the family's notices into these calls.
 */
#include "mainwindow/NaviRenderCache.h"

#include "model/ModelServices.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QSet>

TNaviSave::TNaviSave(TPerson *person, const QString &mainCaption, const QString &secondCaption,
                     const QString &relativeBoxHint, const QString &childBoxHint, const QImage *picture)
    : Person(person), MainCaption(mainCaption), SecondCaption(secondCaption),
      RelativeBoxHint(relativeBoxHint), ChildBoxHint(childBoxHint)
{
    // The entry gets pixels of its own, independent of the buffer behind the caller's image;
    // without a picture the member stays null.
    if (picture)
        Picture = picture->copy();
}

TNaviRenderCache::TNaviRenderCache() = default;
TNaviRenderCache::~TNaviRenderCache() = default;

TNaviSave *TNaviRenderCache::FindNaviSave(const TPerson *person) const
{
    if (!person)
        return nullptr;
    const auto it = m_entries.find(person);
    return it == m_entries.end() ? nullptr : it->second.get();
}

TNaviSave *TNaviRenderCache::StoreNaviSave(std::unique_ptr<TNaviSave> entry)
{
    if (!entry || !entry->Person)
        return nullptr;
    // The first entry wins: the one passed in is freed on return and the index gets no second set
    // of links.
    if (TNaviSave *existing = FindNaviSave(entry->Person))
        return existing;
    const TPerson *key = entry->Person;
    for (TPerson *relative : entry->Relatives)
        m_dependents.insert(relative, key);
    // Taken before the move, which leaves entry null; the object itself stays at its address when
    // the map grows.
    TNaviSave *stored = entry.get();
    m_entries.emplace(key, std::move(entry));
    return stored;
}

void TNaviRenderCache::InvalidateNaviTexts(const TPerson *person)
{
    // Counted even when the person has no entry, because a box on screen may still hold the old
    // text.
    ++m_generation;
    if (TNaviSave *e = FindNaviSave(person)) {
        e->MainCaption.clear();
        e->SecondCaption.clear();
        e->RelativeBoxHint.clear();
        e->ChildBoxHint.clear();
    }
}

void TNaviRenderCache::InvalidateNaviFamilyTexts(const TPerson *person)
{
    ++m_generation;
    if (TNaviSave *e = FindNaviSave(person)) {
        e->RelativeBoxHint.clear();
        e->ChildBoxHint.clear();
    }
}

void TNaviRenderCache::InvalidateNaviPicture(const TPerson *person)
{
    ++m_generation;
    if (TNaviSave *e = FindNaviSave(person))
        e->Picture = QImage();
}

void TNaviRenderCache::InvalidateNaviMainCaptions()
{
    ++m_generation;
    for (auto &[person, e] : m_entries)
        e->MainCaption.clear();
}

void TNaviRenderCache::InvalidateAllNaviTexts()
{
    ++m_generation;
    for (auto &[person, e] : m_entries) {
        e->MainCaption.clear();
        e->SecondCaption.clear();
        e->RelativeBoxHint.clear();
        e->ChildBoxHint.clear();
    }
}

void TNaviRenderCache::unlinkDependents(const TNaviSave &entry)
{
    // Removes just the pair of this relative and this owner, so the links of other owners to the
    // same relative stay.
    for (TPerson *relative : entry.Relatives)
        m_dependents.remove(relative, entry.Person);
}

void TNaviRenderCache::RemoveNaviCacheEntries(const TPerson *person)
{
    const auto it = m_entries.find(person);
    if (it == m_entries.end())
        return;
    // The links are read from the entry's own list, so they go before the erase frees it.
    unlinkDependents(*it->second);
    m_entries.erase(it);
}

void TNaviRenderCache::ClearNaviCache()
{
    ++m_generation;
    m_entries.clear();
    m_dependents.clear();
}

QList<TPerson *> TNaviRenderCache::DirectRelatives(const TPerson *person)
{
    QList<TPerson *> out;
    if (!person)
        return out;
    auto add = [&out, person](TPerson *p) {
        // A partner met in two families, or a parent who is also a partner, is taken once.
        if (p && p != person && !out.contains(p))
            out.append(p);
    };
    add(person->GetFather());
    add(person->GetMother());
    if (const auto partners = person->CreatePartnerList())
        for (TPerson *p : *partners)
            add(p);
    const int children = person->GetChildCount();
    for (int i = 0; i < children; ++i)
        add(person->GetChild(i));
    return out;
}

void TNaviRenderCache::ForgetPersonAndRelatives(TPerson *person, bool readRelatives)
{
    ++m_generation;
    if (!person || m_entries.empty())
        return;
    // The targets are gathered in full before a removal, since removing frees the entry and
    // changes the index read here. If C's entry names F as father, a change of F drops F's entry,
    // C's through the index, and those of the relatives F's own entry names.
    QSet<const TPerson *> targets{person};
    for (const TPerson *owner : m_dependents.values(person))
        targets.insert(owner);
    if (const TNaviSave *own = FindNaviSave(person))
        for (const TPerson *relative : own->Relatives)
            targets.insert(relative);
    if (readRelatives)
        for (const TPerson *relative : DirectRelatives(person))
            targets.insert(relative);
    for (const TPerson *target : targets)
        RemoveNaviCacheEntries(target);
}

int TNaviRenderCache::SubscribeFileClosed(std::function<void()> handler)
{
    const int id = m_nextId++;
    m_fileClosed.emplace(id, std::move(handler));
    return id;
}

void TNaviRenderCache::UnsubscribeFileClosed(int id)
{
    m_fileClosed.erase(id);
}

void TNaviRenderCache::NotifyFileClosed()
{
    const auto handlers = m_fileClosed; // a handler may unsubscribe
    for (const auto &[id, handler] : handlers)
        if (handler)
            handler();
}

TNaviRenderCache &NaviRenderCache()
{
    static TNaviRenderCache cache;
    return cache;
}

void InstallNaviCacheHooks()
{
    // A second set of connections would run the handlers twice per notice. They have no receiver
    // object, so the end of a view does not undo them.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    TFamilyNotices *notices = &CurrentFamily().Notices();
    // Closing the file frees every person at once without single notifications: whatever
    // holds person pointers lets go of them too.
    QObject::connect(notices, &TFamilyNotices::FamilyClosing, [] {
        NaviRenderCache().ClearNaviCache();
        NaviRenderCache().NotifyFileClosed();
    });
    // The person is still intact but its links may already be gone: the entries that
    // named it as a relative are found through the cache itself. A merge moves the links
    // to the replacement: its boxes show other families now.
    QObject::connect(notices, &TFamilyNotices::PersonRemoving, [](TPerson *gone, TPerson *replacement) {
        NaviRenderCache().ForgetPersonAndRelatives(gone, false);
        if (replacement)
            NaviRenderCache().ForgetPersonAndRelatives(replacement, true);
    });
    QObject::connect(notices, &TFamilyNotices::PersonChanged,
                     [](TPerson *person) { NaviRenderCache().ForgetPersonAndRelatives(person, true); });
}
