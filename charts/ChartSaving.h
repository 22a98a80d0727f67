// The chart preview's "Speichern" entries: the chart as EMF, WMF, a bitmap picture of a size
// asked in the picture size dialog, a PDF file of the chart's size, or its persons as a family
// file; the save dialog decides the format finally written.
#pragma once

class TChartPreview;
class TMainForm;

/// Saves the chart of the preview in the format of the menu entry (a TSaveFormat).
void SaveChartAs(TMainForm &form, TChartPreview &preview, int format);
