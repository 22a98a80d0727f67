// What the navigator asks of the person editor to add relatives (a click on an empty
// father, mother or partner box, the add-child and add-partner buttons, an empty child box).
// The editor fills these from the program's entry; while they are empty the navigator's add
// controls stay disabled. Each returns the new or chosen relative, or the person it was
// called for when the user cancelled.
#pragma once

#include <functional>

class TPerson;

struct TRelativeHooks {
    /// A father (which 76) or a mother (78) for the person.
    std::function<TPerson *(TPerson *person, int which)> AddParent;
    /// A partner in the person's family at the index (the family count: a new family).
    std::function<TPerson *(TPerson *person, int familyIndex)> AddPartner;
    /// A child with the other parent (or none); position supplies the name prefill.
    std::function<TPerson *(TPerson *person, TPerson *otherParent, int position)> AddChild;
};

TRelativeHooks &RelativeHooks();
