// How a line of text or a caption is aligned, for the page printer and the check group box.
#pragma once

#include <QtGlobal>

enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };
