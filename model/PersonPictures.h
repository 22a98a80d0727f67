// Whether a person's pictures can be shown: the main picture's file, or any picture's file,
// is found (the charts draw a photo or a default picture by it).
#pragma once

class TPerson;

/// True when the person has a picture and the file of its main picture is found.
bool HasPrimaryPictureFile(const TPerson *person);
/// True when the file of any of the person's pictures is found (looking from the last).
bool HasExistingPicture(const TPerson *person);
