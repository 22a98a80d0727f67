// Person frames: links, queries on the couple lines and the group marking.
#include "charts/ChartFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/Person.h"

int LiveFrameCount = 0;

namespace
{

int IndexIn(const TFrameList &list, const TRahmenData *f)
{
    const auto it = std::find(list.begin(), list.end(), f);
    return it == list.end() ? -1 : int(it - list.begin());
}

void EraseFirst(TFrameList &list, const TRahmenData *f)
{
    const auto it = std::find(list.begin(), list.end(), f);
    if (it != list.end())
        list.erase(it);
}

bool Contains(const TFrameList &list, const TRahmenData *f)
{
    return std::find(list.begin(), list.end(), f) != list.end();
}

bool IsFemale(const TRahmenData *f)
{
    return f->Person && f->Person->GetSex() == SexFemale;
}

} // namespace

TRahmenData::TRahmenData(TPerson *person) : Person(person)
{
    ++LiveFrameCount;
}

TRahmenData::~TRahmenData()
{
    LinkSiblings();
    DetachFromNeighbours();
    if (Person && Person->Mark > 0)
        --Person->Mark;
}

void TRahmenData::DetachFromNeighbours()
{
    for (int i = int(Children.size()) - 1; i >= 0; --i)
        if (Children[i] && Children[i] != this)
            EraseFirst(Children[i]->Parents, this);
    for (TRahmenData *p : Parents)
        if (p && p != this)
            EraseFirst(p->Children, this);
    for (TRahmenData *p : Partners)
        if (p && p != this)
            EraseFirst(p->Partners, this);
    for (TRahmenData *s : Siblings)
        if (s && s != this)
            EraseFirst(s->Siblings, this);
    Children.clear();
    Parents.clear();
    Partners.clear();
    Siblings.clear();
}

TRahmenData *TRahmenData::FindIn(const TFrameList &list, const TPerson *p)
{
    for (TRahmenData *f : list)
        if (f && f->Person == p)
            return f;
    return nullptr;
}

// ---- linking

bool TRahmenData::AddTo(TFrameList &list, TRahmenData *frame)
{
    if (!frame || frame == this || FindIn(list, frame->Person))
        return false;
    list.push_back(frame);
    return true;
}

void LinkParentChild(TRahmenData *parent, TRahmenData *child)
{
    parent->AddChild(child);
    child->AddParent(parent);
}

bool TRahmenData::AddParent(TRahmenData *frame)
{
    return AddTo(Parents, frame);
}

bool TRahmenData::AddChild(TRahmenData *frame)
{
    // A frame without a person is never a known child.
    if (frame && !frame->Person && frame != this) {
        Children.push_back(frame);
        return true;
    }
    return AddTo(Children, frame);
}

bool TRahmenData::AddPartner(TRahmenData *frame)
{
    return AddTo(Partners, frame);
}

bool TRahmenData::AddSibling(TRahmenData *frame)
{
    return AddTo(Siblings, frame);
}

void TRahmenData::RemoveParent(TRahmenData *frame)
{
    EraseFirst(Parents, frame);
}
void TRahmenData::RemoveChild(TRahmenData *frame)
{
    EraseFirst(Children, frame);
}
void TRahmenData::RemovePartner(TRahmenData *frame)
{
    EraseFirst(Partners, frame);
}
void TRahmenData::RemoveSibling(TRahmenData *frame)
{
    EraseFirst(Siblings, frame);
}

void TRahmenData::UnlinkSiblings()
{
    for (int i = int(Siblings.size()) - 1; i >= 0; --i) {
        TRahmenData *s = Siblings[i];
        if (!s)
            continue;
        EraseFirst(s->Siblings, this);
        Siblings.erase(Siblings.begin() + i);
    }
}

// ---- membership and lookup

bool TRahmenData::HasParent(const TRahmenData *f) const
{
    return Contains(Parents, f);
}
bool TRahmenData::HasChild(const TRahmenData *f) const
{
    return Contains(Children, f);
}
bool TRahmenData::HasPartner(const TRahmenData *f) const
{
    return Contains(Partners, f);
}
bool TRahmenData::HasSibling(const TRahmenData *f) const
{
    return Contains(Siblings, f);
}

TRahmenData *TRahmenData::LeftmostSibling()
{
    TRahmenData *best = this;
    for (TRahmenData *s : Siblings)
        if (s && s->X < best->X)
            best = s;
    return best;
}

TRahmenData *TRahmenData::RightmostSibling()
{
    TRahmenData *best = this;
    for (TRahmenData *s : Siblings)
        if (s && s->X > best->X)
            best = s;
    return best;
}

int TRahmenData::RightmostPartnerX() const
{
    int x = X;
    for (const TRahmenData *p : Partners)
        if (p)
            x = std::max(x, p->X);
    return x;
}

int TRahmenData::SiblingsRightX(int margin) const
{
    int x = X;
    for (const TRahmenData *s : Siblings)
        if (s)
            x = std::max(x, s->X);
    return Siblings.empty() ? x : x - margin;
}

int TRahmenData::SiblingsLeftX(int margin) const
{
    int x = X;
    for (const TRahmenData *s : Siblings)
        if (s)
            x = std::min(x, s->X);
    return Siblings.empty() ? x : x + margin;
}

bool TRahmenData::HasSingleParentChild() const
{
    for (const TRahmenData *c : Children)
        if (c && c->Parents.size() < 2)
            return true;
    return false;
}

bool TRahmenData::HasChildNotWith(const TRahmenData *frame) const
{
    for (const TRahmenData *c : Children)
        if (c && !c->HasParent(frame))
            return true;
    return false;
}

int TRahmenData::CountMarkedParents() const
{
    int n = 0;
    for (const TRahmenData *p : Parents)
        if (p && p->Group != 0)
            ++n;
    return n;
}

int TRahmenData::CountChildrenWith(const TRahmenData *partner) const
{
    int n = 0;
    for (const TRahmenData *c : Children) {
        if (!c)
            continue;
        if (c->Parents.size() < 2) {
            if (!partner)
                ++n;
        } else if (partner && (c->Parents[0] == partner || c->Parents[1] == partner)) {
            ++n;
        }
    }
    return n;
}

int TRahmenData::ChildIndexWith(const TRahmenData *child, const TRahmenData *partner) const
{
    int counter = 0;
    for (const TRahmenData *e : Children) {
        if (!e)
            continue;
        if (e == child &&
            (child->Parents.empty() || child->HasParent(partner) || (!partner && child->Parents.size() <= 1)))
            return counter;
        if (e->HasParent(this) && (partner ? e->HasParent(partner) : e->Parents.size() == 1))
            ++counter;
    }
    return -1;
}

bool TRahmenData::IsFatherOfChildren() const
{
    if (!Person)
        return false;
    for (const TRahmenData *c : Children)
        if (c && c->Person)
            return c->Person->GetFather() == Person;
    for (int i = 0, n = Person->CountOwnChildren(); i < n; ++i)
        if (TPerson *child = Person->GetOwnChild(i))
            return child->GetFather() == Person;
    return false;
}

bool TRahmenData::SiblingHasParent(const TRahmenData *frame) const
{
    if (!Person || !frame)
        return false;
    TPerson *father = Person->GetFather();
    TPerson *mother = Person->GetMother();
    if (!father)
        father = mother;
    const int n = Person->CountParents();
    for (const TRahmenData *s : Siblings) {
        if (!s)
            continue;
        if (n == 2) {
            if (s->Parents.size() >= 2 && s->HasParentPerson(father) && s->HasParentPerson(mother) &&
                (frame->Person == father || frame->Person == mother))
                return true;
        } else if (n == 1) {
            if (s->Parents.size() == 1 && s->HasParentPerson(father) && frame->Person == father)
                return true;
        }
    }
    return false;
}

bool TRahmenData::CarriesChildLine() const
{
    if (HasSingleParentChild())
        return true;
    auto *self = const_cast<TRahmenData *>(this);
    for (TRahmenData *d : Partners)
        if (d && CountChildrenWith(d) > 0 && CoupleLineFrame(self, d) == this)
            return true;
    return false;
}

bool TRahmenData::BelongsToCouple(const TRahmenData *child, const TRahmenData *partner) const
{
    return partner ? child->HasParent(partner) : child->Parents.size() == 1;
}

namespace
{

struct TChildSpan {
    int count = 0;
    int minX = 0;
    int maxX = 0;
};

TChildSpan CoupleChildSpan(const TRahmenData *frame, const TRahmenData *partner)
{
    TChildSpan span;
    for (const TRahmenData *q : frame->Children) {
        if (!q || !frame->BelongsToCouple(q, partner))
            continue;
        if (span.count == 0) {
            span.minX = span.maxX = q->X;
        } else {
            span.minX = std::min(span.minX, q->X);
            span.maxX = std::max(span.maxX, q->X);
        }
        ++span.count;
    }
    return span;
}

} // namespace

bool TRahmenData::ChildrenWithinReach(const TRahmenData *partner, int frameWidth, double factor) const
{
    const TChildSpan span = CoupleChildSpan(this, partner);
    if (span.count == 0)
        return true;
    const double allowance = frameWidth * factor;
    const double inset = frameWidth * CoupleLineInsetShare * 0.5 + 0.5;
    auto *self = const_cast<TRahmenData *>(this);
    const TRahmenData *line = partner ? CoupleLineFrame(const_cast<TRahmenData *>(partner), self) : this;
    if (line) {
        const int e = line->X;
        if (e < span.minX)
            return std::abs(e - span.minX) <= allowance;
        if (e > span.maxX)
            return std::abs(e - span.maxX) <= allowance;
        return true;
    }
    const int lo = int(std::min(X, partner->X) + inset);
    const int hi = int(std::max(X, partner->X) - inset);
    const int l = std::max(span.minX, lo);
    const int m = std::min(span.maxX, hi);
    return m > l || std::abs(l - m) <= allowance;
}

int TRahmenData::ChildrenOverhang(const TRahmenData *partner, int frameWidth, const TRahmenData *lineFrame,
                                  double factor) const
{
    TChildSpan span = CoupleChildSpan(this, partner);
    if (span.count == 0)
        return 0;
    if (span.count > 1) {
        const double inset = frameWidth * CoupleLineInsetShare * 0.5 + 0.5;
        span.minX = int(span.minX + inset);
        span.maxX = int(span.maxX - inset);
    }
    const double allowance = frameWidth * factor;
    auto *self = const_cast<TRahmenData *>(this);
    const TRahmenData *line = this;
    if (partner)
        line = lineFrame ? lineFrame : CoupleLineFrame(const_cast<TRahmenData *>(partner), self);
    auto over = [&](double v) { return std::max(0, int(v - allowance)); };
    if (line) {
        const int e = line->X;
        if (e < span.minX)
            return over(span.minX - e);
        if (e > span.maxX)
            return over(e - span.maxX);
        return 0;
    }
    const int l = std::max(span.minX, std::min(X, partner->X) + frameWidth / 6);
    const int m = std::min(span.maxX, std::max(X, partner->X) - frameWidth / 6);
    return m > l ? 0 : over(std::abs(l - m));
}

// ---- groups

void TRahmenData::MarkConnected(std::int64_t key, TFrameList *marked)
{
    std::vector<TRahmenData *> stack{this};
    while (!stack.empty()) {
        TRahmenData *f = stack.back();
        stack.pop_back();
        if (f->Group != 0)
            continue;
        f->Group = key;
        if (marked)
            marked->push_back(f);
        for (const TFrameList *list : {&f->Siblings, &f->Partners, &f->Children, &f->Parents})
            for (auto it = list->rbegin(); it != list->rend(); ++it)
                if (*it && (*it)->Group == 0)
                    stack.push_back(*it);
    }
}

void TRahmenData::MarkPartnersAndSiblings(TFrameList *marked)
{
    std::vector<TRahmenData *> stack{this};
    while (!stack.empty()) {
        TRahmenData *f = stack.back();
        stack.pop_back();
        if (f->Group != 0)
            continue;
        f->Group = 1;
        if (marked)
            marked->push_back(f);
        for (const TFrameList *list : {&f->Siblings, &f->Partners})
            for (TRahmenData *n : *list)
                if (n && n->Group == 0)
                    stack.push_back(n);
    }
}

// ---- sibling building

void TRahmenData::LinkSiblings()
{
    if (Parents.empty())
        return;
    TRahmenData *p1 = Parents[0];
    TRahmenData *p2 = Parents.size() > 1 ? Parents[1] : nullptr;
    if (!p1)
        return;
    const int ownParents = Person ? Person->CountParents() : 0;
    for (size_t i = 0; i < p1->Children.size(); ++i) {
        TRahmenData *c = p1->Children[i];
        if (!c || c == this)
            continue;
        const bool candidate =
            p2 ? p2->HasChild(c)
               : c->Parents.size() <= 1 && (c->Person ? c->Person->CountParents() : 0) == ownParents;
        if (!candidate)
            continue;
        const TMyData *fam1 = Person ? Person->GetFirstParentFamily() : nullptr;
        const TMyData *fam2 = c->Person ? c->Person->GetFirstParentFamily() : nullptr;
        const bool sameFamily = fam1 && fam1 == fam2;
        const bool sameSingleParent = Parents.size() == 1 && c->Parents.size() == 1 && c->Parents[0] == p1;
        if (!sameFamily && !sameSingleParent)
            continue;
        AddSibling(c);
        c->AddSibling(this);
        if (Parents.size() > c->Parents.size()) {
            if (c->AddParent(p1))
                p1->AddChild(c);
            if (p2 && c->AddParent(p2))
                p2->AddChild(c);
        }
    }
}

void TRahmenData::JoinSibling(TRahmenData *frame)
{
    LinkSiblings();
    if (frame && frame != this) {
        AddSibling(frame);
        frame->AddSibling(this);
        if (frame->Parents.empty() && !Parents.empty()) {
            for (size_t i = 0; i < std::min<size_t>(2, Parents.size()); ++i)
                if (TRahmenData *p = Parents[i]; p && frame->AddParent(p))
                    p->AddChild(frame);
        }
        frame->LinkSiblings();
        const TFrameList mine = Siblings;
        for (TRahmenData *s : mine) {
            if (!s)
                continue;
            s->AddSibling(this);
            s->AddSibling(frame);
            frame->AddSibling(s);
        }
        const TFrameList theirs = frame->Siblings;
        for (TRahmenData *s : theirs) {
            if (!s)
                continue;
            s->AddSibling(this);
            s->AddSibling(frame);
            AddSibling(s);
        }
        frame->LinkSiblings();
    }
    LinkSiblings();
}

void TRahmenData::LinkChildrenOfSiblings()
{
    if (!Person)
        return;
    for (int i = int(Children.size()) - 1; i >= 0; --i) {
        TRahmenData *child = Children[i];
        if (!child)
            continue;
        for (int j = int(child->Siblings.size()) - 1; j >= 0; --j) {
            TRahmenData *s = child->Siblings[j];
            if (s && s->Person && Person->HasChild(s->Person)) {
                AddChild(s);
                s->AddParent(this);
            }
        }
    }
}

// ---- couple lines

int CoupleLineX(const TRahmenData *a, const TRahmenData *b)
{
    if (!a && !b)
        return 0;
    if (!a)
        return b->X;
    if (!b)
        return a->X;
    const bool far1 = IndexIn(a->Partners, b) >= 2;
    const bool far2 = IndexIn(b->Partners, a) >= 2;
    if (!far1 && !far2)
        return (a->X + b->X) / 2;
    if (far1 && !far2)
        return b->X;
    if (!far1 && far2)
        return a->X;
    return IsFemale(a) ? a->X : b->X;
}

TRahmenData *CoupleLineFrame(TRahmenData *a, TRahmenData *b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    const bool far1 = IndexIn(a->Partners, b) >= 2;
    const bool far2 = IndexIn(b->Partners, a) >= 2;
    if (far1)
        return far2 && IsFemale(a) ? a : b;
    if (far2)
        return a;
    TRahmenData *many = a->Partners.size() > 1 ? a : (b->Partners.size() > 1 ? b : nullptr);
    if (!many || many->X == 1)
        return nullptr;
    for (auto it = many->Partners.rbegin(); it != many->Partners.rend(); ++it) {
        const TRahmenData *p = *it;
        if (!p)
            continue;
        if ((p != a && p != b && a->X < p->X && p->X < b->X) || (b->X < p->X && p->X < a->X))
            return a->Partners.size() <= b->Partners.size() ? a : b;
    }
    return nullptr;
}

TRahmenData *OtherParentFrame(const TRahmenData *child, const TRahmenData *frame)
{
    for (TRahmenData *p : child->Parents)
        if (p && p != frame)
            return p;
    return nullptr;
}
