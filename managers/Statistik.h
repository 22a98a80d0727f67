// The statistics window: one statistic over all persons as a pie chart of the eight most
// frequent values and the rest, a table of all values and a tag cloud. A click on a term
// gathers the persons with that value into the person group and closes the window; the
// table is saved as CSV, the chart or the cloud as a picture.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QString>

class QFileDialog;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;
class QWidget;
class TPerson;
class TPieChart;
class TStatisticList;
class TTagCloud;

class TStatistikForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TStatistikForm(QWidget *parent = nullptr);

    /// Puts a counted list into the window (sorting it): caption, summary line, table, cloud
    /// and pie chart. The summary counts entries with `entriesMode`, else persons;
    /// `countWord` names the entries (the title when empty).
    void Fill(const QString &title, const QString &header, int total, TStatisticList &list);
    void Fill(const QString &title, const QString &header, int total, TStatisticList &list, bool entriesMode);
    void Fill(const QString &title, const QString &header, int total, TStatisticList &list, bool entriesMode,
              const QString &countWord);

    /// Whether the person has the term in the statistic of the window's tag (1 to 15).
    bool PersonHasTerm(const TPerson *person, const QString &term) const;
    /// The cloud's click: the persons with the term into the person group, then closes.
    void TagCloudTagClick(const QString &term);

    /// The file kinds of the save dialog, in the order of its filter.
    enum TSaveKind { SaveCsv = 1, SaveBmp, SaveGif, SaveJpeg, SavePng, SaveTiff };
    /// Writes the table (CSV) or the picture of the page shown; false (and a message) on failure.
    bool SaveToFile(const QString &path, int kind);
    void SpeichernClick();

    QLabel *_xofy = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QWidget *TabSheet3 = nullptr;
    TPieChart *PieChart = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QWidget *TagCloudPanel = nullptr;
    TTagCloud *TagCloud = nullptr;
    QScrollBar *ScrollBar1 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Speichern = nullptr;
    QFileDialog *StatistikSaveDialog = nullptr;

    /// Tallest cloud picture that is made (taller ones are refused).
    static constexpr int MaxPictureHeight = 32767;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QByteArray csvBytes() const;
    bool savePicture(const QString &path, int kind);
    void updateScrollBar(int pageCount);
};

/// The program's statistics window, made on first use.
TStatistikForm &StatistikForm();
/// Frees it (program end, tests).
void ReleaseStatistikForm();
