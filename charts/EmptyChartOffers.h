// What the chart command offers when a chart came out empty (too large to record): switch off
// the standard pictures, the person pictures or the background picture, or go back to the
// "Standard" frame style, the first that applies, each as a Yes/No question.
#pragma once

class TTafelDruckForm;

/// Asks the first offer that fits the current options and applies it after Yes; true when the
/// chart should be made again, false without an offer or after No.
bool OfferEmptyChartFallback(TTafelDruckForm &dialog);
