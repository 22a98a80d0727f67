// The poster charts: the ancestor poster, the hourglass, the descendant poster and the complete
// kinship on either basis. Each driver builds its board of person frames within the frame
// limits, tidies it and hands it to the common finishing steps (TChartBuilder::FinishChart),
// which lay it out and draw it on the chart recording.
//
// A run owns its board and, through it, every frame it made: a stopped, cancelled or failed
// run frees them all (LiveFrameCount counts the frames made; the board's destructor frees them).
#pragma once

#include <memory>

class TArray;
class TChartBuilder;
class TPerson;

/// Chart kinds (the chart dialog's page tags) of the posters.
namespace PosterKind
{
constexpr int PageAncestors = 0;
constexpr int Ancestors = 1;
constexpr int Descendants = 2;
constexpr int Hourglass = 3;
constexpr int Kinship = 8;
} // namespace PosterKind

struct TPosterOptions {
    int Kind = PosterKind::Ancestors;
    int StartPos = 0; ///< 0 row 1 at the top, 1 at the bottom
    int FrameWidthMm = 40;
    /// The person whose frame the preview shows first; null: the start person.
    TPerson *FirstShown = nullptr;
};

/// The frame limits of one run: above 2,500 frames it asks once whether to go on (offering to
/// save unsaved changes first), above 8,000 it stops with a message.
class TFrameLimitCheck
{
public:
    void Check();
    /// True when the question was asked and the user chose to go on.
    bool Agreed() const { return m_asked && !Stopped; }
    bool Stopped = false;

private:
    bool m_asked = false;
};

/// The built and tidied board of the ancestor poster or the hourglass (rows from the youngest
/// generation up) and of the descendant poster (row 1 the start person's generation); null
/// when the run stopped at a frame limit. Each person's Mark is its number of frames.
std::unique_ptr<TArray> BuildAncestorPosterBoard(TPerson *start, bool hourglass);
std::unique_ptr<TArray> BuildDescendantPosterBoard(TPerson *start);

/// The ancestor poster (hourglass false) or the hourglass; 1 when a chart was made, 0 when it
/// was stopped at a limit or its layout declined.
int CreateAncestorPoster(TChartBuilder &builder, TPerson *start, const TPosterOptions &options,
                         bool hourglass, bool firstCreation);
int CreateDescendantPoster(TChartBuilder &builder, TPerson *start, const TPosterOptions &options,
                           bool firstCreation);

/// The complete kinship: the kinship settings forced for the run (and restored on every
/// path), from the person with the most relatives of the central person, on ancestor basis
/// (variant 0) or descendant basis (variant 1). positionBox is the dialog's position choice
/// (the youngest generation at the top or bottom).
int CreateKinshipPoster(TChartBuilder &builder, TPerson *central, int variant, int positionBox,
                        int frameWidthMm, bool firstCreation);

/// Forces the kinship settings while it lives and puts the user's back when it ends.
class TKinshipSettingsScope
{
public:
    TKinshipSettingsScope();
    ~TKinshipSettingsScope();
    TKinshipSettingsScope(const TKinshipSettingsScope &) = delete;
    TKinshipSettingsScope &operator=(const TKinshipSettingsScope &) = delete;

private:
    struct TSaved;
    TSaved *m_saved;
};
