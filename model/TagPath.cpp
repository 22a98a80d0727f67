#include "model/TagPath.h"

QByteArray GetTagPathHead(QByteArrayView path)
{
    const qsizetype dot = path.indexOf('.');
    return (dot < 0 ? path : path.first(dot)).toByteArray();
}

QByteArray GetTagPathRest(QByteArrayView path)
{
    const qsizetype dot = path.indexOf('.');
    return dot < 0 ? QByteArray() : path.sliced(dot + 1).toByteArray();
}

QByteArray GetTagPathLast(QByteArrayView path)
{
    const qsizetype dot = path.lastIndexOf('.');
    return (dot < 0 ? path : path.sliced(dot + 1)).toByteArray();
}
