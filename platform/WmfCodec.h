// Windows metafiles (WMF): reading turns their 16-bit records into EMF records; writing makes a
// placeable WMF from EMF records (anisotropic mapping within 16-bit coordinates, Béziers
// flattened, text as 8-bit runs in fonts whose character set covers them).
#pragma once

#include "platform/Metafile.h"

/// Reads WMF bytes with or without placeable header; throws EMetafileError.
TMetafile ReadWmf(const QByteArray &bytes);
/// The WMF file of the metafile's records.
QByteArray WriteWmf(const TMetafile &metafile);

/// The font character set whose code page encodes the character (ANSI first, then Central
/// European, Cyrillic, Greek, Turkish, Baltic, Hebrew, Arabic); -1 when none does.
int CharsetCovering(QChar c);
