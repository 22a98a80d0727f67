// Web and mail addresses typed by the user, turned into links that are safe to open: only
// http and https pages, and mail addresses that cannot add headers or attachments.
#pragma once

#include <QString>
#include <QUrl>

/// The field as an http or https address ("https://" put before a bare host name, also
/// one with a port); invalid for anything else (a local file, a program, another scheme).
QUrl SafeWebUrl(const QString &text);
/// A "mailto:" link whose path is the whole field, so "?" or "&" in it stay part of the
/// address; invalid for an empty field, one with blanks or one without "@".
QUrl SafeMailUrl(const QString &text);
