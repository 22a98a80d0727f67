#include "editor/PersonMediaPage.h"

#include "editor/MediaPage.h"
#include "foundation/FileHelpers.h"
#include "foundation/PictureFiles.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/EllipsisLabel.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/Person.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cstdint>

void MediaFileSizeTexts(const QString &path, QString &size, QString &format)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        size = format = GetLangText("NotFound");
        return;
    }
    size = FormatLangTextCount("NumBytes", int(std::min<qint64>(info.size(), INT32_MAX)));
    std::uint16_t width = 0, height = 0;
    if (IsJpegFile(path))
        GetJPGSize(path, width, height);
    else if (IsPngFile(path))
        GetPNGSize(path, width, height);
    else if (IsTiffFile(path))
        GetTIFSize(path, width, height);
    else {
        format = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        return;
    }
    format = width && height ? QStringLiteral("%1 x %2").arg(width).arg(height) : QString();
}

QPixmap ProfilePlaceholder(int sex, QSize size)
{
    const QColor tone = sex == SexMale     ? QColor(0x7d, 0x9c, 0xc8)
                        : sex == SexFemale ? QColor(0xd9, 0x8c, 0xa6)
                                           : QColor(0xa8, 0xa8, 0xa8);
    QPixmap picture(size);
    picture.fill(QColor(0xf2, 0xf2, 0xf2));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone);
    const qreal w = size.width(), h = size.height();
    painter.drawEllipse(QRectF(w * 0.3, h * 0.12, w * 0.4, w * 0.4));
    QPainterPath body;
    body.moveTo(w * 0.1, h);
    body.cubicTo(w * 0.1, h * 0.55, w * 0.9, h * 0.55, w * 0.9, h);
    body.closeSubpath();
    painter.drawPath(body);
    return picture;
}

bool SetPrimaryMediaEntry(TPerson *person, int n, bool primary)
{
    TMyData *record = person ? person->GetIndiNode() : nullptr;
    if (!record)
        return false;
    bool changed = false;
    for (int i = 0; i < record->GetMediaCount(); ++i) {
        TMyData *entry = record->GetMediaEntry(i);
        if (!entry || entry->GetTag() != "OBJE")
            continue; // a FILE line of the record itself carries no mark
        const bool marked = entry->GetValueAt("_PRIM") == QLatin1String("Y");
        if (i == n && primary && !marked)
            changed |= entry->SetValueAt("_PRIM", QStringLiteral("Y"));
        else if ((i != n && primary && entry->HasPath("_PRIM")) ||
                 (i == n && !primary && entry->HasPath("_PRIM"))) {
            while (entry->DeleteAt("_PRIM"))
                changed = true;
        }
    }
    return changed;
}

TPersonMediaPage::TPersonMediaPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PersonMediaPage"));
    auto *layout = new QVBoxLayout(this);
    Media = new TMediaPage(this);
    Media->SetThumbnailSize(128, QSize(140, 170));
    Media->SetCategoryBoxVisible(true);
    Media->SetDateVisible(true);

    PicTopPanel = new QWidget(this);
    PicTopPanel->setObjectName(QStringLiteral("PicTopPanel"));
    auto *top = new QHBoxLayout(PicTopPanel);
    top->setContentsMargins(0, 0, 0, 0);
    PicTopLeftPanel = new QGroupBox(PicTopPanel);
    PicTopLeftPanel->setObjectName(QStringLiteral("PicTopLeftPanel"));
    auto *left = new QVBoxLayout(PicTopLeftPanel);
    left->addWidget(Media->PicInfo); // the list's own panel: title, category, date, open buttons
    cbPrimPic = new QCheckBox(QStringLiteral("Hauptbild"), PicTopLeftPanel);
    cbPrimPic->setObjectName(QStringLiteral("cbPrimPic"));
    left->addWidget(cbPrimPic);
    left->addStretch(1);
    PicTopRightPanel = new QGroupBox(PicTopPanel);
    PicTopRightPanel->setObjectName(QStringLiteral("PicTopRightPanel"));
    auto *right = new QFormLayout(PicTopRightPanel);
    // File name and folders give way with an ellipsis only where the panel's width ends, however
    // wide the window is when they are shown.
    auto value = [this, right](const char *name, const char *captionName, const QString &caption,
                               Qt::TextElideMode mode = Qt::ElideRight) {
        auto *label = new TEllipsisLabel(PicTopRightPanel, mode);
        label->setObjectName(QString::fromLatin1(name));
        label->setMinimumWidth(60);
        auto *title = new QLabel(caption, PicTopRightPanel);
        title->setObjectName(QString::fromLatin1(captionName));
        right->addRow(title, label);
        return label;
    };
    _PicFilename = value("_PicFilename", "PicFilenameLabel", QStringLiteral("Dateiname:"));
    _PicPath1 = value("_PicPath1", "PicPath1Label", QStringLiteral("Dateipfad:"), Qt::ElideMiddle);
    _PicPath2 = value("_PicPath2", "PicPath2Label", QStringLiteral("Alternativpfad:"), Qt::ElideMiddle);
    _PicSize = value("_PicSize", "PicSizeLabel", QStringLiteral("Größe:"));
    _PicFormat = value("_PicFormat", "PicFormatLabel", QStringLiteral("Format:"));
    _PicSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _PicFormat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(PicTopLeftPanel, 3);
    top->addWidget(PicTopRightPanel, 2);
    layout->addWidget(PicTopPanel);
    layout->addWidget(Media, 1);

    connect(Media, &TMediaPage::EntryShown, this, [this](int n) { showEntry(n); });
    connect(Media, &TMediaPage::MediaChanged, this, &TPersonMediaPage::PrimaryPictureMayChange);
    connect(cbPrimPic, &QCheckBox::clicked, this, [this](bool checked) { primaryClicked(checked); });
    showEntry(-1);
}

void TPersonMediaPage::ShowPerson(TPerson *person)
{
    m_person = person;
    Media->ShowRecord(person ? person->GetIndiNode() : nullptr);
}

void TPersonMediaPage::Store()
{
    Media->StoreTitle();
}

void TPersonMediaPage::showEntry(int n)
{
    TMyData *record = m_person ? m_person->GetIndiNode() : nullptr;
    PicTopPanel->setVisible(Media->Count() > 0);
    PicTopLeftPanel->setVisible(n >= 0);
    PicTopRightPanel->setVisible(n >= 0);
    if (n < 0 || !record)
        return;
    TMyData *entry = record->GetMediaEntry(n);
    {
        m_settingBox = true;
        cbPrimPic->setChecked(entry && entry->GetTag() == "OBJE" &&
                              entry->GetValueAt("_PRIM") == QLatin1String("Y"));
        m_settingBox = false;
    }
    TMyData *node = record->GetMediaNode(n);
    const QString file = node ? node->GetMediaFileValue() : QString();
    _PicFilename->setText(ExtractNamePart(file));
    _PicPath1->setText(ExtractFolderPart(file));
    _PicPath2->setText(node ? node->GetValueAt("FILE._ALTPATH") : QString());
    cbPrimPic->setVisible(node && entry && entry->GetTag() == "OBJE" && IsPictureFile(ExtractNamePart(file)));
    QString size, format;
    MediaFileSizeTexts(Media->PathAt(n), size, format);
    _PicSize->setText(size);
    _PicFormat->setText(format);
}

void TPersonMediaPage::primaryClicked(bool checked)
{
    if (m_settingBox || !m_person)
        return;
    Media->StoreTitle();
    if (SetPrimaryMediaEntry(m_person, Media->CurrentIndex(), checked))
        m_person->SetChanged(true);
    emit PrimaryPictureMayChange();
}
